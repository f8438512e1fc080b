// The question and the answer the page shows as text where the screen's glyphs are too small.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { load, plain } = require('./site_script');

const { promptOf } = load(['prompt_text'], ['promptOf']);

const menu = ['', '                   < 3 > periodic orbit about L3',
              '                   < 4 > user input of initial conditions',
              'Selection ( 1, 2, 3 or 4 )'];

test('the question is the rows above "? ", not a menu\'s entries, the answer what follows it',
     () => {
       const table = [
         [[...menu, '?'], true, { question: 'Selection ( 1, 2, 3 or 4 )', answer: '' }],
         [[...menu, '? 4'], true, { question: 'Selection ( 1, 2, 3 or 4 )', answer: '4' }],
         [['Please input the convergence tolerance', '(a value of 1D-8 is recommended)', '? 1D'],
          true, { question: 'Please input the convergence tolerance (a value of 1D-8 is ' +
                            'recommended)', answer: '1D' }],
         [['Please input X and Y', '? -1.5 -1.5'], true,
          { question: 'Please input X and Y', answer: '-1.5 -1.5' }],
         // Asked again further down: the last "? " row is the one typed into.
         [['Please input x', '? 5', '', '', 'Please input x', '? .'], true,
          { question: 'Please input x', answer: '.' }],
         // A wait for any key: the last row with text.
         [['', '                        < press any key to continue >', ''], false,
          { question: '< press any key to continue >', answer: '' }],
         [['', ''], false, { question: '', answer: '' }],
       ];
       for (const [rows, line, expected] of table) {
         assert.deepStrictEqual(plain(promptOf(rows.join('\n'), line)), expected, rows.join('|'));
       }
     });

test('an answer that wraps at the 80th column is joined with the blanks the rows trim', () => {
  const first = `? ${'1'.repeat(70)} 2`; // ends at column 74: six blanks trimmed
  const rows = ['Please input x', first.trimEnd(), '345'];
  assert.strictEqual(promptOf(rows.join('\n'), true).answer,
                     `${'1'.repeat(70)} 2${' '.repeat(6)}345`);
});

