// What a key pressed means to the program, how a key script writes a key, and what a paste types.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const { load } = require('./site_script');

const { meaning, scriptOf, textCodes, kEnter, kBackspace, kLeft, kEsc, kScriptBreak,
        kLongestLine, kTextLimit } =
    load(['keys'], ['meaning', 'scriptOf', 'textCodes', 'kEnter', 'kBackspace', 'kLeft', 'kEsc',
                    'kScriptBreak', 'kLongestLine', 'kTextLimit']);

const key = (k, more = {}) => ({ key: k, code: '', ctrlKey: false, altKey: false,
                                 metaKey: false, ...more });

test('a key pressed means a key code, the break, or nothing', () => {
  const table = [
    [key('Enter'), kEnter],
    [key('Backspace'), kBackspace],
    [key('ArrowLeft'), kLeft],
    [key('Escape'), kEsc],
    [key('a'), 97],
    [key('~'), 126],
    [key(' '), 32],
    [key('E', { shiftKey: true }), 69],
    // The numpad's decimal key is the decimal point whatever the layout types.
    [key(',', { code: 'NumpadDecimal' }), 46],
    [key(',', { code: 'NumpadDecimal', ctrlKey: true }), null],
    // The break, however the keyboard names it.
    [key('c', { code: 'KeyC', ctrlKey: true }), 'break'],
    [key('Pause', { code: 'Pause', ctrlKey: true }), 'break'],
    [key('Cancel', { ctrlKey: true }), 'break'],
    [key('ScrollLock', { code: 'ScrollLock', ctrlKey: true }), 'break'],
    [key('Pause', { code: 'Pause' }), null],
    // Ctrl or Alt alone types nothing; AltGr, which arrives as both, types its character.
    [key('a', { ctrlKey: true }), null],
    [key('a', { altKey: true }), null],
    [key('@', { ctrlKey: true, altKey: true }), 64],
    [key('a', { metaKey: true }), null],
    // Characters outside printable ASCII and keys that type none.
    [key('é'), null],
    [key('\u00a0'), null],
    [key('Tab'), null],
    [key('F1'), null],
    [key('Shift'), null],
    [key('ArrowRight'), null],
  ];
  for (const [event, expected] of table) {
    assert.strictEqual(meaning(event), expected, JSON.stringify(event));
  }
});

test('a key script writes each key as --keys reads it', () => {
  const table = [
    [kEnter, '\\n'], [kBackspace, '\\b'], [kLeft, '\\l'], [kEsc, '\\e'], [kScriptBreak, '\\c'],
    [92, '\\\\'], [65, 'A'], [32, ' '], [110, 'n'],
  ];
  for (const [code, expected] of table) {
    assert.strictEqual(scriptOf(code), expected, `code ${code}`);
  }
});

test('a text types its printable ASCII and nothing else', () => {
  const table = [
    ['x1', [120, 49]],
    ['1D-8\n', [49, 68, 45, 56]],
    ['a\tb é', [97, 98, 32]],
    ['\u{1F600}~', [126]],
    ['', []],
  ];
  for (const [text, expected] of table) {
    assert.deepStrictEqual([...textCodes(text)], expected, JSON.stringify(text));
  }
});

test('a paste types no more than can reach the dialogue, however long it is', () => {
  const screenInput = fs.readFileSync(
      path.join(__dirname, '..', '..', 'src', 'screen', 'screen_input.cpp'), 'utf8');
  const maxLine = /constexpr std::size_t kMaxLine = (\d+);/.exec(screenInput);
  assert.ok(maxLine, 'screen_input.cpp has no kMaxLine');
  assert.strictEqual(kLongestLine, Number(maxLine[1]), 'the longest line the dialogue keeps');
  const table = [
    ['7'.repeat(1 << 20), kTextLimit],
    ['7'.repeat(kTextLimit), kTextLimit],
    ['7'.repeat(kTextLimit - 1), kTextLimit - 1],
    ['\u00e9'.repeat(1 << 20) + '12', 2],
  ];
  for (const [text, count] of table) {
    const codes = [...textCodes(text)];
    assert.strictEqual(codes.length, count, `a text of ${text.length}`);
    assert.ok(codes.every((code) => code === 55 || code === 49 || code === 50));
  }
});
