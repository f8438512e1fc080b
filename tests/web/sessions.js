// Key scripts for the differential test: the built-in cases, screens without any arithmetic, and
// seeded random sessions of case 4 with their own initial values, window, times and tolerance,
// now and then a refused entry, an edited one, a second case or the answer N.
'use strict';

// A small seeded generator (mulberry32), so that every run types the same sessions.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const builtinCases = [1, 2, 3].map((n) => ({ name: `built-in case ${n}`, keys: `x${n}\\n1D-8\\n` }));
// A case-4 session of the browser tests: an orbit of about 6 time units on the whole screen.
const caseFour = 'x4\\n1D-8\\n.5\\n0\\n0\\n.5\\n.012277471\\n-1.5,-1.2\\n1.5,1.2\\n0\\n6.3\\n.01\\n';

// Screens that print no computed number: title, menu, refused selections, prompts, editing.
const screensOnly = [
  { name: 'title', keys: '' },
  { name: 'menu', keys: 'x' },
  { name: 'refused selections', keys: 'x7\\n0\\nabc\\n' },
  { name: 'tolerance prompt', keys: 'x2\\n' },
  { name: 'case 4 first screen', keys: 'x4\\n1D-8\\n.5\\n0\\n' },
  { name: 'editing keys', keys: 'x4\\n1D-8\\n12\\b\\b.3x\\l\\n\\e.4\\n' },
  { name: 'case 4 window screen', keys: 'x4\\n1D-8\\n.5\\n0\\n0\\n.5\\n.012\\n-1,-1\\n' },
  { name: 'break at the menu', keys: 'x\\c' },
];

function number(random, low, high, digits = 6) {
  const value = low + (high - low) * random();
  const text = value.toPrecision(digits);
  // Now and then the program's other ways of writing a number.
  const style = random();
  if (style < 0.1) {
    return Number(text).toExponential(digits - 1).replace('e', 'D');
  }
  if (style < 0.2) {
    return Number(text).toExponential(digits - 1).toUpperCase();
  }
  return text.replace(/^0\./, '.').replace(/^-0\./, '-.');
}

function randomSession(seed) {
  const random = generator(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const line = (text) => `${text}\\n`;
  let keys = 'x4\\n';
  keys += line(pick(['1D-6', '1D-7', '1D-8', '1E-9', '.0000001', '3D-8']));
  const x = number(random, -1.2, 1.2);
  if (random() < 0.1) {
    keys += '9\\b'; // a typing slip, erased
  }
  keys += line(x);
  keys += line(number(random, -1.0, 1.0));
  keys += line(number(random, -1.5, 1.5));
  keys += line(number(random, -1.5, 1.5));
  if (random() < 0.1) {
    keys += line('-.5'); // a refused mass ratio, asked again
  }
  keys += line(pick(['.012277471', '.0121506683', number(random, 0.001, 0.3)]));
  const size = 1 + 2 * random();
  keys += line(`${(-size).toFixed(2)},${(-size * 0.75).toFixed(2)}`);
  keys += line(`${size.toFixed(2)},${(size * 0.75).toFixed(2)}`);
  keys += line('0');
  keys += line(number(random, 0.5, 6, 3));
  keys += line(pick(['.01', '.001', '.05', '-.01']));
  const ending = random();
  if (ending < 0.15) {
    keys += ' n\\n'; // the picture's key, then the answer N
  } else if (ending < 0.25) {
    keys += ' y\\nx1\\n1D-8\\n'; // another selection: built-in case 1
  } else if (ending < 0.3) {
    keys += '\\c';
  }
  return { name: `random case 4, seed ${seed}`, keys };
}

function randomSessions(count, firstSeed = 1) {
  return Array.from({ length: count }, (_, i) => randomSession(firstSeed + i));
}

// The longest keys a link carries, 65536 bytes: Esc at the empty menu line over and over, then case
// 1, which the native program draws from the same keys.
const longestLink = `x${'\\e'.repeat(32763)}1\\n1D-8\\n`;

// Starts closed before they are drawn, a family drawn member by member, and starts that cannot be
// closed (status 3 and a line on standard error), each with its report lines.
const closedSessions = [
  { name: 'case 1 closed', keys: builtinCases[0].keys, args: ['--close'] },
  { name: 'case 2 closed at its fourth crossing', keys: builtinCases[1].keys, args: ['--close=4'] },
  { name: 'a family of case 1', keys: builtinCases[0].keys, args: ['--family=20'] },
  { name: 'a family of case 3', keys: builtinCases[2].keys, args: ['--family=5'] },
  { name: 'case 4 not symmetric', keys: caseFour.replace('\\n0\\n0\\n.5\\n', '\\n0\\n.1\\n.5\\n'),
    args: ['--close'] },
  { name: 'case 4 closed', keys: caseFour, args: ['--close=1'] },
].map((session) => ({ ...session, report: true }));

module.exports = { builtinCases, caseFour, screensOnly, randomSessions, longestLink, closedSessions };
