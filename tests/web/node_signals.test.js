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
  // Before the script has started, node itself takes SIGUSR1 and opens its inspector: that must
  // be closed again and the run ended as natively (node's own line about it aside).
  it('SIGUSR1 as node starts', { timeout: 120000 }, async () => {
    const early = async (program, delay) => {
      const dir = folder(`${program}-early-${delay}`);
      const [file, ...words] = programs[program];
      const run = start(file, [...words, ...runArgs, '--trace', 't.csv'], { cwd: dir, ms: 30000 });
      run.child.once('spawn', () => setTimeout(() => run.child.kill('SIGUSR1'), delay));
      const result = await run.ended();
      return { status: result.status, signal: result.signal, files: listing(dir) };
    };
    const want = await early('native', 10);
    assert.strictEqual(want.signal, 'SIGUSR1');
    // Node takes some tens of milliseconds to reach the script.
    for (let delay = 0; delay <= 80; delay += 4) {
      assert.deepStrictEqual(await early('node', delay), want, `SIGUSR1 after ${delay} ms`);
    }
  });
  // At every moment of a short run, its start and its end included: each file is there whole or
  // not at all, and no hidden one is left, whether the signal came before or after the rename.
  it('SIGTERM at any moment of a short run', { timeout: 120000 }, async () => {
    const args = ['--headless', '--keys', 'x1\\n1D-8\\n', '--trace', 't.csv', '--text', 'x.txt'];
    const whole = folder('native-whole');
    const full = await start(programs.native[0], args, { cwd: whole }).ended();
    assert.strictEqual(full.status, 0, full.stderr.toString());
    const complete = { 't.csv': fs.readFileSync(path.join(whole, 't.csv')),
                       'x.txt': fs.readFileSync(path.join(whole, 'x.txt')) };
    // The delays cover twice the time of a whole run of the node build, however loaded the machine.
    const began = Date.now();
    const nodeWhole = folder('node-whole');
    const nodeFull = await start(programs.node[0], [...programs.node.slice(1), ...args],
                                 { cwd: nodeWhole }).ended();
    const took = Date.now() - began;
    assert.strictEqual(nodeFull.status, 0, nodeFull.stderr.toString());
    const seen = new Set();
    for (let delay = 0; delay <= 2 * took; delay += Math.max(1, Math.round(took / 25))) {
      const dir = folder(`node-term-${delay}`);
      const [file, ...words] = programs.node;
      const run = start(file, [...words, ...args], { cwd: dir, ms: 30000 });
      setTimeout(() => run.child.kill('SIGTERM'), delay);
      const result = await run.ended();
      assert.ok(result.status === 0 || result.signal === 'SIGTERM',
                `after ${delay} ms: status ${result.status}, signal ${result.signal}`);
      seen.add(result.signal || 'finished');
      for (const name of fs.readdirSync(dir)) {
        assert.ok(name in complete, `after ${delay} ms the folder holds ${name}`);
        assert.ok(complete[name].equals(fs.readFileSync(path.join(dir, name))),
                  `after ${delay} ms ${name} is not whole`);
      }
    }
    assert.deepStrictEqual([...seen].sort(), ['SIGTERM', 'finished'],
                           'the delays reach both before and after the end of the run');
  });
  it('a reader of the trace that leaves', { timeout: 90000 }, async () => {
    const want = await brokenPipe('native');
    const got = await brokenPipe('node');
    assert.deepStrictEqual(got, want);
    assert.strictEqual(got.status, 128 + 13, 'the status of SIGPIPE');
    assert.deepStrictEqual(got.files, [], 'files left behind');
  });
});
