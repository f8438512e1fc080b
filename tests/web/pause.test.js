// The pause of a paced drawing in Debian's Chromium: by the Pause button on a phone's touch screen
// and by the keyboard alone on a laptop (pause_session.js says what each checks), each ending in
// the native picture of the keys that "Copy link" gives; and a family held while its next member
// is sought, the button offered and keeping the focus all through the family.
//   TRAJEK_SITE    the built page folder
//   TRAJEK_NATIVE  the native trajek
'use strict';
const assert = require('node:assert');
const { describe, it } = require('node:test');
const d = require('./page_driver');
const p = require('./pause_session');

const { site, native } = d.environment();
const fixture = d.servedWithBrowser(site);

// A Chromium page as pause_session.js drives an engine.
const engineOf = (page) => ({
  open: (url) => d.bounded(page.goto(url), 20000, `Chromium loading ${url}`),
  run: (script) => d.bounded(page.evaluate(new Function(script)), 20000,
                             'Chromium running a script'),
  press: (key) => d.bounded(key.length === 1 ? page.keyboard.type(key) : page.keyboard.press(key),
                            20000, `Chromium taking the key ${key}`),
});

const expectScreen = (page) => async (keys, where) =>
  d.expectNativeCanvas(await d.readCanvas(page), native, keys, where);

// The page's point of the screen's pixel (col, row), its centre, once two frames have fitted it.
async function pointOf(page, col, row) {
  await d.bounded(page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve)))), 5000, 'two frames');
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + ((col + 0.5) * box.width) / 640,
           y: box.y + ((row + 0.5) * box.height) / 480 };
}

describe('the pause by touch on a phone', () => {
  it('holds a paced drawing by the Pause button and goes on by Resume, to the native picture ' +
     'of the link\'s keys', async () => {
    const phone = await d.launchBrowser({ width: 390, height: 844, ratio: 3, touch: true });
    try {
      const { page, errors } = await d.openPage(phone.context,
                                                `${fixture.server.url}#pace=${p.pace}&views=`);
      const engine = engineOf(page);
      assert.ok(await page.isDisabled('#pause'), 'a pause offered at the title');
      await page.tap('#screen');
      await d.waitIdle(page, 'the menu after a tap on the title', errors);
      const entry = await pointOf(page, 300, 40 + 7 * 16 + 8);
      await page.touchscreen.tap(entry.x, entry.y);
      await d.waitIdle(page, 'the tolerance\'s prompt after a tap on case 1', errors);
      await page.tap('#recommended');
      await p.drawingFor(engine, 500, 'the paced case 1 drawing');
      const box = await page.locator('#pause').boundingBox();
      assert.ok(box.width >= 44 && box.height >= 44, `the button is ${box.width} x ${box.height}`);
      const held = await p.holdAndGo(engine, {
        hold: () => d.bounded(page.tap('#pause'), 5000, 'a tap on Pause'),
        resume: () => d.bounded(page.tap('#pause'), 5000, 'a tap on Resume'),
        heldMs: 1500, where: 'held by a tap',
      });
      const after = await page.locator('#pause').boundingBox();
      assert.deepStrictEqual(after, box, 'the button moved or changed its size as it said Resume');
      await p.until(engine, 'return document.activeElement === document.getElementById("screen");',
                    'the screen taking the focus back after Resume', 5000);
      await p.expectRestPaced(engine, held, 'by touch');
      assert.ok(await page.isDisabled('#pause'), 'a pause offered on the finished picture');
      const keys = await p.linkKeys(engine);
      assert.strictEqual(keys, '\\n1\\n1D-8\\n', 'the link\'s keys');
      await expectScreen(page)(keys, 'paused and resumed by touch');
      assert.deepStrictEqual(errors, []);
    } finally {
      await phone.close();
    }
  });
});

describe('the pause by the keyboard alone', () => {
  it('holds a paced drawing by Pause and by Ctrl+S and goes on, to the native picture of the ' +
     'link\'s keys, which replays the same', async () => {
    const page = fixture.browser.context.pages()[0] || (await fixture.browser.context.newPage());
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await p.keyboardPauseSession(engineOf(page), fixture.server.url, {
      name: 'Chromium', expectScreen: expectScreen(page), chords: true,
    });
    assert.deepStrictEqual(errors, []);
  });
});

describe('a held drawing', () => {
  it('keeps the keys typed for their prompts without waking for good, and ends at once on the ' +
     'break', async () => {
    const page = fixture.browser.context.pages()[0] || (await fixture.browser.context.newPage());
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const engine = engineOf(page);
    await engine.open('about:blank');
    const { page: opened } = await d.openPage(fixture.browser.context,
                                              `${fixture.server.url}#pace=${p.pace}&views=`);
    assert.strictEqual(opened, page);
    await d.typeKeys(page, 'x1\\n1D-8\\n');
    await p.drawingFor(engine, 300, 'the paced case 1 drawing');
    await page.keyboard.press('Pause');
    await p.until(engine, 'return trajekPage.paused === true;', 'the drawing held', 5000);
    const turns = await page.evaluate(() => trajekPage.turns);
    await page.keyboard.type('Y');
    await new Promise((resolve) => setTimeout(resolve, 300));
    const typed = await page.evaluate(() => [trajekPage.state, trajekPage.paused,
                                             trajekPage.queued(), trajekPage.turns]);
    // The key wakes the program once: it takes the key and waits again, still held.
    assert.deepStrictEqual(typed.slice(0, 3), ['running', true, 0], 'a key typed while held');
    assert.ok(typed[3] - turns <= 2, `a key while held took ${typed[3] - turns} turns`);
    await page.click('#break');
    await p.until(engine, 'return trajekPage.state === "ended" && trajekPage.paused === false;',
                  'the end of the program on Break while held', 5000);
    assert.notStrictEqual((await page.textContent('#said')).trim(), 'Resumed.',
                          'a break said the drawing went on');
    assert.ok(await page.isDisabled('#pause'), 'a pause offered after the end');
    assert.strictEqual(await p.linkKeys(engine), 'x1\\n1D-8\\nY\\c', 'the session\'s keys');
    assert.deepStrictEqual(errors, []);
  });
});

// Watches the family from the first frame of its first drawing (its body marked) that offers the
// pause, the focus put on the button there: each frame's button and focus, while the program runs,
// and the frame at which the button was pressed. The program's turns (yields)
// that follow one with no new picture between them are those of a member being sought.
const watchFamily = `
  const button = document.getElementById('pause');
  window.family = { frames: [], blankYields: 0 };
  const yieldToBrowser = trajekPage.yieldToBrowser;
  const present = trajekPage.present;
  let presented = false;
  trajekPage.present = function (...args) {
    presented = true;
    return present.apply(this, args);
  };
  trajekPage.yieldToBrowser = function (...args) {
    window.family.blankYields = presented ? 0 : window.family.blankYields + 1;
    presented = false;
    return yieldToBrowser.apply(this, args);
  };
  const frame = () => {
    const frames = window.family.frames;
    const drawing = (document.getElementById('marks').dataset.body || '') !== '';
    if (trajekPage.state === 'running' && (frames.length > 0 || (drawing && !button.disabled))) {
      if (frames.length === 0) {
        button.focus();
      }
      frames.push({ disabled: button.disabled, focused: document.activeElement === button });
    } else if (frames.length > 0) {
      return;
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);`;

// Presses the button at the first frame of a member being sought after one drawn.
const pressWhileSought = `
  const button = document.getElementById('pause');
  let drawn = false;
  return new Promise((resolve) => {
    const frame = () => {
      if (trajekPage.state !== 'running') {
        resolve(false);
      } else if (drawn && window.family.frames.length > 0 && window.family.blankYields >= 2) {
        window.family.pressedAt = window.family.frames.length;
        button.click();
        resolve(true);
      } else {
        drawn = drawn || (window.family.frames.length > 0 && window.family.blankYields === 0);
        requestAnimationFrame(frame);
      }
    };
    requestAnimationFrame(frame);
  });`;

// What must stand still while held.
const stillScript = `
  const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
  let sum = 0;
  for (let i = 0; i < data.length; i += 4) {
    sum = (sum * 31 + (data[i] << 16 | data[i + 1] << 8 | data[i + 2])) >>> 0;
  }
  const button = document.getElementById('pause');
  return JSON.stringify({ canvas: sum, presents: trajekPage.presents, turns: trajekPage.turns,
                          state: trajekPage.state, paused: trajekPage.paused,
                          label: button.textContent, disabled: button.disabled,
                          focused: document.activeElement === button });`;

describe('a family held between its members', () => {
  it('offers the pause all through the family, the focus left on it, holds still while the next ' +
     'member is sought, and ends as --family=20 draws it', async () => {
    const page = fixture.browser.context.pages()[0] || (await fixture.browser.context.newPage());
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const engine = engineOf(page);
    await engine.open('about:blank');
    const keys = 'x1\\n1D-8\\n';
    await engine.open(`${fixture.server.url}#keys=${encodeURIComponent(keys)}&family=20&pace=0` +
                      '&views=');
    await p.until(engine, "return typeof trajekPage !== 'undefined';", 'the page\'s script', 20000);
    await engine.run(watchFamily);
    assert.ok(await d.bounded(page.evaluate(new Function(pressWhileSought)), 60000,
                              'a member sought after one drawn'),
              'the family ended before a member was sought');
    await p.until(engine, 'return trajekPage.paused === true;', 'the family held', 5000);
    const held = JSON.parse(await engine.run(stillScript));
    assert.deepStrictEqual([held.state, held.label, held.disabled],
                           ['running', 'Resume', false], `held: ${JSON.stringify(held)}`);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.deepStrictEqual(JSON.parse(await engine.run(stillScript)), held,
                           'something moved while the family was held 1500 ms (or the page spun)');
    await d.bounded(page.click('#pause'), 5000, 'a click on Resume');
    await d.waitIdle(page, 'the end of the family', errors, 120000);
    // The button itself gives the focus to the screen when pressed; until then it keeps it.
    const { frames, pressedAt } = await page.evaluate(() => window.family);
    const disabled = frames.filter((f) => f.disabled).length;
    const unfocused = frames.slice(0, pressedAt).filter((f) => !f.focused).length;
    assert.deepStrictEqual([disabled, unfocused], [0, 0],
                           `of ${frames.length} frames of the family, the button was disabled in ` +
                           `${disabled}, and of the ${pressedAt} before it was pressed, had lost ` +
                           `the focus in ${unfocused}`);
    await d.expectNativeCanvas(await d.readCanvas(page), native, keys,
                               'the family held between members and resumed', ['--family=20']);
    assert.deepStrictEqual(errors, []);
  });
});
