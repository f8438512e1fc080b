// Which keys pause a drawing: Pause and Ctrl+S, as in the window, and none that types a key or
// is the break.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { load } = require('./site_script');

const { isPauseKey, meaning } = load(['keys', 'pause'], ['isPauseKey', 'meaning']);

const key = (k, code, more = {}) => ({ key: k, code, ctrlKey: false, altKey: false,
                                       metaKey: false, shiftKey: false, ...more });

test('Pause and Ctrl+S pause, and neither types a key', () => {
  const table = [
    [key('Pause', 'Pause'), true],
    [key('s', 'KeyS', { ctrlKey: true }), true],
    // Ctrl+S on a layout where that key types another letter, and with Shift.
    [key('o', 'KeyS', { ctrlKey: true }), true],
    [key('S', 'KeyS', { ctrlKey: true, shiftKey: true }), true],
    // With Ctrl, Pause is the break; Ctrl+Alt+S saves the screen; S alone is an answer's letter.
    [key('Pause', 'Pause', { ctrlKey: true }), false],
    [key('Cancel', 'Pause', { ctrlKey: true }), false],
    [key('s', 'KeyS', { ctrlKey: true, altKey: true }), false],
    [key('s', 'KeyS'), false],
    [key('S', 'KeyS', { shiftKey: true }), false],
    [key(' ', 'Space'), false],
    [key('s', 'KeyS', { metaKey: true }), false],
  ];
  for (const [event, pauses] of table) {
    assert.strictEqual(isPauseKey(event), pauses, JSON.stringify(event));
    if (pauses) {
      assert.strictEqual(meaning(event), null, `${JSON.stringify(event)} types a key as well`);
    }
  }
});
