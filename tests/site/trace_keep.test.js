// The toggle that keeps the trace, as a link and the kept setting give it, and what the page says
// of a trace kept only in part.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { load } = require('./site_script');

const { readTraceKeep, traceKeepText, traceCutNote } =
    load(['trace_keep'], ['readTraceKeep', 'traceKeepText', 'traceCutNote']);

test('the toggle is on or off, and reads back as written', () => {
  for (const [text, keep] of [['on', true], ['off', false], ['', null], ['On', null],
                              ['1', null], ['true', null], [' on', null], ['on ', null]]) {
    assert.strictEqual(readTraceKeep(text), keep, JSON.stringify(text));
  }
  for (const keep of [true, false]) {
    assert.strictEqual(readTraceKeep(traceKeepText(keep)), keep);
  }
});

test('a cut trace is said with its size and the time of its last line', () => {
  const table = [
    [1 << 20, '12.345678901234567', '"Download trace" saves only this run\'s first 1.0 MiB, ' +
                                    'to t = 12.345678901234567.'],
    [64 << 20, '-3.5E-8',
     '"Download trace" saves only this run\'s first 64.0 MiB, to t = -3.5E-8.'],
    [16, '', '"Download trace" saves only this run\'s first 0.0 MiB.'],
  ];
  for (const [kept, at, note] of table) {
    assert.strictEqual(traceCutNote(kept, at), note);
  }
});
