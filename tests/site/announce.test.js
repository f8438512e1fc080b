// What the status line says of a screen at a wait: only the rows that are news, never the echo
// of an answer being typed, and the screen's decorations left out.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { load } = require('./site_script');

const { screenNews, spokenFigures } = load(['views', 'announce'], ['screenNews', 'spokenFigures']);

const prompt = ['', 'Please input the initial time', '?'];

test('the news of a screen are its new rows, as words', () => {
  const table = [
    // A new screen: every row, the brackets and the lone "?" left out.
    [[], ['  Program TRAJEK', '', '   < press any key to continue >'],
     'Program TRAJEK press any key to continue'],
    [[], ['  < 1 > periodic orbit about L1', 'Selection ( 1, 2, 3 or 4 )', '?'],
     '1 periodic orbit about L1 Selection ( 1, 2, 3 or 4 )'],
    // The answer typed, and edited, after its prompt is no news.
    [prompt, ['', 'Please input the initial time', '? 0'], ''],
    [prompt, ['', 'Please input the initial time', '? 6.'], ''],
    [prompt, prompt, ''],
    // The next prompt below the answered one is.
    [prompt, ['', 'Please input the initial time', '? 0', '', 'Please input the final time', '?'],
     'Please input the final time'],
    // A row that changed is news whole; a row cleared is not.
    [['Main Menu', 'Selection'], ['Another selection ( y = yes, n = no )', ''],
     'Another selection ( y = yes, n = no )'],
    // Angle brackets and question marks inside words stay.
    [[], ['x<1 is it? yes'], 'x<1 is it? yes'],
  ];
  for (const [before, now, news] of table) {
    assert.strictEqual(screenNews(before, now), news, JSON.stringify(now));
  }
});

test('the figures are spoken name = value, in the panel\'s order', () => {
  assert.strictEqual(spokenFigures([['t', '6.3'], ['accepted', '412']]),
                     't = 6.3, accepted = 412');
  assert.strictEqual(spokenFigures([]), '');
});
