// What a link to the page asks for: its keys, the pace, the views and whether the trace is kept,
// or why it is refused.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { load, plain } = require('./site_script');

const { readFragment, fragmentOf, kLinkLimit } =
    load(['views', 'trace_keep', 'link'], ['readFragment', 'fragmentOf', 'kLinkLimit']);

// What the link asks for, its key script as text; the trace's toggle only where it gives one.
function asked(fragment) {
  const link = readFragment(fragment);
  return link.error !== undefined ? { error: link.error }
                                  : { keys: new TextDecoder().decode(link.script), pace: link.pace,
                                      views: plain(link.views),
                                      ...(link.trace !== null && { trace: link.trace }) };
}

const none = { keys: '', pace: null, views: null };

test('a link types its keys ahead at its pace and with its views', () => {
  const table = [
    ['', none],
    ['keys=', none],
    ['keys=x1%5Cn1D-8%5Cn', { keys: 'x1\\n1D-8\\n', pace: null, views: null }],
    ['keys=x1\\n', { keys: 'x1\\n', pace: null, views: null }],
    ['keys=a+b', { keys: 'a b', pace: null, views: null }],
    ['pace=0', { keys: '', pace: 0, views: null }],
    ['pace=2.5&keys=x2', { keys: 'x2', pace: 2.5, views: null }],
    ['views=', { keys: '', pace: null, views: { zvc: false, libration: false } }],
    ['views=zvc', { keys: '', pace: null, views: { zvc: true, libration: false } }],
    ['keys=x&other=1', { keys: 'x', pace: null, views: null }],
    ['trace=on', { ...none, trace: true }],
    ['trace=off&keys=x1', { keys: 'x1', pace: null, views: null, trace: false }],
  ];
  for (const [fragment, expected] of table) {
    assert.deepStrictEqual(asked(fragment), expected, fragment);
  }
});

test('a link that cannot be what it says is refused, saying why', () => {
  const table = [
    ['pace=', 'the pace "" is no number of seconds'],
    ['pace=-1', 'the pace "-1" is no number of seconds'],
    ['pace=fast', 'the pace "fast" is no number of seconds'],
    ['pace=Infinity', 'the pace "Infinity" is no number of seconds'],
    ['views=zvc,zvc', 'the views "zvc,zvc" are not zvc and libration'],
    ['views=grid', 'the views "grid" are not zvc and libration'],
    ['trace=', 'the trace "" is not on or off'],
    ['trace=yes', 'the trace "yes" is not on or off'],
    ['trace=ON', 'the trace "ON" is not on or off'],
    ['trace=on,off', 'the trace "on,off" is not on or off'],
    [`keys=${'x'.repeat(kLinkLimit + 1)}`, `its keys are longer than ${kLinkLimit} bytes`],
  ];
  for (const [fragment, expected] of table) {
    assert.deepStrictEqual(asked(fragment), { error: expected }, fragment.slice(0, 40));
  }
  assert.deepStrictEqual(asked(`keys=${'x'.repeat(kLinkLimit)}`).keys.length, kLinkLimit);
});

test('a link\'s keys are the bytes it holds, whatever text they would make', () => {
  const table = [
    ['keys=%C0%80', [0xc0, 0x80]],
    ['keys=%ff%FE', [0xff, 0xfe]],
    ['keys=%E2%82%AC', [0xe2, 0x82, 0xac]],
    ['keys=\u20ac', [0xe2, 0x82, 0xac]],
    ['keys=%zz%4', [0x25, 0x7a, 0x7a, 0x25, 0x34]],
    ['keys=%2B+%26%3D', [0x2b, 0x20, 0x26, 0x3d]],
    ['keys=%00', [0]],
    ['k%65ys=x', [0x78]],
  ];
  for (const [fragment, expected] of table) {
    const link = readFragment(fragment);
    assert.strictEqual(link.error, undefined, fragment);
    assert.deepStrictEqual([...link.script], expected, fragment);
  }
});

test('a link that gives a value twice is refused as malformed', () => {
  const table = [
    ['keys=x&keys=y', 'it gives keys twice'],
    ['keys=x&keys=x', 'it gives keys twice'],
    ['pace=1&keys=x&pace=2', 'it gives pace twice'],
    ['views=zvc&views=', 'it gives views twice'],
    ['keys=x&k%65ys=y', 'it gives keys twice'],
    ['trace=on&trace=on', 'it gives trace twice'],
    ['trace=off&keys=x&trace=on', 'it gives trace twice'],
  ];
  for (const [fragment, expected] of table) {
    assert.deepStrictEqual(asked(fragment), { error: expected }, fragment);
  }
  // Names the page does not read are left alone, twice or not, as are empty parts.
  assert.deepStrictEqual(asked('other=1&other=2&&keys=x&'), { keys: 'x', pace: null, views: null });
  assert.deepStrictEqual(asked('keys'), none);
});

test('a session\'s link reads back as the session, its pace, its views and the trace kept', () => {
  const sessions = ['', 'x1\\n1D-8\\n', 'x4\\n1E-8\\n0.5\\n\\b\\l\\e\\c', '&=#%+? \\\\', '~`"\''];
  for (const session of sessions) {
    for (const [pace, views, trace] of [['0.5', '', 'off'], ['0', 'zvc,libration', 'on'],
                                        ['3', 'libration', 'off']]) {
      const expected = { keys: session, pace: Number(pace), views: asked(`views=${views}`).views,
                         trace: trace === 'on' };
      assert.deepStrictEqual(asked(fragmentOf(session, pace, views, trace)), expected, session);
    }
  }
});
