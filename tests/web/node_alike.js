// What the tests of the node build against the native program share: both programs, a folder of
// their own for each run, command lines of bytes, bounded runs and waits, and what a run leaves.
//   TRAJEK_NATIVE   the native trajek
//   TRAJEK_NODE_JS  the node build's trajek.js
'use strict';
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const native = process.env.TRAJEK_NATIVE;
const nodeJs = process.env.TRAJEK_NODE_JS;
assert.ok(native && fs.existsSync(native), `TRAJEK_NATIVE (${native}) is no file`);
assert.ok(nodeJs && fs.existsSync(nodeJs), `TRAJEK_NODE_JS (${nodeJs}) is no file`);

// The two programs, each as the words that start it.
const programs = { native: [native], node: [process.execPath, nodeJs] };

// A word as bash reads it back, byte for byte: $'\xHH...'.
const bashWord = (bytes) => {
  const escaped = [...Buffer.from(bytes)].map((b) => `\\x${b.toString(16).padStart(2, '0')}`);
  return `$'${escaped.join('')}'`;
};

// Resolves with what `promise` gives, or fails after `ms` saying what did not happen.
function bounded(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not happen within ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// Starts a process; ended() resolves with its status or signal, output and error, and the
// process is killed if it has not ended within `ms`.
function start(file, args, { cwd, ms = 60000 } = {}) {
  const child = spawn(file, args, { cwd, stdio: ['ignore', 'pipe', 'pipe'] });
  const stdout = [];
  const stderr = [];
  child.stdout.on('data', (chunk) => stdout.push(chunk));
  child.stderr.on('data', (chunk) => stderr.push(chunk));
  const done = new Promise((resolve, reject) => {
    child.on('error', reject);
    child.on('close', (status, signal) => resolve({ status, signal, stdout: Buffer.concat(stdout),
                                                    stderr: Buffer.concat(stderr) }));
  });
  const ended = () => bounded(done, ms, `the end of ${[file, ...args].join(' ')}`)
    .finally(() => {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGKILL');
      }
    });
  return { child, ended };
}

// Runs a command line of byte words through bash in the folder `dir` (bytes too).
function runBytes(words, dir, ms) {
  const line = `cd ${bashWord(dir)} && exec ${words.map(bashWord).join(' ')}`;
  return start('bash', ['-c', line], { ms }).ended();
}

// A folder's files, links and folders, all the way down and sorted, each name as its bytes in
// hexadecimal where it has any outside printable ASCII; files with their sizes unless `sizes` is
// false (a report's wall time has no fixed length).
function listing(dir, { sizes = true } = {}) {
  const shown = (name) => (/^[\x20-\x7e]*$/.test(name.toString('latin1'))
    ? name.toString('latin1') : `<${name.toString('hex')}>`);
  const entries = [];
  const walk = (folder, prefix) => {
    for (const name of fs.readdirSync(folder, { encoding: 'buffer' })
      .sort(Buffer.compare)) {
      const file = Buffer.concat([folder, Buffer.from('/'), name]);
      const label = `${prefix}${shown(name)}`;
      const status = fs.lstatSync(file);
      if (status.isSymbolicLink()) {
        entries.push(`${label} -> ${shown(fs.readlinkSync(file, { encoding: 'buffer' }))}`);
      } else if (status.isDirectory()) {
        entries.push(`${label}/`);
        walk(file, `${label}/`);
      } else {
        entries.push(sizes ? `${label}: ${status.size} bytes` : label);
      }
    }
  };
  walk(Buffer.from(dir), '');
  return entries;
}

// A fresh folder for one run, removed when the test file ends.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trajek-node-'));
process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));
let serial = 0;
function folder(name) {
  const dir = path.join(work, `${++serial}-${name}`);
  fs.mkdirSync(dir);
  return dir;
}

module.exports = { programs, bashWord, bounded, start, runBytes, listing, folder };
