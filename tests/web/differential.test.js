// The native program and the WebAssembly one under node, given the same keys, must write the
// same bytes: trace, text dump and PNG, and end with the same status.
//   TRAJEK_NATIVE   the native trajek
//   TRAJEK_NODE_JS  the node build's trajek.js
//   TRAJEK_DIFF     "screens" (no arithmetic) or "runs" (built-in cases and random case 4)
//   TRAJEK_DIFF_SESSIONS  how many random sessions (300 unless set)
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it, after } = require('node:test');
const { run } = require('./page_driver');
const { builtinCases, screensOnly, randomSessions } = require('./sessions');

const native = process.env.TRAJEK_NATIVE;
const nodeJs = process.env.TRAJEK_NODE_JS;
assert.ok(native && fs.existsSync(native), `TRAJEK_NATIVE (${native}) is no file`);
assert.ok(nodeJs && fs.existsSync(nodeJs), `TRAJEK_NODE_JS (${nodeJs}) is no file`);

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trajek-diff-'));
after(() => fs.rmSync(work, { recursive: true, force: true }));

let serial = 0;
async function outputs(command, args, keys) {
  const dir = path.join(work, String(++serial));
  fs.mkdirSync(dir);
  const result = await run(command, [...args, '--headless', '--keys', keys, '--trace', 'trace.csv',
                                     '--text', 'text.txt', '--snap', 'snap.png'], { cwd: dir });
  const read = (name) => (fs.existsSync(path.join(dir, name)) ? fs.readFileSync(path.join(dir, name))
                                                               : null);
  const out = { status: result.status, stderr: result.stderr.toString(), trace: read('trace.csv'),
                text: read('text.txt'), png: read('snap.png') };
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
    outputs(native, [], session.keys),
    outputs(process.execPath, ['--no-experimental-fetch', nodeJs], session.keys),
  ]);
  assert.strictEqual(got.status, want.status, `exit status; stderr: ${got.stderr}`);
  assert.strictEqual(got.stderr, want.stderr, 'standard error');
  for (const what of ['text', 'trace', 'png']) {
    assert.ok(want[what] !== null, `the native program wrote no ${what}`);
    assert.ok(got[what] !== null, `the node program wrote no ${what}`);
    assert.ok(want[what].equals(got[what]), `${what} differs ${firstDifference(want[what], got[what])}`);
  }
}

const kind = process.env.TRAJEK_DIFF || 'runs';
const count = Number(process.env.TRAJEK_DIFF_SESSIONS || 300);
const sessions = kind === 'screens' ? screensOnly : [...builtinCases, ...randomSessions(count)];
const concurrency = Math.max(1, Math.min(6, os.cpus().length - 1));

describe(`native and node give the same bytes (${kind})`, { concurrency }, () => {
  for (const session of sessions) {
    it(`${session.name}: ${session.keys}`, { timeout: 180000 }, () => compare(session));
  }
});
