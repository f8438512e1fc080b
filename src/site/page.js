// The page's side of the program, put in front of the generated module script. It owns the key
// queue and the break flag, which the program reads whenever it has yielded to the browser; it
// draws the frames the program hands over; and it starts a run of the program again on a key or
// a click once a run has ended. Around the program it fits the screen to its room, turns taps,
// the on-screen keys, a phone's keyboard and pastes into keys, types a link's key script and the
// case form ahead, and sets the pace of the drawings.
//
// For tests and measurements, trajekPage.state tells what the program does ("loading",
// "running", "waiting" for a key with none typed ahead, "ended", "failed" when it cannot start),
// also as the body's data-state, and trajekPage.times holds performance.now() stamps of what
// happened last.
//
// What needs no page is in the scripts before this one: the keys (keys.js), the screen's fit
// (screen_fit.js), the question as text (prompt_text.js), the views (views.js), the trace's toggle
// and its download (trace_keep.js), the links (link.js), the case form (case_form.js), the
// gestures (gestures.js), the status line and the libration points' names (announce.js), the
// keyboard's focus (focus.js), the pause of a drawing (pause.js) and the closing of an orbit
// (orbits.js).
// The build puts them and this one in one function's scope (cmake/web/page_script.cmake), whose
// value, the global trajekPage, is `page`: their names stay theirs, and the minifier's to shorten.

const paceKey = 'trajek-pace';

const keys = [];
let wakeProgram = null; // resolves the program's wait for input
let restart = null; // resolves the wait for a key or a click after a run
const yieldChannel = new MessageChannel();
let resumeAfterYield = null;
function resumeFromYield() {
  const resume = resumeAfterYield;
  resumeAfterYield = null;
  if (resume) {
    page.suspended = null;
    resume();
  }
}
yieldChannel.port1.onmessage = resumeFromYield;

const page = {
  state: 'loading',
  suspended: null, // what the program waits for: 'yield', 'pace', 'held' or 'key'; null: it runs
  linePrompt: false, // the program waits for a line, not for any key
  session: '', // the keys of this run, as a key script
  breakRequested: false,
  paused: false, // the program holds its drawing paused
  waits: 0, // how often the program has begun to wait for a key
  presents: 0, // how many pictures it has put on the canvas
  turns: 0, // how often it has given the browser its turn: yields and waits
  runs: 0, // how many runs have ended
  lastStatus: null,
  times: { title: null, key: null, wait: null, breakKey: null, ended: null },
};

let canvas = null;
let context = null;
let image = null;
let keysTaken = 0; // by this run: none yet means the title waits
let refusal = ''; // what the page says of a line the dialogue did not take, until the next key
let linkKeys = []; // what the address gave to type ahead of the first run

const element = (id) => document.getElementById(id);

// A notice stays a few seconds, long enough to read, and then goes: it is news, not a state.
const noticeMs = 6000;
let noticeTimer = null;
function say(text) {
  element('notice').textContent = text;
  clearTimeout(noticeTimer);
  if (text !== '') {
    announce(text);
    noticeTimer = setTimeout(() => { element('notice').textContent = ''; }, noticeMs);
  }
}

function showHint() {
  // The page comes with the title's hint and question (index.html), so that its first paint
  // reads as the page it is: they stay until the program has reached the title, unless a link's
  // keys go past it.
  if (page.state === 'running' && page.times.title === null) {
    if (linkKeys.length === 0) {
      return;
    }
    element('prompt-question').textContent = '';
  }
  let hint = page.paused ? pausedHint(document.body.classList.contains('touch')) : refusal;
  const atPicture = page.state === 'waiting' && !page.linePrompt &&
                    Module['_trajek_at_picture']() !== 0;
  if (page.state === 'waiting' && hint === '') {
    hint = page.linePrompt ? 'Type the answer and press Enter.'
                           : 'Press any key or tap the screen to go on.';
    if (atPicture) {
      hint = pictureHint(document.body.classList.contains('touch'), dropMode);
    }
  }
  // Written only when it changes: the same words written again are a new paint of them.
  if (element('hint').textContent !== hint) {
    element('hint').textContent = hint;
  }
  showPictureTools(atPicture);
}

function setRefusal(text) {
  if (refusal !== text) {
    refusal = text;
    showHint();
  }
}

// Whether the screen shows a drawing: under way, or finished and waiting for a key.
const onPicture = () => Module['_trajek_drawing_under_way']() !== 0 ||
                        Module['_trajek_at_picture']() !== 0;

// What the screen shows, for screen readers: the text grid (rewritten only when it changed), a
// label that names a picture by its caption, its case and its start, and what is news on it.
function describeScreen() {
  const text = UTF8ToString(Module['_trajek_screen_text']());
  const grid = element('grid');
  if (grid.textContent !== text) {
    grid.textContent = text;
  }
  const lines = text.split('\n').filter((line) => line.trim() !== '');
  const orbit = text.split('\n').length > 26;
  canvas.setAttribute('aria-label', orbit && lines.length > 0
      ? `The orbit: ${lines[lines.length - 1].trim()}. ${pictureName()}`
      : 'The program\'s screen, in text');
  placeLibrationNames(canvas, onPicture());
  if (page.state === 'waiting') {
    announceWait(text.split('\n'));
  }
  showPrompt(text);
}

// The question and the answer typed, as page text for a phone (index.html shows it where the
// glyphs are too small to read). A finished picture asks nothing: the hint says what goes on.
function showPrompt(text) {
  const atPicture = page.state === 'waiting' && Module['_trajek_at_picture']();
  const { question, answer } = atPicture ? { question: '', answer: '' }
                                         : promptOf(text, page.linePrompt);
  // (No destructuring in a for-of: the build's minifier loses it.)
  [['prompt-question', question], ['prompt-answer', answer]].forEach(([id, text]) => {
    if (element(id).textContent !== text) {
      element(id).textContent = text;
    }
  });
}

function setState(state) {
  page.state = state;
  document.body.dataset.state = state;
  element('ended').hidden = state !== 'ended';
  if (state === 'waiting' || state === 'ended') {
    describeScreen();
    showPanel();
  }
  if (state === 'ended') {
    announce(element('ended').textContent);
  }
  showHint();
  showPause(state === 'running');
  drawMarks();
}

// The program cannot start: say why in the page, where the screen would be.
function failed(why) {
  if (page.state === 'failed') {
    return;
  }
  setState('failed');
  const fromFolder = location.protocol === 'file:';
  element('status').textContent = fromFolder
      ? 'The page was opened from a folder, where the browser does not load its program.\n' +
        'Serve the folder instead, e.g. python3 -m http.server 8000 in it, and open ' +
        'http://127.0.0.1:8000/.'
      : `The program could not start: ${why}.\nReload the page to try again.`;
}

function wake() {
  if (wakeProgram) {
    const resolve = wakeProgram;
    wakeProgram = null;
    page.suspended = null;
    resolve();
  }
}

function push(code, at) {
  if (page.state === 'loading' || page.state === 'failed') {
    return;
  }
  if (page.state === 'ended') {
    startAgain();
    return;
  }
  keys.push(code);
  page.session += scriptOf(code);
  page.times.key = at;
  setRefusal('');
  wake();
}

// Keys with no meaning to the program pass the title as any key, as a tap does.
const atTitle = () => page.state === 'waiting' && keysTaken === 0 && keys.length === 0;

function requestBreak(at) {
  if (page.state === 'ended' || page.state === 'loading' || page.state === 'failed') {
    return;
  }
  page.session += scriptOf(kScriptBreak);
  page.breakRequested = true;
  page.times.breakKey = at;
  wake();
}

const shortcuts = { KeyS: 'save', KeyT: 'trace' };

function requestPause() {
  if (askPause(page.state === 'running')) {
    wake();
  }
}

function onKey(event) {
  if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock'].includes(event.key)) {
    return;
  }
  if (event.ctrlKey && event.altKey && shortcuts[event.code]) {
    event.preventDefault();
    element(shortcuts[event.code]).click();
    return;
  }
  // The pause is no key, wherever the focus is: it neither passes the title nor works a control.
  if (isPauseKey(event)) {
    event.preventDefault();
    requestPause();
    return;
  }
  // The page's controls keep the keys that work them; a keyboard reaches them with Tab.
  if (keptByControl(event) || (event.key === 'Tab' && !atTitle())) {
    return;
  }
  if (page.state === 'ended') {
    event.preventDefault();
    startAgain();
    return;
  }
  let what = meaning(event);
  if (what === null && atTitle() && !event.ctrlKey && !event.altKey && !event.metaKey &&
      event.key !== 'Unidentified' && event.key !== 'Process') {
    what = kEnter;
  }
  if (what === null) {
    return;
  }
  event.preventDefault();
  if (document.activeElement !== element('typed')) {
    focusScreen();
  }
  if (what === 'break') {
    requestBreak(event.timeStamp);
    return;
  }
  push(what, event.timeStamp);
}

// Printable ASCII of a text as key codes; the rest types nothing.
function typeText(text, at) {
  textCodes(text).forEach((code) => push(code, at));
}

// A tap on the screen: any key where the program waits for one (on a finished picture too), a
// menu entry's number or a yes or a no where it is tapped on, else the keyboard to type. A tap
// during a drawing is none: it would pass the finished picture unseen. A gesture on the picture
// has typed its own keys already.
function onTap(event) {
  event.stopPropagation();
  if (gestureClick) {
    gestureClick = false;
    return;
  }
  if (page.state === 'ended') {
    startAgain();
  } else if (page.linePrompt) {
    const { col, row } = screenPixel(event.clientX, event.clientY, canvas.getBoundingClientRect());
    const lines = screenLines();
    const answer = tapChoice(lines, col, row - (lines.length === 25 ? 40 : 0));
    if (answer === null) {
      element('typed').focus();
    } else {
      typeText(answer, event.timeStamp);
      push(kEnter, event.timeStamp);
    }
  } else if (page.state === 'waiting') {
    push(kEnter, event.timeStamp);
  }
}

// The rows of the screen's text grid: 25 of a text screen, shown 40 pixels down, 30 of a picture.
function screenLines() {
  const lines = UTF8ToString(Module['_trajek_screen_text']()).split('\n');
  if (lines.length > 0 && lines[lines.length - 1] === '') {
    lines.pop();
  }
  return lines;
}

// The on-screen keys, which index.html holds so that their room is there from the first paint:
// each types the character it shows, or the key it names.
const namedKeys = { Backspace: kBackspace, Left: kLeft, Esc: kEsc, Enter: kEnter };

function setUpTouch() {
  const row = element('keys');
  for (const button of row.querySelectorAll('button[data-key]')) {
    const name = button.dataset.key;
    const code = name in namedKeys ? namedKeys[name] : name.charCodeAt(0);
    // The text field keeps the focus, and with it the phone's keyboard.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', (event) => {
      event.stopPropagation();
      push(code, event.timeStamp);
    });
  }
  const typed = element('typed');
  // A phone's keyboard types into the field; each character goes on to the program as a key.
  typed.addEventListener('input', (event) => {
    if (event.inputType === 'deleteContentBackward') {
      push(kBackspace, event.timeStamp);
    } else {
      typeText(typed.value, event.timeStamp);
    }
    typed.value = '';
  });
  row.addEventListener('submit', (event) => {
    event.preventDefault();
    push(kEnter, event.timeStamp);
  });
  const touched = () => document.body.classList.add('touch');
  if (window.matchMedia('(pointer: coarse)').matches) {
    touched();
  }
  window.addEventListener('touchstart', () => { touched(); fit(); }, { once: true });
}

function startAgain() {
  if (restart) {
    const resolve = restart;
    restart = null;
    resolve();
  }
}

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// The PNG that --snap writes of the same screen. This and traceBlob call the program's functions
// directly, as they are called while a run is suspended: a ccall would wait for it to end.
page.snapshotPng = function () {
  const path = Module['_trajek_snapshot']();
  if (path === 0) {
    return null;
  }
  const bytes = FS.readFile(UTF8ToString(path));
  FS.unlink(UTF8ToString(path));
  return bytes;
};

// The run writes its trace to a device of this script, which hands it to trajekTrace.
const tracePath = '/dev/trajek-trace';
function makeTraceDevice() {
  const device = FS.makedev(64, 0);
  FS.registerDevice(device, {
    read: () => 0,
    write: (stream, buffer, offset, length) => {
      trajekTrace.write(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length));
      return length;
    },
  });
  FS.mkdev(tracePath, device);
}

// The CSV that --trace writes of the same run, as far as it has come and as far as it is kept;
// null for a run that keeps none.
page.traceBlob = function () {
  Module['_trajek_flush']();
  return trajekTrace.blob();
};

// Bytes of the program's memory, for measurements.
page.memoryBytes = function () {
  return HEAPU8.length;
};

function showTraceCut() {
  const { kept, cut, at } = trajekTrace.state();
  const note = document.getElementById('trace-cut');
  note.hidden = !cut;
  note.textContent = cut ? traceCutNote(kept, at) : '';
}

const fit = () => {
  fitScreen(canvas, element('stage'));
  element('stage').classList.add('fitted');
  placeLibrationNames(canvas, onPicture());
};

// A setting kept between visits; without storage it holds for this visit.
function keepSetting(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch (error) {
    // No storage.
  }
}

// The setting kept, or null: none kept, or no storage.
function keptSetting(key) {
  try {
    return localStorage.getItem(key);
  } catch (error) {
    return null;
  }
}

// The speed of the drawings: seconds of wall time per time unit of the orbit, 0 for as fast as
// it computes. Kept between visits; a link's pace holds for its visit only.
function setPace(seconds, keep) {
  const select = element('pace');
  if (![...select.options].some((option) => Number(option.value) === seconds)) {
    const option = new Option(`${seconds} s per time unit`, String(seconds));
    select.add(option);
  }
  select.value = [...select.options].find((option) => Number(option.value) === seconds).value;
  // A replay under way keeps its full speed and comes back to this one.
  if (replayPace !== null) {
    replayPace = seconds;
  } else {
    Module['_trajek_set_pace'](seconds);
  }
  if (keep) {
    keepSetting(paceKey, String(seconds));
  }
}

function storedPace() {
  const stored = keptSetting(paceKey);
  const seconds = Number(stored);
  return stored !== null && Number.isFinite(seconds) && seconds >= 0 ? seconds : 0.5;
}

// The key codes of a key script (bytes) as the headless mode reads it, or why it is refused.
function parseKeys(script) {
  // The room is made first: making it may grow the memory, and with it HEAPU8.
  const room = Module['_trajek_key_script'](script.length);
  HEAPU8.set(script, room);
  const codes = Module['_trajek_parse_keys']();
  return codes === 0 ? { error: UTF8ToString(Module['_trajek_key_script_error']()) }
                     : { keys: codesAt(codes) };
}

// The key codes the program wrote at `codes`, up to the -1 that ends them.
function codesAt(codes) {
  const keysTyped = [];
  for (let at = codes >> 2; HEAP32[at] >= 0; ++at) {
    keysTyped.push(HEAP32[at]);
  }
  return keysTyped;
}

// What the address's link types ahead, or null, having said why, when it is malformed.
function readLink() {
  const refuse = (why) => {
    say(`This link is not replayed: ${why}.`);
    return null;
  };
  const link = readFragment(location.hash.slice(1));
  if (link.error) {
    return refuse(link.error);
  }
  const parsed = parseKeys(link.script);
  return parsed.error ? refuse(parsed.error) : Object.assign(link, { keys: parsed.keys });
}

// The page's address with the keys of this run so far, the pace, the views and the trace's toggle.
page.link = function () {
  const url = new URL(location.href);
  url.hash = fragmentOf(page.session, element('pace').value, viewsText(),
                        traceKeepText(element('keep-trace').checked), runClosing);
  return url.href;
};

// A session too long for a link gets none: the page would not replay it.
async function copyLink() {
  if (page.session.length > kLinkLimit) {
    say(`No link replays this session: its keys are longer than ${kLinkLimit} bytes.`);
    return;
  }
  const link = page.link();
  try {
    await navigator.clipboard.writeText(link);
    say('The link is copied.');
  } catch (error) {
    window.prompt('The link to this session:', link);
  }
}

// The teaching views: two toggles for the next drawing, kept between visits like the speed and
// carried by links as views=zvc,libration; the panel of the drawing's figures, read whenever
// the program gives the browser its turn; and the drop of a body at rest by a click on the
// finished picture, typed as the dialogue's own keys.
const viewsKey = 'trajek-views';

const viewsText = () => viewsNamed(
    Object.fromEntries(viewNames.map((name) => [name, element(`view-${name}`).checked])));

function setViews(views, keep) {
  for (const name of viewNames) {
    element(`view-${name}`).checked = views[name];
  }
  Module['_trajek_set_views'](views.zvc ? 1 : 0, views.libration ? 1 : 0);
  if (keep) {
    keepSetting(viewsKey, viewsText());
  }
}

function storedViews() {
  const stored = keptSetting(viewsKey);
  return (stored !== null && readViews(stored)) || readViews('');
}

// The speed of the drawing before a replay, while the replay goes as fast as it computes; null
// when there is none.
let replayPace = null;

// Ends the run and types its keys again from the title at full speed, closed as it was: the same
// picture, bit for bit. The speed comes back where the replay has used its keys up. False where
// the session's keys cannot be typed again.
function replaySession() {
  const parsed = parseKeys(new TextEncoder().encode(page.session));
  if (parsed.error) {
    return false;
  }
  if (replayPace === null) {
    replayPace = Number(element('pace').value);
  }
  Module['_trajek_set_pace'](0);
  linkKeys = parsed.keys;
  keepRunClosing();
  requestBreak(performance.now());
  return true;
}

// A view toggled at a finished picture applies to it at once, by a replay with the views now set.
function replayPicture() {
  if (page.state === 'waiting' && Module['_trajek_at_picture']()) {
    replaySession();
  }
}

function endReplay() {
  if (replayPace !== null) {
    Module['_trajek_set_pace'](replayPace);
    replayPace = null;
  }
}

function setUpViews() {
  for (const name of viewNames) {
    element(`view-${name}`).addEventListener('change', (event) => {
      setViews(readViews(viewsText()), true);
      replayPicture();
      // A click leaves the keys to the program; a keyboard keeps its place.
      if (!event.target.matches(':focus-visible')) {
        event.target.blur();
      }
    });
  }
}

let panelText = '';
function showPanel() {
  const text = UTF8ToString(Module['_trajek_views_panel']());
  if (text === panelText) {
    return;
  }
  panelText = text;
  const figures = element('figures');
  const { rows: lines, note } = readPanel(text);
  const rows = lines.map(([name, value]) => {
    const row = document.createElement('div');
    const term = document.createElement('dt');
    term.textContent = name;
    const figure = document.createElement('dd');
    figure.textContent = value;
    figure.dataset.figure = name;
    row.append(term, figure);
    return row;
  });
  figures.replaceChildren(...rows);
  element('no-region').textContent = note;
}

// The gestures on the finished picture (gestures.js says which is which and why): each types the
// keys the program writes for it, so that the picture is the exact one and a link replays it.
// Over the program's screen, #marks is the page's own: the body where it is drawn and where it
// ended, and a drop's arrow with its scale. While a gesture goes on, the screen follows it by a
// transform alone, until its keys draw the picture anew.
let dropMode = false; // the next press on the picture drops a body
// A gesture's release is followed by a click (a mouse's at once, a touch's perhaps after the
// program has drawn the gesture's picture): until the next press, a click is no tap.
let gestureClick = false;
let whole = null; // the corners of the picture before its zooms and pans
let wholeSession = null; // the session as the last of them left it
let press = null; // the press on the picture under way
let wheel = null; // the wheel's turns, added up until it rests
let marks = null;
const kWheelRest = 250; // ms without a turn that end a wheel's zoom

const atPictureNow = () => page.state === 'waiting' && !page.linePrompt &&
                           Module['_trajek_at_picture']() !== 0;

// The last drawing's corners, the body's pixel, whether it is drawn now or its picture waits.
function picture() {
  const at = Module['_trajek_picture']();
  if (at === 0) {
    return null;
  }
  const v = HEAPF64.subarray(at >> 3, (at >> 3) + 8);
  return { corners: [v[0], v[1], v[2], v[3]], col: v[4], row: v[5], drawing: v[6] !== 0,
           waits: v[7] !== 0 };
}

function showPictureTools(atPicture) {
  if (!atPicture && dropMode) {
    dropMode = false;
  }
  document.body.classList.toggle('at-picture', atPicture);
  const drop = element('drop');
  element('picture-tools').hidden = !atPicture;
  drop.setAttribute('aria-pressed', String(dropMode));
  // Hidden, not disabled, where there is no way back: over the picture it would only cover it.
  element('whole').hidden = !(atPicture && whole !== null && page.session === wholeSession);
  showOrbitTools(atPicture);
  const offer = element('recommended');
  const value = page.state === 'waiting' && page.linePrompt ? recommendedValue(screenLines())
                                                             : null;
  offer.style.visibility = value === null ? 'hidden' : 'visible';
  offer.textContent = value === null ? '' : value;
  offer.setAttribute('aria-label', value === null ? 'No value recommended' : `Type ${value}`);
  offer.dataset.value = value === null ? '' : value;
}

// Types the keys the program wrote for a gesture (0: none, the gesture is off the plot or no
// window). A zoom or a pan keeps the corners of the picture it started from, the way back.
function typeGesture(codes, at, view) {
  if (codes === 0) {
    return;
  }
  if (view && (whole === null || page.session !== wholeSession)) {
    whole = picture().corners;
  }
  dropMode = false;
  codesAt(codes).forEach((code) => push(code, at));
  if (view) {
    wholeSession = page.session;
  } else {
    whole = null;
  }
}

function follow(transform, origin) {
  for (const shown of [canvas, marks.canvas]) {
    shown.style.transformOrigin = origin || '';
    shown.style.transform = transform || '';
  }
}

const viewKeys = ({ left, top, right, bottom }) =>
  Module['_trajek_view_keys'](left, top, right, bottom);

// The drop's keys from the press to a point, and its arrow on the marks.
function dropAt(start, end, box) {
  const from = screenPixel(start.x, start.y, box);
  const moved = Math.hypot(end.x - start.x, end.y - start.y) >= kTapSlop;
  const tip = moved ? screenPixel(end.x, end.y, box) : from;
  return { from, tip, codes: Module['_trajek_drop_velocity_keys'](from.col, from.row, tip.col,
                                                                   tip.row) };
}

function onPointerDown(event) {
  gestureClick = false;
  if (!atPictureNow() || (event.pointerType === 'mouse' && event.button !== 0)) {
    return;
  }
  if (press === null) {
    press = { start: new Map(), last: new Map(), moved: 0, pinched: false,
              box: canvas.getBoundingClientRect() };
  }
  const at = { x: event.clientX, y: event.clientY };
  press.start.set(event.pointerId, at);
  press.last.set(event.pointerId, at);
  press.pinched = press.pinched || press.start.size > 1;
  try {
    canvas.setPointerCapture(event.pointerId);
  } catch (error) {
    // A pointer already gone.
  }
}

// The two fingers of a pinch, at the start and now, and the zoom's centre on the screen.
function pinchOf(p) {
  const ids = [...p.start.keys()].slice(0, 2);
  const from = ids.map((id) => p.start.get(id));
  const to = ids.map((id) => p.last.get(id));
  const mid = { x: (from[0].x + from[1].x) / 2, y: (from[0].y + from[1].y) / 2 };
  return { factor: pinchFactor(from, to), mid };
}

function onPointerMove(event) {
  if (press === null || !press.last.has(event.pointerId)) {
    return;
  }
  const at = { x: event.clientX, y: event.clientY };
  const start = press.start.get(event.pointerId);
  press.last.set(event.pointerId, at);
  press.moved = Math.max(press.moved, Math.hypot(at.x - start.x, at.y - start.y));
  const box = press.box;
  const kind = gestureOf({ dropMode, moved: press.moved, pinched: press.pinched });
  if (kind === 'zoom' && press.start.size > 1) {
    const { factor, mid } = pinchOf(press);
    follow(`scale(${factor})`, `${mid.x - box.left}px ${mid.y - box.top}px`);
  } else if (kind === 'pan') {
    follow(`translate(${at.x - start.x}px, ${at.y - start.y}px)`);
  } else if (kind === 'drop') {
    const drop = dropAt(start, at, box);
    drawMarks(drop);
  }
}

function onPointerUp(event) {
  if (press === null || !press.last.has(event.pointerId)) {
    return;
  }
  onPointerMove(event);
  press.last.set(event.pointerId, { x: event.clientX, y: event.clientY });
  press.ended = (press.ended || 0) + 1;
  if (press.ended < press.start.size) {
    return;
  }
  const done = press;
  press = null;
  follow();
  drawMarks();
  if (!atPictureNow()) {
    return;
  }
  const kind = gestureOf({ dropMode, moved: done.moved, pinched: done.pinched });
  gestureClick = kind !== 'tap';
  const [id] = done.start.keys();
  const start = done.start.get(id);
  const end = done.last.get(id);
  const box = done.box;
  if (kind === 'pan') {
    typeGesture(viewKeys(panRect(((end.x - start.x) * 640) / box.width,
                                 ((end.y - start.y) * 480) / box.height)), event.timeStamp, true);
  } else if (kind === 'zoom' && done.start.size > 1) {
    const { factor, mid } = pinchOf(done);
    const centre = screenPoint(mid.x, mid.y, box);
    typeGesture(viewKeys(zoomRect(centre.col, centre.row, factor)), event.timeStamp, true);
  } else if (kind === 'drop') {
    typeGesture(dropAt(start, end, box).codes, event.timeStamp, false);
  }
  // A tap is the click that follows.
}

function onPointerCancel() {
  press = null;
  follow();
  drawMarks();
}

function onWheel(event) {
  if (!atPictureNow()) {
    return;
  }
  event.preventDefault();
  const box = canvas.getBoundingClientRect();
  if (wheel === null) {
    wheel = { factor: 1, point: null, at: null, timer: 0 };
  }
  wheel.factor *= wheelFactor(event.deltaY, event.deltaMode);
  wheel.point = screenPoint(event.clientX, event.clientY, box);
  follow(`scale(${wheel.factor})`, `${event.clientX - box.left}px ${event.clientY - box.top}px`);
  clearTimeout(wheel.timer);
  wheel.timer = setTimeout(() => {
    const turned = wheel;
    wheel = null;
    follow();
    if (atPictureNow() && turned.factor !== 1) {
      typeGesture(viewKeys(zoomRect(turned.point.col, turned.point.row, turned.factor)),
                  performance.now(), true);
    }
  }, kWheelRest);
}

// The body's marker where it is drawn or waits at the end, and a drop's arrow with its label.
function drawMarks(drop) {
  if (marks === null) {
    return;
  }
  const scale = marks.canvas.width / 640;
  marks.clearRect(0, 0, marks.canvas.width, marks.canvas.height);
  const ring = (x, y) => {
    // (No destructuring in a for-of: the build's minifier loses it.)
    for (const stroke of [{ colour: '#000', width: 5 }, { colour: '#ffff55', width: 2 }]) {
      marks.strokeStyle = stroke.colour;
      marks.lineWidth = stroke.width * scale;
      marks.beginPath();
      marks.arc(x, y, 6 * scale, 0, 2 * Math.PI);
      marks.stroke();
    }
  };
  const now = picture();
  const shown = now !== null && (now.drawing || (now.waits && page.state === 'waiting'));
  if (shown && Math.abs(now.col) < 1e4 && Math.abs(now.row) < 1e4) {
    ring((now.col + 0.5) * scale, (now.row + 0.5) * scale);
  }
  marks.canvas.dataset.body = shown ? `${now.col},${now.row}` : '';
  if (drop && drop.codes !== 0) {
    const [x0, y0] = [(drop.from.col + 0.5) * scale, (drop.from.row + 0.5) * scale];
    const [x1, y1] = [(drop.tip.col + 0.5) * scale, (drop.tip.row + 0.5) * scale];
    ring(x0, y0);
    const label = arrowLabel(dropVelocity(codesAt(drop.codes).map(scriptOf).join('')));
    const angle = Math.atan2(y1 - y0, x1 - x0);
    const head = 10 * scale;
    marks.strokeStyle = '#55ffff';
    marks.fillStyle = '#55ffff';
    marks.lineWidth = 2 * scale;
    marks.beginPath();
    marks.moveTo(x0, y0);
    marks.lineTo(x1, y1);
    marks.stroke();
    if (x1 !== x0 || y1 !== y0) {
      marks.beginPath();
      marks.moveTo(x1, y1);
      marks.lineTo(x1 - head * Math.cos(angle - 0.4), y1 - head * Math.sin(angle - 0.4));
      marks.lineTo(x1 - head * Math.cos(angle + 0.4), y1 - head * Math.sin(angle + 0.4));
      marks.fill();
    }
    marks.font = `${12 * scale}px system-ui, sans-serif`;
    marks.textAlign = x1 > marks.canvas.width / 2 ? 'right' : 'left';
    marks.lineWidth = 3 * scale;
    marks.strokeStyle = '#000';
    const ty = Math.min(Math.max(y1 - 8 * scale, 14 * scale), marks.canvas.height - 4 * scale);
    marks.strokeText(label, x1, ty);
    marks.fillText(label, x1, ty);
    element('hint').textContent = label;
  }
}

function setUpGestures() {
  marks = element('marks').getContext('2d', { willReadFrequently: true }); // as the screen's
  // The marks keep the screen's box, however the screen is fitted, and the tools sit in its
  // lower left corner above the caption's row, clear of the header's rows that a click may take.
  new MutationObserver(() => {
    for (const side of ['width', 'height', 'left', 'top']) {
      marks.canvas.style[side] = canvas.style[side];
    }
    const [left, top, height] = ['left', 'top', 'height'].map((side) =>
      parseFloat(canvas.style[side]) || 0);
    const tools = element('picture-tools');
    tools.style.left = `${left + 4}px`;
    tools.style.top = `${top + (height * 29) / 30 - 4}px`;
  }).observe(canvas, { attributes: true, attributeFilter: ['style'] });
  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('pointermove', onPointerMove);
  canvas.addEventListener('pointerup', onPointerUp);
  canvas.addEventListener('pointercancel', onPointerCancel);
  canvas.addEventListener('wheel', onWheel, { passive: false });
  // A click leaves no focus on them, so that the keys go on reaching the program.
  for (const button of document.querySelectorAll('#picture-tools button')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
  element('drop').addEventListener('click', (event) => {
    event.stopPropagation();
    dropMode = !dropMode && atPictureNow();
    showHint();
  });
  element('whole').addEventListener('click', (event) => {
    event.stopPropagation();
    if (atPictureNow() && whole !== null && page.session === wholeSession) {
      const codes = Module['_trajek_corner_keys'](...whole);
      whole = null;
      codesAt(codes).forEach((code) => push(code, event.timeStamp));
    }
  });
  const offer = element('recommended');
  offer.addEventListener('pointerdown', (event) => event.preventDefault());
  offer.addEventListener('click', (event) => {
    event.stopPropagation();
    if (offer.dataset.value !== '' && page.linePrompt) {
      typeText(offer.dataset.value, event.timeStamp);
      push(kEnter, event.timeStamp);
    }
  });
}

// The case form: filled from a built-in case with the program's own numbers, its Run types
// the dialogue's keys from the title, so that every refusal is the dialogue's own. Run during
// a run ends it first, as a break does, and types them in the next.
function fillCase(sel) {
  const form = element('case');
  const at = Module['_trajek_builtin_case'](sel) >> 3;
  caseFields.forEach((name, i) => {
    form.elements[name].value = String(HEAPF64[at + i]);
  });
}

page.caseScript = () =>
  caseScript((name) => element('case').elements[name].value);

let formRefusal = null; // the notice of the form last refused, until the form is typed

function runCase(event) {
  event.preventDefault();
  const parsed = parseKeys(new TextEncoder().encode(page.caseScript()));
  if (parsed.error) {
    formRefusal = `The form cannot be typed: ${parsed.error}.`;
    say(formRefusal);
    return;
  }
  if (element('notice').textContent === formRefusal) {
    say('');
  }
  formRefusal = null;
  const typed = parsed.keys;
  if (atTitle()) {
    typed.forEach((code) => push(code, event.timeStamp));
    return;
  }
  linkKeys = typed;
  if (page.state === 'ended') {
    startAgain();
  } else {
    requestBreak(event.timeStamp);
  }
}

function setUp() {
  canvas = element('screen');
  // The program writes the whole screen at every present and the page reads it back to save it:
  // a canvas kept in memory suits that, and keeps both canvases off WebKitGTK's accelerated path,
  // whose web process crashed now and then (SIGILL) in a paced drawing's stream of presents.
  context = canvas.getContext('2d', { willReadFrequently: true });
  image = context.createImageData(640, 480);
  element('status').textContent = '';
  setUpTouch();
  setUpGestures();
  fit();
  window.addEventListener('resize', fit);
  new ResizeObserver(fit).observe(element('stage'));
  window.addEventListener('keydown', onKey);
  window.addEventListener('paste', (event) => {
    if (!(event.target instanceof HTMLInputElement)) {
      event.preventDefault();
      typeText(event.clipboardData.getData('text'), event.timeStamp);
    }
  });
  canvas.addEventListener('click', onTap);
  // A click leaves no focus on a button, so Enter and the blank go on reaching the program;
  // Tab still reaches every control.
  for (const button of document.querySelectorAll('#bar button')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
  // A new link to this page changes only the fragment: it starts the page again, to replay it.
  window.addEventListener('hashchange', () => location.reload());
  fillCase(1);
  element('fill').addEventListener('change', () => fillCase(Number(element('fill').value)));
  element('case').addEventListener('submit', runCase);
  element('pace').addEventListener('change', () => setPace(Number(element('pace').value), true));
  setUpViews();
  element('link').addEventListener('click', (event) => {
    event.stopPropagation();
    copyLink();
  });
  document.getElementById('break').addEventListener('click', (event) => {
    event.stopPropagation();
    requestBreak(event.timeStamp);
  });
  element('pause').addEventListener('click', (event) => {
    event.stopPropagation();
    requestPause();
  });
  document.getElementById('save').addEventListener('click', (event) => {
    event.stopPropagation();
    const png = page.snapshotPng();
    if (png) {
      download(new Blob([png], { type: 'image/png' }), 'trajek.png');
    }
  });
  document.getElementById('trace').addEventListener('click', (event) => {
    event.stopPropagation();
    downloadTrace();
  });
  setUpTraceKeep();
  setUpOrbits();
  trajekTrace.onChange = showTraceCut;
  setUpFocus();
  document.addEventListener('click', () => {
    if (page.state === 'ended') {
      startAgain();
    }
  });
}

// Called by the program.

page.present = function (rgba) {
  image.data.set(rgba);
  context.putImageData(image, 0, 0);
  page.presents += 1;
  drawMarks();
  announceDrawing();
  placeLibrationNames(canvas, onPicture());
  showPause(page.state === 'running');
};

// The dialogue refuses a line by asking again, and its screen says nothing of it: the page
// says it in the hint line, which screen readers are told of. Every line read clears it.
page.lineRefused = function (line, takes) {
  setRefusal(`Not taken: ${line === '' ? 'an empty line' : `"${line}"`}. Type ${takes}.`);
  announce(refusal);
};

page.lineRead = function () {
  setRefusal('');
};

page.takePauseToggles = takePauseToggles;

// The program holds its drawing, or goes on with it: the figures and the marker stay those of
// the moment held. A break ends the pause too, which is no going on.
page.pauseChanged = function (held) {
  page.paused = held;
  showPause(page.state === 'running');
  showPanel();
  showHint();
  if (!page.breakRequested) {
    announce(held ? 'Paused.' : 'Resumed.');
  }
};

page.queued = function () {
  return keys.length;
};

page.takeKey = function () {
  if (keys.length === 0) {
    return -1;
  }
  keysTaken += 1;
  return keys.shift();
};

// A message to itself comes back as soon as the browser has handled what was waiting, with no
// minimum delay as a timer would have. A trace far ahead of the disk holds the program back.
page.yieldToBrowser = function () {
  page.turns += 1;
  showPanel();
  announceDrawing();
  showPause(page.state === 'running');
  page.suspended = 'yield';
  return new Promise((resolve) => {
    resumeAfterYield = resolve;
    yieldChannel.port2.postMessage(0);
  }).then(() => trajekTrace.caughtUp());
};

// Without a timeout (-1) this is a wait for a key, which the state shows; with one, a paced
// drawing's wait for its next point. A drawing held paused waits without one, for the end of the
// pause, a key or the break, and is at no prompt. linePrompt: the program waits for a line, not
// for any key.
page.waitInput = function (timeoutMs, linePrompt) {
  page.turns += 1;
  if (keys.length > 0 || page.breakRequested || pauseToggles > 0) {
    return Promise.resolve();
  }
  if (timeoutMs >= 0 || page.paused) {
    if (timeoutMs >= 0) {
      // A paced drawing waits here between its steps: the panel shows the step being held.
      showPanel();
    }
    page.suspended = timeoutMs >= 0 ? 'pace' : 'held';
    return new Promise((resolve) => {
      wakeProgram = resolve;
      if (timeoutMs >= 0) {
        setTimeout(() => wakeProgram === resolve && wake(), timeoutMs);
      }
    });
  }
  page.suspended = 'key';
  return new Promise((resolve) => {
    wakeProgram = resolve;
    endReplay();
    page.linePrompt = linePrompt;
    page.waits += 1;
    page.times.wait = performance.now();
    if (page.times.title === null) {
      page.times.title = page.times.wait;
    }
    setState('waiting');
    traceReplayDone();
  }).then(() => setState('running'));
};

async function runForever() {
  for (;;) {
    keys.length = 0;
    keysTaken = 0;
    page.session = '';
    page.breakRequested = false;
    page.linePrompt = false;
    page.paused = false;
    resetPause();
    refusal = '';
    announceRun();
    setState('running');
    for (const code of linkKeys) {
      keys.push(code);
      page.session += scriptOf(code);
    }
    linkKeys = [];
    startRunClosing();
    trajekTrace.start(runKeepsTrace());
    page.lastStatus = await Module.ccall('trajek_run', 'number', ['string'], [tracePath],
                                         { async: true });
    page.runs += 1;
    page.times.ended = performance.now();
    if (linkKeys.length === 0) {
      endReplay();
    }
    setState('ended');
    traceReplayDone();
    if (linkKeys.length === 0) {
      await new Promise((resolve) => { restart = resolve; });
    }
  }
}

// Once the program has started, the service worker (site/service_worker.js) keeps the page's
// files for visits without the network; a page whose program cannot start keeps none. Over
// http(s) only: a page opened from a folder has no worker. Without one, each load asks the
// server.
function keepFiles() {
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }
}

// The page says "Press any key or tap the screen" from its first paint, before its program has
// loaded: what is typed or tapped meanwhile is kept, and reaches the program once it has started.
const earlyInput = [];
const keepEarly = (event) => earlyInput.push(event);
window.addEventListener('keydown', keepEarly);
element('stage').addEventListener('click', keepEarly);

// A tap is the title's any key, where nothing else is typed ahead of it.
function typeEarlyInput(typedAhead) {
  window.removeEventListener('keydown', keepEarly);
  element('stage').removeEventListener('click', keepEarly);
  for (const event of earlyInput.splice(0)) {
    if (event.type === 'keydown') {
      onKey(event);
    } else if (!typedAhead && keys.length === 0) {
      push(kEnter, event.timeStamp);
    }
  }
}

Module['onRuntimeInitialized'] = function () {
  if (page.state === 'failed') {
    return;
  }
  keepFiles();
  makeTraceDevice();
  setUp();
  const link = readLink();
  setPace(link && link.pace !== null ? link.pace : storedPace(), false);
  setViews(link && link.views !== null ? link.views : storedViews(), false);
  setTraceKeep(link && link.trace !== null ? link.trace : storedTraceKeep(), false);
  linkKeys = link ? link.keys : [];
  setLinkClosing(link);
  const typedAhead = linkKeys.length > 0; // runForever takes them at once
  runForever();
  typeEarlyInput(typedAhead);
};

Module['onAbort'] = (what) => failed(String(what || 'it was stopped'));
// Browsers load no module for a page opened from a folder, or not in every case.
if (location.protocol === 'file:') {
  failed('opened from a folder');
}
