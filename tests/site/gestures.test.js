// The gestures as arithmetic and text: which gesture a press was, the rectangles of a zoom and a
// pan, the zoom of a wheel and a pinch, the answers a tap on the screen's text types, and what a
// drop's arrow says.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { load, plain } = require('./site_script');

const g = load(['gestures'], ['screenPixel', 'screenPoint', 'gestureOf', 'zoomRect', 'panRect',
                              'wheelFactor', 'pinchFactor', 'tapChoice', 'recommendedValue',
                              'dropVelocity', 'arrowLabel', 'pictureHint']);

test('a tap goes on, a drag pans, a pinch zooms, and only the drop mode drops', () => {
  const table = [
    [{ dropMode: false, moved: 0, pinched: false }, 'tap'],
    [{ dropMode: false, moved: 9.9, pinched: false }, 'tap'],
    [{ dropMode: false, moved: 10, pinched: false }, 'pan'],
    [{ dropMode: false, moved: 300, pinched: true }, 'zoom'],
    [{ dropMode: true, moved: 0, pinched: false }, 'drop'],
    [{ dropMode: true, moved: 120, pinched: false }, 'drop'],
    [{ dropMode: true, moved: 120, pinched: true }, 'zoom'],
  ];
  for (const [press, gesture] of table) {
    assert.strictEqual(g.gestureOf(press), gesture, JSON.stringify(press));
  }
});

test('the screen\'s pixel under a point, whole and as a fraction of pixel centres', () => {
  const box = { left: 10, top: 20, width: 320, height: 240 };
  const table = [
    [10, 20, { col: 0, row: 0 }, { col: -0.5, row: -0.5 }],
    [10.25, 20.25, { col: 0, row: 0 }, { col: 0, row: 0 }],
    [170, 140, { col: 320, row: 240 }, { col: 319.5, row: 239.5 }],
    [329.9, 259.9, { col: 639, row: 479 }, { col: 639.3, row: 479.3 }],
  ];
  for (const [x, y, pixel, point] of table) {
    assert.deepStrictEqual(plain(g.screenPixel(x, y, box)), pixel, `${x},${y}`);
    const got = g.screenPoint(x, y, box);
    assert.ok(Math.abs(got.col - point.col) < 1e-9 && Math.abs(got.row - point.row) < 1e-9,
              `${x},${y}: ${JSON.stringify(got)}`);
  }
});

test('a zoom keeps the point under the pointer where it is', () => {
  for (const [col, row, factor] of [[320, 240, 2], [0, 0, 2], [639, 479, 1.25], [100, 400, 0.5],
                                    [213.5, 97.25, 3]]) {
    const r = g.zoomRect(col, row, factor);
    assert.ok(Math.abs((r.right - r.left) * factor - 639) < 1e-9, `width at ${col},${row}`);
    assert.ok(Math.abs((r.bottom - r.top) * factor - 479) < 1e-9, `height at ${col},${row}`);
    // The point is as far into the new rectangle as it was into the picture.
    assert.ok(Math.abs((col - r.left) / (r.right - r.left) - col / 639) < 1e-12);
    assert.ok(Math.abs((row - r.top) / (r.bottom - r.top) - row / 479) < 1e-12);
  }
  assert.deepStrictEqual(plain(g.zoomRect(320, 240, 1)), { left: 0, top: 0, right: 639,
                                                          bottom: 479 });
});

test('a pan moves the picture with the drag by whole pixels', () => {
  assert.deepStrictEqual(plain(g.panRect(100, -40)),
                         { left: -100, top: 40, right: 539, bottom: 519 });
  assert.deepStrictEqual(plain(g.panRect(0.4, 0.6)), { left: 0, top: -1, right: 639, bottom: 478 });
});

test('the wheel zooms in upward, a notch at a time, and turns add up', () => {
  assert.strictEqual(g.wheelFactor(-100, 0), 1.25);
  assert.strictEqual(g.wheelFactor(100, 0), 0.8);
  assert.strictEqual(g.wheelFactor(0, 0), 1);
  assert.ok(Math.abs(g.wheelFactor(-3, 1) - 1.25 ** 0.99) < 1e-12, 'lines');
  assert.ok(Math.abs(g.wheelFactor(-50, 0) * g.wheelFactor(-50, 0) - 1.25) < 1e-12);
});

test('a pinch zooms by how far the fingers moved apart', () => {
  const at = (x, y) => ({ x, y });
  assert.strictEqual(g.pinchFactor([at(100, 100), at(200, 100)], [at(50, 100), at(250, 100)]), 2);
  assert.strictEqual(g.pinchFactor([at(0, 0), at(30, 40)], [at(0, 0), at(15, 20)]), 0.5);
  assert.strictEqual(g.pinchFactor([at(5, 5), at(5, 5)], [at(0, 0), at(9, 9)]), 1);
});

// The rows of the program's screens as its text grid gives them.
const menu = ['', '', '', '', '                                  Main Menu', '', '',
              '                   < 1 > periodic orbit about L1', '',
              '                   < 2 > periodic orbit about L2', '',
              '                   < 3 > periodic orbit about L3', '',
              '                   < 4 > user input of initial conditions', '', '',
              'Selection ( 1, 2, 3 or 4 )', '?'];
const question = ['', 'Another selection ( y = yes, n = no )', '?'];

test('a tap on a menu entry chooses it, on the question of yes or no answers it', () => {
  const table = [
    [menu, 300, 7 * 16 + 3, '1'],
    [menu, 20, 9 * 16, '2'],
    [menu, 600, 11 * 16 + 15, '3'],
    [menu, 300, 13 * 16 + 8, '4'],
    [menu, 300, 8 * 16, null],
    [menu, 300, 4 * 16, null],
    [menu, 300, 16 * 16, null],
    [menu, 300, 40 * 16, null],
    [question, 20 * 8, 16, 'y'],
    [question, 0, 16, 'y'],
    [question, 30 * 8, 16, 'n'],
    [question, 630, 16, 'n'],
    [question, 20 * 8, 2 * 16, null],
  ];
  for (const [lines, col, row, answer] of table) {
    assert.strictEqual(g.tapChoice(lines, col, row), answer, `${col},${row}`);
  }
});

test('a prompt\'s recommended value is offered, and none where it names none', () => {
  const table = [
    [['Please input the convergence tolerance', '(a value of 1D-8 is recommended)', '?'], '1D-8'],
    [['Please input the initial step size', '(a value of .01 is recommended)', '?'], '.01'],
    [menu, null],
    [[], null],
  ];
  for (const [lines, value] of table) {
    assert.strictEqual(g.recommendedValue(lines), value, lines.join('|'));
  }
});

test('the arrow of a drop says the velocity its keys type, and its scale', () => {
  const keys = '\\nY\\nx4\\n1E-08\\n.5\\n-.25\\n.125\\n-0.3\\n0.012\\n-1,-1\\n1,1\\n0\\n10\\n.01\\n';
  const velocity = plain(g.dropVelocity(keys));
  assert.deepStrictEqual(velocity, { xdot: '.125', ydot: '-0.3' });
  assert.strictEqual(g.arrowLabel(velocity),
                     'velocity .125, -0.3 (the arrow: its path in 1 time unit)');
});

test('the hint at a picture says what a tap, a drag, a zoom and the drop do', () => {
  for (const touch of [false, true]) {
    const hint = g.pictureHint(touch, false);
    assert.match(hint, touch ? /^Tap to go on\./ : /^Click or press any key to go on\./);
    assert.match(hint, /Drag to move the picture/);
    assert.match(hint, touch ? /pinch to zoom/ : /wheel zooms/);
    assert.match(hint, /"Drop a body"/);
    assert.match(g.pictureHint(touch, true), /drag to give it a velocity.*at rest/);
  }
});

test('the arrow\'s scale is the one the program types the velocity with', () => {
  const fs = require('node:fs');
  const path = require('node:path');
  const header = fs.readFileSync(
      path.join(__dirname, '..', '..', 'src', 'page', 'views_text.hpp'), 'utf8');
  const typed = /constexpr double kArrowTime = ([0-9.]+);/.exec(header);
  assert.ok(typed, 'the program names no kArrowTime');
  assert.strictEqual(load(['gestures'], ['kArrowTime']).kArrowTime, Number(typed[1]));
});
