// A keyboard-only session on a laptop, in any engine that opens a page, runs a script in it and
// takes a key (Chromium, Firefox and WebKit drive it alike): every control is reached by Tab and
// used along the way, the keys always find the screen again, and the picture at the end is the
// native one of the keys that "Copy link" gives. Every wait is bounded and says what did not
// happen.
'use strict';
const assert = require('node:assert');

const focused = `const e = document.activeElement;
  return e ? (e.id || e.name || e.getAttribute('href') || e.tagName) : null;`;
const idleTest = `typeof trajekPage !== 'undefined' && trajekPage.state === 'waiting' &&
                  trajekPage.queued() === 0 && trajekPage.times.wait >= (trajekPage.times.key || 0)`;
const idle = `return ${idleTest};`;
// The clipboard of a headless browser takes nothing without a person's grant: the link is kept
// where the test reads it.
const keepCopies = `const writeText = async (text) => { window.copiedLink = text; };
  if (navigator.clipboard) {
    Object.defineProperty(navigator.clipboard, 'writeText', { value: writeText });
  } else {
    Object.defineProperty(navigator, 'clipboard', { value: { writeText } });
  }`;

// Every control of the page, by what `focused` names it.
const controls = ['skip', 'break', 'save', 'keep-trace', 'trace', 'link', 'pace', 'view-zvc', 'view-libration',
                  'screen', 'fill', 'x', 'y', 'xdot', 'ydot', 'mu', 'xll', 'yll', 'xur', 'yur',
                  'ti', 'tf', 'h', 'tol', 'run', 'README.md', 'LICENSE', 'font_vga16_LICENSE.txt'];

async function until(engine, script, what, ms = 30000) {
  for (const end = Date.now() + ms; !(await engine.run(script));
       await new Promise((resolve) => setTimeout(resolve, 20))) {
    if (Date.now() > end) {
      assert.fail(`${what} did not happen within ${ms} ms`);
    }
  }
}

const onScreen = (engine, what) =>
  until(engine, 'return document.activeElement === document.getElementById("screen");',
        `the screen taking the focus back ${what}`, 5000);

// Tab (or Shift+Tab, for a control before the screen) until `id` has the focus.
async function tabTo(engine, id) {
  const before = await engine.run(`const s = document.getElementById('screen');
    const c = document.getElementById(${JSON.stringify(id)});
    return !!(c.compareDocumentPosition(s) & Node.DOCUMENT_POSITION_FOLLOWING);`);
  for (let i = 0; i < 2 * controls.length; ++i) {
    if ((await engine.run(focused)) === id) {
      return;
    }
    await engine.press(before ? 'Shift+Tab' : 'Tab');
  }
  assert.fail(`Tab did not reach #${id}`);
}

// Works the focused control by its key; an engine whose driver's keys do not work controls
// (Firefox through WebDriver BiDi: its Space and Enter reach a button but do not press it) clicks
// it by a script instead, which is what the key would do.
async function use(engine, id, key) {
  await tabTo(engine, id);
  if (engine.keysWorkControls === false) {
    await engine.run(`document.getElementById(${JSON.stringify(id)}).click();`);
  } else {
    await engine.press(key);
  }
}

const screenText = (engine) => engine.run('return document.getElementById("grid").textContent;');
// The screen's label names a finished or a running picture.
const pictureTest = `/^The orbit/.test(document.getElementById('screen').getAttribute('aria-label'))`;
const atPicture = `return ${pictureTest};`;

// downloads: whether the engine saves files without asking (Save screen and Download trace).
// expectScreen(keys, where, options) compares the canvas with the native snapshot.
async function keyboardSession(engine, url, { downloads, expectScreen, name }) {
  await engine.open('about:blank');
  await engine.open(`${url}#pace=0`);
  await until(engine, idle, `${name}'s title`);
  await engine.run(keepCopies);
  assert.strictEqual(await engine.run(focused), 'screen', `${name}: the screen has no focus`);
  await engine.press('x');
  await until(engine, idle, `${name}'s menu`);

  // Tab reaches every control, and Esc brings the keys back from any.
  // (Forward to the last, back to the first: past either end the browser's own bar has the keys.)
  const seen = new Set(['screen']);
  for (const [key, last] of [['Tab', controls[controls.length - 1]], ['Shift+Tab', controls[0]]]) {
    for (let i = 0; i < controls.length && !seen.has(last); ++i) {
      await engine.press(key);
      seen.add(await engine.run(focused));
    }
    await engine.press('Escape');
    await onScreen(engine, `${name}: after Esc`);
  }
  assert.deepStrictEqual(controls.filter((control) => !seen.has(control)), [],
                         `${name}: Tab did not reach these controls`);

  // A view switched on by the keyboard hands the keys back.
  await use(engine, 'view-libration', ' ');
  await onScreen(engine, `${name}: after the view was switched on`);
  assert.strictEqual(await engine.run('return document.getElementById("view-libration").checked;'),
                     true, `${name}: the view is off`);

  // An answer typed on the speed's list goes to the program, not to the list.
  await tabTo(engine, 'pace');
  await engine.press('1');
  await engine.press('Enter');
  await until(engine, idle, `${name}'s tolerance prompt`);
  assert.match(await screenText(engine), /convergence tolerance/, `${name}: the menu took no 1`);
  assert.strictEqual(await engine.run('return document.getElementById("pace").value;'), '0',
                     `${name}: the speed changed`);

  // And an answer typed with Break focused does not end the program.
  await tabTo(engine, 'break');
  for (const key of [...'1D-8', 'Enter']) {
    await engine.press(key);
  }
  await until(engine, idle, `${name}'s finished case 1`);
  assert.ok(await engine.run(atPicture), `${name}: no picture after the tolerance`);

  if (downloads) {
    for (const id of ['save', 'trace']) {
      await use(engine, id, 'Enter');
      await onScreen(engine, `${name}: after #${id}`);
    }
  }

  // The case form's Run, at the closing question: the form's case 1, typed as case 4.
  await engine.press('Enter');
  await until(engine, idle, `${name}'s closing question`);
  // Download trace draws the run again when the trace is not kept: Run's is the next run.
  const runs = await engine.run('return trajekPage.runs;');
  await use(engine, 'run', 'Enter');
  await onScreen(engine, `${name}: after Run`);
  await until(engine, `return ${pictureTest} && trajekPage.runs === ${runs} + 1 && ${idleTest};`,
              `${name}'s picture of the form`, 60000);

  await use(engine, 'link', 'Enter');
  await onScreen(engine, `${name}: after Copy link`);
  await until(engine, 'return typeof window.copiedLink === "string";', `${name}: a copied link`);
  const copied = new URL(await engine.run('return window.copiedLink;'));
  const fragment = new URLSearchParams(copied.hash.slice(1));
  assert.strictEqual(fragment.get('views'), 'libration', `${name}: the link's views`);
  await expectScreen(fragment.get('keys'), `${name}, at the end of a keyboard session`,
                     ['--libration']);

  // Break by the keyboard ends the program, and the keys stay with the screen.
  await use(engine, 'break', 'Enter');
  await until(engine, 'return trajekPage.state === "ended";', `${name}: the end after Break`);
  await onScreen(engine, `${name}: after Break`);
}

module.exports = { keyboardSession };
