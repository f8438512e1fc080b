// The gestures of the finished picture and of the dialogue's screens, as arithmetic and text: no
// page, so tests/site runs it under node. Every gesture ends in keys typed into the dialogue
// (the program writes them: page_views.cpp), so the picture is the exact one and a link replays
// it.
//
// On the finished picture a tap (or a click) goes on, always, as any key does; a drag moves the
// picture and a pinch or the wheel zooms about the pointer. Dropping a body is the "Drop a body"
// button's mode, for the next press alone: press where the body starts, drag for its velocity,
// release to draw. A mode rather than a long press: a tap and a drag already mean something,
// a long press is invisible until it is found, fights the browsers' own (the menu, the
// magnifier, text selection) and asks a steady hand to hold still for a time; a button says
// what it does, shows that it is on, and is reached by the keyboard too.

// A press that moves less than this (CSS pixels) is a tap.
const kTapSlop = 10;
// The zoom of one wheel notch (100 pixels of scrolling).
const kWheelStep = 1.25;
// The time over which the arrow of a dropped body's velocity is its path (page::kArrowTime).
const kArrowTime = 1;

// The screen's pixel under a point of the page, in the canvas's CSS box (left, top, width,
// height): whole, and as a fraction of pixel centres (0 the first pixel's centre).
function screenPixel(x, y, box) {
  return { col: Math.floor(((x - box.left) / box.width) * 640),
           row: Math.floor(((y - box.top) / box.height) * 480) };
}

function screenPoint(x, y, box) {
  return { col: ((x - box.left) / box.width) * 640 - 0.5,
           row: ((y - box.top) / box.height) * 480 - 0.5 };
}

// What a press on the finished picture was, from its press to its release: 'zoom' where a second
// finger took part, 'drop' in the drop mode, 'pan' where it moved (CSS pixels, the farthest from
// the press), else 'tap'.
function gestureOf({ dropMode, moved, pinched }) {
  if (pinched) {
    return 'zoom';
  }
  if (dropMode) {
    return 'drop';
  }
  return moved >= kTapSlop ? 'pan' : 'tap';
}

// The rectangle of the picture's pixels (centres: 0 to 639 across, 0 to 479 down) that a zoom
// by `factor` (above 1 in, below 1 out) about the point (col, row) shows: the point stays put.
function zoomRect(col, row, factor) {
  return { left: col - col / factor, top: row - row / factor,
           right: col + (639 - col) / factor, bottom: row + (479 - row) / factor };
}

// The rectangle that a drag of the picture by whole pixels shows: what it moves right comes in
// from the left.
function panRect(cols, rows) {
  const dx = Math.round(cols);
  const dy = Math.round(rows);
  return { left: -dx, top: -dy, right: 639 - dx, bottom: 479 - dy };
}

// The zoom of a wheel's turn (WheelEvent deltaY and deltaMode: pixels, lines or pages): up zooms
// in. Turns add up as their factors multiply.
function wheelFactor(deltaY, deltaMode) {
  const pixels = deltaMode === 1 ? deltaY * 33 : deltaMode === 2 ? deltaY * 480 : deltaY;
  return kWheelStep ** (-pixels / 100);
}

// The zoom of a pinch: how far apart the two fingers are now against at the start.
function pinchFactor([a0, b0], [a1, b1]) {
  const apart = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);
  const start = apart(a0, b0);
  return start > 0 ? apart(a1, b1) / start : 1;
}

// The answer that a tap on a row of the screen's text types (lines: the text grid, 16 pixels a
// row, 8 a column), without its Enter, or null: a menu entry's number, or the y or the n of a
// yes-or-no question, whichever of the two is nearer the tap.
function tapChoice(lines, col, row) {
  const line = lines[Math.floor(row / 16)];
  if (line === undefined) {
    return null;
  }
  const entry = /<\s*(\d)\s*>/.exec(line);
  if (entry) {
    return entry[1];
  }
  const yes = line.indexOf('y = yes');
  const no = line.indexOf('n = no');
  if (yes < 0 || no < 0) {
    return null;
  }
  const at = Math.floor(col / 8);
  return Math.abs(at - (yes + 3)) <= Math.abs(at - (no + 3)) ? 'y' : 'n';
}

// The value the current prompt recommends ("a value of 1D-8 is recommended"), or null.
function recommendedValue(lines) {
  for (const line of lines) {
    const named = /a value of (\S+) is recommended/.exec(line);
    if (named) {
      return named[1];
    }
  }
  return null;
}

// The velocity that a drop's keys type (from the finished picture's wait: Enter, Y, x4, then
// the tolerance, x, y, xdot, ydot and the rest), as the key script writes them.
function dropVelocity(script) {
  const fields = script.split('\\n');
  return { xdot: fields[6], ydot: fields[7] };
}

// What the arrow of a drop says: its velocity and its scale.
const arrowLabel = ({ xdot, ydot }) =>
  `velocity ${xdot}, ${ydot} (the arrow: its path in ${kArrowTime} time unit)`;

// What the hint says at a finished picture: what a tap, a drag, a zoom and the drop do.
function pictureHint(touch, dropMode) {
  if (dropMode) {
    return `${touch ? 'Touch' : 'Press'} where the body starts and drag to give it a velocity; ` +
           'release to draw it. Without a drag it starts at rest.';
  }
  return touch
    ? 'Tap to go on. Drag to move the picture, pinch to zoom; "Drop a body" drops one.'
    : 'Click or press any key to go on. Drag to move the picture, the wheel zooms; ' +
      '"Drop a body" drops one.';
}
