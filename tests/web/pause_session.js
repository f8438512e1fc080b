// A paced case-1 drawing paused and resumed, in any engine that opens a page, runs a script in it,
// takes a key and clicks (Chromium, Firefox and WebKit drive it alike): while held, the picture,
// the body's marker, the panel's figures and the page's turns stand still; the rest of the drawing
// takes the time it would have taken; the keys of the link are those typed, no pause among them,
// and the picture at the end is the native one of those keys. Every wait is bounded and says what
// did not happen.
'use strict';
const assert = require('node:assert');

// Case 1 at the page's default speed: 5.35 time units, 2.7 s. The pages open with no view on,
// whatever an earlier test left stored.
const pace = 0.5;

async function until(engine, script, what, ms = 30000) {
  for (const end = Date.now() + ms; !(await engine.run(script));
       await new Promise((resolve) => setTimeout(resolve, 10))) {
    if (Date.now() > end) {
      assert.fail(`${what} did not happen within ${ms} ms`);
    }
  }
}

const idle = `return typeof trajekPage !== 'undefined' && trajekPage.state === 'waiting' &&
                     trajekPage.queued() === 0 &&
                     trajekPage.times.wait >= (trajekPage.times.key || 0);`;
// The drawing's time t in the panel, NaN before it shows one (it shows the time held).
const timeShown = `Number((document.querySelector('[data-figure="t"]') || {}).textContent)`;

// What must stand still while the drawing is held, and what says it is held.
const heldScript = `
  const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
  let sum = 0;
  for (let i = 0; i < data.length; i += 4) {
    sum = (sum * 31 + (data[i] << 16 | data[i + 1] << 8 | data[i + 2])) >>> 0;
  }
  const button = document.getElementById('pause');
  return JSON.stringify({ canvas: sum, body: document.getElementById('marks').dataset.body,
                          t: ${timeShown}, presents: trajekPage.presents,
                          turns: trajekPage.turns, state: trajekPage.state,
                          paused: trajekPage.paused, label: button.textContent,
                          pressed: button.getAttribute('aria-pressed'),
                          hint: document.getElementById('hint').textContent,
                          said: document.getElementById('said').textContent.trim() });`;

// Waits until the drawing begun by the keys typed offers its pause, then lets it draw for `ms`.
async function drawingFor(engine, ms, what) {
  await until(engine, `return trajekPage.state === 'running' &&
                              !document.getElementById('pause').disabled;`, what, 10000);
  await new Promise((resolve) => setTimeout(resolve, ms));
}

// Holds the drawing by `hold` (a key or the button), checks that nothing moves for `heldMs`,
// and goes on by `resume`; returns the drawing's t when held and the wall time of the resume.
async function holdAndGo(engine, { hold, resume, heldMs, where }) {
  await hold();
  await until(engine, 'return trajekPage.paused === true;', `${where}: the drawing held`, 5000);
  const first = JSON.parse(await engine.run(heldScript));
  assert.ok(Number.isFinite(first.t) && first.body !== '',
            `${where}: no time or no marker while held: ${JSON.stringify(first)}`);
  assert.deepStrictEqual([first.state, first.label, first.pressed, first.said],
                         ['running', 'Resume', 'true', 'Paused.'],
                         `${where}: the page does not say the drawing is held`);
  assert.match(first.hint, /^Paused: /, `${where}: the hint while held`);
  await new Promise((resolve) => setTimeout(resolve, heldMs));
  const last = JSON.parse(await engine.run(heldScript));
  assert.deepStrictEqual(last, first, `${where}: something moved while the drawing was held ` +
                                      `${heldMs} ms (or the page spun)`);
  await resume();
  const resumed = Date.now();
  await until(engine, 'return trajekPage.paused === false;', `${where}: the drawing going on`,
              5000);
  const going = JSON.parse(await engine.run(heldScript));
  assert.deepStrictEqual([going.label, going.pressed], ['Pause', 'false'],
                         `${where}: the button after the resume`);
  return { t: first.t, resumed };
}

// The rest of the drawing after a resume at `resumed`, held at t, takes the time it would have
// taken at the pace: the clock goes on from where it stood, with no rush to catch up. (A point is
// drawn at its moment, not before; 0.15 s is the longest step case 1 takes, and some.)
async function expectRestPaced(engine, { t, resumed }, where) {
  await until(engine, idle, `${where}: the end of the drawing`);
  const rest = (Date.now() - resumed) / 1000;
  const end = Number(await engine.run(`return ${timeShown};`));
  assert.ok(rest >= (end - t) * pace - 0.15,
            `${where}: the drawing went on from t = ${t} to ${end} in ${rest} s: faster than ` +
            `its pace of ${pace} s per time unit`);
}

const linkKeys = (engine) => engine.run(
    `return new URLSearchParams(new URL(trajekPage.link()).hash.slice(1)).get('keys');`);

// By the keyboard alone: the Pause key at the title does nothing, Pause holds the drawing and
// the button (reached by Tab, pressed by Enter) goes on, the focus back on the screen; where the
// engine's driver presses chords (`chords`), Ctrl+S holds it again and goes on.
// expectScreen(keys, where) compares the canvas with the native snapshot; `clickButtons`: the
// engine's keys do not press a focused button (a script's click does what the key would do).
async function keyboardPauseSession(engine, url, { name, expectScreen, clickButtons = false,
                                                   chords = false }) {
  await engine.open('about:blank');
  await engine.open(`${url}#pace=${pace}&views=`);
  await until(engine, idle, `${name}'s title`);
  const waits = await engine.run('return trajekPage.waits;');
  await engine.press('Pause');
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.deepStrictEqual(JSON.parse(await engine.run(
      'return JSON.stringify([trajekPage.waits, trajekPage.session, trajekPage.paused]);')),
                         [waits, '', false], `${name}: Pause at the title did something`);
  const keys = 'x1\\n1D-8\\n';
  for (const key of ['x', '1', 'Enter', '1', 'D', '-', '8', 'Enter']) {
    await engine.press(key);
  }
  await drawingFor(engine, 500, `${name}'s paced case 1 drawing`);
  let held = await holdAndGo(engine, {
    hold: () => engine.press('Pause'),
    resume: async () => {
      for (let i = 0; i < 20 && (await engine.run('return document.activeElement.id;')) !==
                                'pause'; ++i) {
        await engine.press('Shift+Tab');
      }
      assert.strictEqual(await engine.run('return document.activeElement.id;'), 'pause',
                         `${name}: Shift+Tab did not reach the Pause button`);
      if (clickButtons) {
        await engine.run('document.getElementById("pause").click();');
      } else {
        await engine.press('Enter');
      }
    },
    heldMs: 1000, where: `${name}, held by Pause`,
  });
  await until(engine, 'return document.activeElement === document.getElementById("screen");',
              `${name}: the screen taking the focus back after Resume`, 5000);
  if (chords) {
    assert.ok(held.t < 3, `${name}: too little of the drawing is left to hold it again`);
    held = await holdAndGo(engine, {
      hold: () => engine.press('Control+s'), resume: () => engine.press('Control+s'),
      heldMs: 300, where: `${name}, held by Ctrl+S`,
    });
  }
  await expectRestPaced(engine, held, name);
  assert.strictEqual(await linkKeys(engine), keys, `${name}: the link's keys`);
  await expectScreen(keys, `${name}, paused and resumed by the keyboard`);
  // The link of the paused session replays the same picture.
  const link = await engine.run('return trajekPage.link();');
  await engine.open('about:blank');
  await engine.open(link);
  await until(engine, idle, `${name}'s replay of the link`);
  await expectScreen(keys, `${name}, the link of a paused session`);
}

module.exports = { pace, until, idle, timeShown, drawingFor, holdAndGo, expectRestPaced, linkKeys,
                   keyboardPauseSession };
