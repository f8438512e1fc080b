// What the page says beyond the screen's pixels: one polite status line for screen readers, and
// the names of the libration points beside the crosses the program draws.
//
// The status line says only what changed: the new rows of the screen at a wait (never the echo of
// an answer being typed, which a screen reader speaks as it is typed), a refused entry, "drawing"
// as a drawing begins, the end of a drawing with its figures, the end of the program, and the
// page's own notices. screenNews and spokenFigures need no page: tests/site runs them under node.

// The rows of the screen `now` that are news against the rows `before` last spoken, as one line
// of words: a blank row is none, nor a row that only goes on from what it showed (an answer typed
// after its prompt). The screen's decorations are not words: the lone "?" of a prompt and the
// angle brackets around "press any key" or a menu entry's number.
function screenNews(before, now) {
  const rows = [];
  now.forEach((row, i) => {
    const was = (before[i] || '').trim();
    const is = row.trim();
    if (is !== '' && !(was !== '' && is.startsWith(was))) {
      rows.push(is);
    }
  });
  return rows.join(' ')
      .replace(/(^|\s)[<>?](?=\s|$)/g, '$1')
      .replace(/\s+/g, ' ')
      .trim();
}

// The panel's figures as words: "t = 6.3, H = .01, ...".
const spokenFigures = (rows) => rows.map(([name, value]) => `${name} = ${value}`).join(', ');

let spokenRows = []; // the screen's rows as last spoken
let spokenDrawing = 0; // the drawing last said to begin, by trajek_drawing_begun

// Every change of the region is read; the same words again (a second refusal) change it by a
// no-break space.
function announce(text) {
  const region = document.getElementById('said');
  region.textContent = region.textContent === text ? `${text}\u00a0` : text;
}

const pictureName = () => UTF8ToString(Module['_trajek_picture_name']());

// A drawing that has begun since the last one said so, while it is under way; called as frames
// are shown. One that ended before the browser had its turn is said at its end only.
function announceDrawing() {
  const begun = Module['_trajek_drawing_begun']();
  if (begun !== spokenDrawing && Module['_trajek_drawing_under_way']()) {
    spokenDrawing = begun;
    announce(`Drawing: ${pictureName()}.`);
  }
}

// What is news at a wait for a key: the finished picture with its figures, or the new rows.
function announceWait(rows) {
  if (Module['_trajek_at_picture']()) {
    spokenDrawing = Module['_trajek_drawing_begun']();
    const figures = spokenFigures(readPanel(UTF8ToString(Module['_trajek_views_panel']())).rows);
    spokenRows = rows;
    announce(`Drawn: ${pictureName()}; ${figures}. Press a key to go on.`);
    return;
  }
  const news = screenNews(spokenRows, rows);
  if (news !== '') {
    spokenRows = rows;
    announce(news);
  }
}

// A new run speaks its title whole.
function announceRun() {
  spokenRows = [];
}

// The names L1 to L5 over the canvas at the pixels the program marks, while a drawing with the
// libration view is on the screen; `onPicture` says whether one is.
let placedAt = '';
function placeLibrationNames(canvas, onPicture) {
  const places = document.getElementById('places');
  const codes = onPicture ? Module['_trajek_libration_pixels']() : 0;
  const pixels = codes === 0 ? [] : [...HEAP32.subarray(codes >> 2, (codes >> 2) + 10)];
  const key = `${pixels.join()} ${canvas.style.width} ${canvas.style.height} ` +
              `${canvas.style.left} ${canvas.style.top}`;
  if (key === placedAt) {
    return;
  }
  placedAt = key;
  places.hidden = pixels.length === 0;
  const scaleX = canvas.offsetWidth / 640;
  const scaleY = canvas.offsetHeight / 480;
  const names = [];
  for (let i = 0; i < pixels.length / 2; ++i) {
    const [col, row] = [pixels[2 * i], pixels[2 * i + 1]];
    if (col < 0 || col >= 640 || row < 0 || row >= 480) {
      continue;
    }
    const name = document.createElement('span');
    name.textContent = `L${i + 1}`;
    name.dataset.col = col;
    name.dataset.row = row;
    name.style.left = `${canvas.offsetLeft + (col + 0.5) * scaleX}px`;
    name.style.top = `${canvas.offsetTop + (row + 0.5) * scaleY}px`;
    names.push(name);
  }
  places.replaceChildren(...names);
}
