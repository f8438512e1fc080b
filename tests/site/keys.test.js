// What a key pressed means to the program, how a key script writes a key, and what a paste types.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { load } = require('./site_script');

const { meaning, scriptOf, textCodes, kEnter, kBackspace, kLeft, kEsc, kScriptBreak } =
    load(['keys'], ['meaning', 'scriptOf', 'textCodes', 'kEnter', 'kBackspace', 'kLeft', 'kEsc',
                    'kScriptBreak']);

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
