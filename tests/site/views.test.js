// The views a link or the kept setting names, and the panel's figures as the program writes them.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { load, plain } = require('./site_script');

const { readViews, viewsNamed, readPanel } =
    load(['views'], ['readViews', 'viewsNamed', 'readPanel']);

test('the views are named by commas, each once, none for none', () => {
  const table = [
    ['', { zvc: false, libration: false }],
    ['zvc', { zvc: true, libration: false }],
    ['libration', { zvc: false, libration: true }],
    ['zvc,libration', { zvc: true, libration: true }],
    ['libration,zvc', { zvc: true, libration: true }],
    ['zvc,zvc', null],
    ['ZVC', null],
    ['zvc,', null],
    [',zvc', null],
    ['zvc libration', null],
    ['grid', null],
  ];
  for (const [text, expected] of table) {
    assert.deepStrictEqual(plain(readViews(text)), expected, JSON.stringify(text));
  }
});

test('the views on are named as they are read back', () => {
  for (const text of ['', 'zvc', 'libration', 'zvc,libration']) {
    assert.strictEqual(viewsNamed(readViews(text)), text);
  }
});

test('the panel shows each figure in order and the line without one as its note', () => {
  const table = [
    ['', { rows: [], note: '' }],
    ['t\t0\nH\t0.01\n', { rows: [['t', '0'], ['H', '0.01']], note: '' }],
    ['C start\t3.1\ndrift\t-1E-12\nno forbidden region at C = 3.1\n',
     { rows: [['C start', '3.1'], ['drift', '-1E-12']], note: 'no forbidden region at C = 3.1' }],
    ['accepted\t12\n\nrejected\t0', { rows: [['accepted', '12'], ['rejected', '0']], note: '' }],
  ];
  for (const [text, expected] of table) {
    assert.deepStrictEqual(plain(readPanel(text)), expected, JSON.stringify(text));
  }
});
