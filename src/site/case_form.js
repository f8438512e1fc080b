// The case form's values as the dialogue's keys from the title: case 4, then each answer in the
// dialogue's order, so that every refusal is the dialogue's own. No page: tests/site runs it
// under node.

// The fields a built-in case fills, in the order of the program's case parameters.
const caseFields = ['x', 'y', 'xdot', 'ydot', 'mu', 'xll', 'yll', 'xur', 'yur', 'ti', 'tf', 'h'];

// The key script of the form's values (a function of a field's name, giving its text).
function caseScript(value) {
  const v = (name) => value(name).trim();
  const lines = [v('tol'), v('x'), v('y'), v('xdot'), v('ydot'), v('mu'),
                 `${v('xll')},${v('yll')}`, `${v('xur')},${v('yur')}`, v('ti'), v('tf'), v('h')];
  return `x4\\n${lines.map((line) => line.replace(/\\/g, '\\\\')).join('\\n')}\\n`;
}
