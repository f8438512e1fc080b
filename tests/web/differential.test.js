// The native program and the WebAssembly one under node, given the same keys, must write the
// same bytes: trace, text dump and PNG, and end with the same status; and so for outputs that are
// no plain new file: standard output, devices, links, a missing folder.
//   TRAJEK_NATIVE   the native trajek
//   TRAJEK_NODE_JS  the node build's trajek.js
//   TRAJEK_DIFF     "screens" (no arithmetic), "runs" (built-in cases and random case 4) or
//                   "outputs" (output paths)
//   TRAJEK_DIFF_SESSIONS  how many random sessions (300 unless set)
'use strict';
const assert = require('node:assert');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it, after } = require('node:test');
const { run } = require('./page_driver');
const { builtinCases, screensOnly, randomSessions, closedSessions } = require('./sessions');

const native = process.env.TRAJEK_NATIVE;
const nodeJs = process.env.TRAJEK_NODE_JS;
assert.ok(native && fs.existsSync(native),
          `the native trajek ${native} is missing: build the release preset first ` +
          '(cmake --workflow --preset release) or name a native build by TRAJEK_NATIVE_BUILD');
assert.ok(nodeJs && fs.existsSync(nodeJs), `TRAJEK_NODE_JS (${nodeJs}) is no file`);

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trajek-diff-'));
after(() => fs.rmSync(work, { recursive: true, force: true }));

let serial = 0;
// With report, the report's lines too, their wall times left out.
async function outputs(command, args, keys, report = false) {
  const dir = path.join(work, String(++serial));
  fs.mkdirSync(dir);
  const result = await run(command, [...args, '--headless', '--keys', keys, '--trace', 'trace.csv',
                                     '--text', 'text.txt', '--snap', 'snap.png',
                                     ...(report ? ['--report', 'report.jsonl'] : [])],
                           { cwd: dir });
  const read = (name) => (fs.existsSync(path.join(dir, name)) ? fs.readFileSync(path.join(dir, name))
                                                               : null);
  const reportLines = read('report.jsonl');
  const out = { status: result.status, stderr: result.stderr.toString(), trace: read('trace.csv'),
                text: read('text.txt'), png: read('snap.png'),
                report: reportLines === null ? null
                  : Buffer.from(reportLines.toString().replace(/,"wall_seconds":[^}]*/g, '')) };
  fs.rmSync(dir, { recursive: true, force: true });
  return out;
}

// Where two byte strings first differ, with a line of context for text.
function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  let i = 0;
  while (i < n && a[i] === b[i]) {
    ++i;
  }
  const lineStart = a.lastIndexOf(10, i - 1) + 1;
  return `at byte ${i} (sizes ${a.length} and ${b.length}); native line: ` +
         JSON.stringify(a.subarray(lineStart, Math.min(a.length, lineStart + 100)).toString()
                          .split('\n')[0]);
}

async function compare(session) {
  const [want, got] = await Promise.all([
    outputs(native, session.args || [], session.keys, session.report),
    outputs(process.execPath, [nodeJs, ...(session.args || [])], session.keys, session.report),
  ]);
  assert.strictEqual(got.status, want.status, `exit status; stderr: ${got.stderr}`);
  assert.strictEqual(got.stderr, want.stderr, 'standard error');
  for (const what of ['text', 'trace', 'png', ...(session.report ? ['report'] : [])]) {
    assert.ok(want[what] !== null, `the native program wrote no ${what}`);
    assert.ok(got[what] !== null, `the node program wrote no ${what}`);
    assert.ok(want[what].equals(got[what]), `${what} differs ${firstDifference(want[what], got[what])}`);
  }
}

// Output paths, each given to a run of built-in case 1 in a folder of its own that may hold files
// and links beforehand (files: name to content, links: name to target). Standard output is a pipe
// unless `stdout` says "socket" (node's own way to a child's output), "file" (the folder's file
// "stdout") or "terminal" (a pseudo-terminal of script's, which shows standard error too).
const outputPaths = [
  { name: '--text - into a pipe', args: ['--text', '-'] },
  { name: '--trace - into a pipe', args: ['--trace', '-'] },
  { name: '--trace /dev/stdout into a pipe', args: ['--trace', '/dev/stdout'] },
  { name: '--trace /dev/stdout into a socket', args: ['--trace', '/dev/stdout'], stdout: 'socket' },
  { name: '--trace /dev/stdout into a file', args: ['--trace', '/dev/stdout'], stdout: 'file' },
  { name: '--text /dev/stdout on a terminal', args: ['--text', '/dev/stdout'], stdout: 'terminal' },
  { name: '--text /dev/null', args: ['--text', '/dev/null'] },
  { name: '--trace into a missing folder', args: ['--trace', 'missing/trace.csv'] },
  { name: '--trace /dev/full', args: ['--trace', '/dev/full'] },
  { name: 'one file for --trace and --text', args: ['--trace', 'out', '--text', 'out'] },
  { name: '--trace /dev/stdout and --text -', args: ['--trace', '/dev/stdout', '--text', '-'] },
  { name: '--trace through a link to a file', args: ['--trace', 'link'],
    files: { 'old.csv': 'old\n' }, links: { link: 'old.csv' } },
  { name: '--trace through a link to no file yet', args: ['--trace', 'link'],
    links: { link: 'new.csv' } },
];

// A word as the shell reads it back, in single quotes.
const quoted = (word) => `'${word.replace(/'/g, "'\\''")}'`;

// Bytes as their length and digest, which a failure can show.
const digest = (bytes) => `${bytes.length} bytes, sha256 ` +
                          crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);

// The folder's files and links, sorted by name: a file as its bytes, a link as its target.
function listing(dir) {
  return fs.readdirSync(dir).sort().map((name) => {
    const file = path.join(dir, name);
    return fs.lstatSync(file).isSymbolicLink() ? `${name} -> ${fs.readlinkSync(file)}`
                                               : `${name}: ${digest(fs.readFileSync(file))}`;
  });
}

async function pathOutputs(command, { args, stdout = 'pipe', files = {}, links = {} }) {
  const dir = path.join(work, String(++serial));
  fs.mkdirSync(dir);
  for (const [name, content] of Object.entries(files)) {
    fs.writeFileSync(path.join(dir, name), content);
  }
  for (const [name, target] of Object.entries(links)) {
    fs.symlinkSync(target, path.join(dir, name));
  }
  const line = [...command, '--headless', '--keys', builtinCases[0].keys, ...args];
  const [file, ...rest] = {
    pipe: ['bash', '-c', '"$@" | cat; exit "${PIPESTATUS[0]}"', 'bash', ...line],
    socket: line,
    file: ['sh', '-c', 'exec "$@" > stdout', 'sh', ...line],
    terminal: ['script', '-qec', line.map(quoted).join(' '), '/dev/null'],
  }[stdout];
  const result = await run(file, rest, { cwd: dir });
  const out = { status: result.status, stdout: digest(result.stdout),
                stderr: result.stderr.toString(), files: listing(dir) };
  fs.rmSync(dir, { recursive: true, force: true });
  return out;
}

const kind = process.env.TRAJEK_DIFF || 'runs';
const concurrency = Math.max(1, Math.min(6, os.cpus().length - 1));

if (kind === 'outputs') {
  describe('native and node treat output paths alike', { concurrency }, () => {
    for (const row of outputPaths) {
      it(row.name, { timeout: 60000 }, async () => {
        const [want, got] = await Promise.all([pathOutputs([native], row),
                                               pathOutputs([process.execPath, nodeJs], row)]);
        assert.deepStrictEqual(got, want);
      });
    }
  });
} else {
  const count = Number(process.env.TRAJEK_DIFF_SESSIONS || 300);
  // The teaching views, on the built-in orbits (no forbidden region: its line) and on a body
  // dropped at rest (a region, its curves and all five crosses).
  const atRest = 'x4\\n1D-8\\n.5\\n.5\\n0\\n0\\n.012155092\\n-1.5 -1.5\\n1.5 1.5\\n0\\n10\\n.01\\n';
  const views = [...builtinCases, { name: 'a body dropped at rest', keys: atRest }]
    .map((session) => ({ ...session, name: `${session.name}, --zvc --libration`,
                         args: ['--zvc', '--libration'] }));
  const sessions = kind === 'screens' ? screensOnly
                                      : [...builtinCases, ...views, ...closedSessions,
                                         ...randomSessions(count)];
  describe(`native and node give the same bytes (${kind})`, { concurrency }, () => {
    for (const session of sessions) {
      it(`${session.name}: ${session.keys}`, { timeout: 180000 }, () => compare(session));
    }
  });
}
