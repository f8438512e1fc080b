// A signal that ends the native program ends the node build alike: the same signal or status,
// the same standard error, and nothing left in the folder (no hidden stand-in of the trace or
// the report). SIGUSR1 among them: node must not open its inspector and go on.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { describe, it } = require('node:test');
const { programs, bounded, start, listing, folder } = require('./node_alike');

// A long case-4 run (5 million steps, a few seconds natively), stopped by the signal long before
// its end; its trace and report are both being written by then.
const keys = 'x4\\n1D-8\\n.3\\n0\\n0\\n-2.536145497\\n.012155092\\n-1.25 -1.25\\n1.25 1.25\\n0\\n' +
             '1E300\\n.01\\n';
const runArgs = ['--headless', '--keys', keys, '--max-steps', '5000000'];

// Resolves once the process has `count` files of the folder open (the stand-ins, named or not)
// and has written `size` bytes into them: it is drawing.
async function drawing(pid, dir, count, size) {
  const written = () => {
    let files = 0;
    let bytes = 0;
    try {
      for (const fd of fs.readdirSync(`/proc/${pid}/fd`)) {
        try {
          if (fs.readlinkSync(`/proc/${pid}/fd/${fd}`).startsWith(`${dir}/`)) {
            bytes += fs.statSync(`/proc/${pid}/fd/${fd}`).size;
            ++files;
          }
        } catch (error) {
          // Closed meanwhile.
        }
      }
    } catch (error) {
      // Not started yet, or ended.
    }
    return files >= count && bytes >= size;
  };
  await bounded((async () => {
    while (!written()) {
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  })(), 20000, `${count} files of ${dir} open with ${size} bytes written`);
}

async function killed(program, signal) {
  const dir = folder(`${program}-${signal}`);
  const [file, ...words] = programs[program];
  const run = start(file, [...words, ...runArgs, '--trace', 't.csv', '--report', 'r.json'],
                    { cwd: dir, ms: 30000 });
  await drawing(run.child.pid, dir, 2, 1 << 16);
  run.child.kill(signal);
  const result = await run.ended();
  return { status: result.status, signal: result.signal, stderr: result.stderr.toString(),
           files: listing(dir) };
}

// The trace into a pipe whose reader leaves after its first bytes: the next write raises
// SIGPIPE (bash tells the status).
async function brokenPipe(program) {
  const dir = folder(`${program}-pipe`);
  const line = '"$@" --trace - --report r.json | head -c 100 > /dev/null; exit "${PIPESTATUS[0]}"';
  const result = await start('bash', ['-c', line, 'bash', ...programs[program], ...runArgs],
                             { cwd: dir, ms: 30000 }).ended();
  return { status: result.status, signal: result.signal, stderr: result.stderr.toString(),
           files: listing(dir) };
}

const signals = ['SIGTERM', 'SIGINT', 'SIGHUP', 'SIGUSR1', 'SIGPIPE', 'SIGQUIT', 'SIGUSR2',
                 'SIGALRM'];

describe('a signal ends the node build as it ends the native program', () => {
  for (const signal of signals) {
    it(`${signal} during a run`, { timeout: 90000 }, async () => {
      const want = await killed('native', signal);
      const got = await killed('node', signal);
      assert.deepStrictEqual(got, want);
      assert.deepStrictEqual(got.files, [], 'files left behind');
    });
  }
  it('a reader of the trace that leaves', { timeout: 90000 }, async () => {
    const want = await brokenPipe('native');
    const got = await brokenPipe('node');
    assert.deepStrictEqual(got, want);
    assert.strictEqual(got.status, 128 + 13, 'the status of SIGPIPE');
    assert.deepStrictEqual(got.files, [], 'files left behind');
  });
});
