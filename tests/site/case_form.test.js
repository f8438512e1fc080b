// The case form's values as the dialogue's keys from the title.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { load } = require('./site_script');

const { caseScript, caseFields } = load(['case_form'], ['caseScript', 'caseFields']);

const form = (values) => (name) => values[name] ?? '';

test('the form types case 4 and each value in the dialogue\'s order', () => {
  const values = { tol: '1E-8', x: '0.5', y: '0', xdot: '0', ydot: '1.1', mu: '0.012',
                   xll: '-1.5', yll: '-1', xur: '1.5', yur: '1', ti: '0', tf: '10', h: '0.01' };
  assert.strictEqual(caseScript(form(values)),
                     'x4\\n1E-8\\n0.5\\n0\\n0\\n1.1\\n0.012\\n-1.5,-1\\n1.5,1\\n0\\n10\\n0.01\\n');
});

test('the values are typed as written, trimmed, with a backslash as itself', () => {
  const table = [
    [{ x: ' 0.5 ' }, '0.5'],
    [{ x: '\\n' }, '\\\\n'],
    [{ x: '1\\e2' }, '1\\\\e2'],
    [{ x: '' }, ''],
  ];
  for (const [values, x] of table) {
    const lines = ['', x, '', '', '', '', ',', ',', '', '', ''];
    assert.strictEqual(caseScript(form(values)), `x4\\n${lines.join('\\n')}\\n`,
                       JSON.stringify(values));
  }
});

test('a built-in case fills every field the form types but the tolerance', () => {
  assert.deepStrictEqual([...caseFields],
                         ['x', 'y', 'xdot', 'ydot', 'mu', 'xll', 'yll', 'xur', 'yur', 'ti', 'tf',
                          'h']);
});
