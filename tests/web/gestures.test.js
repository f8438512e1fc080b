// The page's gestures in Debian's Chromium, by mouse on a laptop and by touch alone on a phone:
// each ends in a picture pixel-equal to the native snapshot of the keys that "Copy link" gives,
// which the native program is run on here.
//   TRAJEK_SITE    the built page folder
//   TRAJEK_NATIVE  the native trajek
'use strict';
const assert = require('node:assert');
const { describe, it } = require('node:test');
const d = require('./page_driver');
const { builtinCases } = require('./sessions');

const { site, native } = d.environment();
const fixture = d.servedWithBrowser(site);

// The key script of the page's link.
const linkKeys = async (page) =>
  new URLSearchParams(new URL(await page.evaluate(() => trajekPage.link())).hash.slice(1))
      .get('keys');

// After two frames the page has fitted the screen to what the last change left it (a hint of
// another length moves it).
const settled = (page) => d.bounded(page.evaluate(() => new Promise((resolve) =>
  requestAnimationFrame(() => requestAnimationFrame(resolve)))), 5000, 'two frames');

// The page's point of the screen's pixel (col, row), its centre, once the screen is in place.
async function pointOf(page, col, row) {
  await settled(page);
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + ((col + 0.5) * box.width) / 640, y: box.y + ((row + 0.5) * box.height) / 480 };
}

// The picture now is the native one of the link's keys; the keys typed since `before` are the
// gesture's, a case 4 from the finished picture.
async function expectLinkPicture(page, before, where) {
  const keys = await linkKeys(page);
  assert.ok(keys.startsWith(`${before}\\nY\\nx4\\n`), `${where}: the keys typed were ${keys}`);
  await d.expectNativeCanvas(await d.readCanvas(page), native, keys, where);
  return keys;
}

// Waits until keys are typed after `before`, as a wheel's zoom types them once it rests.
async function typedSince(page, before, what) {
  await d.bounded(page.waitForFunction((b) => trajekPage.session !== b, before,
                                       { polling: 10 }), 5000, what);
}

// The corners (XLL,YLL and XUR,YUR) that a gesture's keys typed after `before`.
const cornersTyped = (keys, before) => keys.slice(before.length).split('\\n').slice(9, 11);

describe('the gestures by mouse', () => {
  it('zooms with the wheel, pans by a drag, goes back to the whole picture, and drops a body ' +
     'with a velocity, each as the native run of the link\'s keys', async () => {
    const page = fixture.browser.context.pages()[0] || (await fixture.browser.context.newPage());
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await d.bounded(page.goto(`${fixture.server.url}#pace=0`), 20000, 'loading the page');
    await d.waitIdle(page, 'the title', errors);
    assert.ok(!(await page.isVisible('#drop')), 'a drop offered at the title');
    const first = builtinCases[0].keys;
    await d.typeKeys(page, first);
    await d.waitIdle(page, 'the finished case 1', errors);
    assert.match(await page.textContent('#hint'), /Click or press any key to go on\. Drag/);
    assert.ok(await page.isHidden('#whole'), 'a way back before any zoom');
    assert.ok(await page.isVisible('#drop'), 'no drop at the picture');
    assert.notStrictEqual(await page.getAttribute('#marks', 'data-body'), '',
                          'no marker at the end of the drawing');

    // The wheel, two notches up about a point right of the centre.
    const at = await pointOf(page, 480, 200);
    await page.mouse.move(at.x, at.y);
    await page.mouse.wheel(0, -100);
    await page.mouse.wheel(0, -100);
    await typedSince(page, first, 'the wheel\'s keys');
    await d.waitIdle(page, 'the zoomed picture', errors);
    const zoomed = await expectLinkPicture(page, first, 'the wheel\'s zoom');
    const [lowerLeft, upperRight] = cornersTyped(zoomed, first);

    // A drag of 100 pixels to the right and 50 up.
    const from = await pointOf(page, 300, 300);
    const to = await pointOf(page, 400, 250);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 4 });
    await page.mouse.move(to.x, to.y, { steps: 4 });
    await page.mouse.up();
    await d.waitIdle(page, 'the panned picture', errors);
    const panned = await expectLinkPicture(page, zoomed, 'the drag\'s pan');
    assert.notDeepStrictEqual(cornersTyped(panned, zoomed), [lowerLeft, upperRight]);

    // The way back: case 1's own corners.
    assert.ok(await page.isVisible('#whole'), 'no way back after the zooms');
    await page.click('#whole');
    await d.waitIdle(page, 'the whole picture again', errors);
    const back = await expectLinkPicture(page, panned, 'the whole picture');
    const width = (keys, before) => {
      const [ll, ur] = cornersTyped(keys, before);
      return Number(ur.split(',')[0]) - Number(ll.split(',')[0]);
    };
    // Two notches of 1.25 each.
    assert.ok(Math.abs(width(zoomed, first) * 1.25 ** 2 / width(back, panned) - 1) < 0.005,
              `the zoom's corners ${lowerLeft} ${upperRight}, the whole ${cornersTyped(back, panned)}`);

    // A drop: the mode, then a press and a drag for the velocity.
    await page.click('#drop');
    assert.strictEqual(await page.getAttribute('#drop', 'aria-pressed'), 'true');
    assert.match(await page.textContent('#hint'), /drag to give it a velocity/);
    const start = await pointOf(page, 420, 240);
    const tip = await pointOf(page, 420, 180);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(tip.x, tip.y, { steps: 5 });
    assert.match(await page.textContent('#hint'), /^velocity 0, .* 1 time unit\)$/);
    await page.mouse.up();
    await d.waitIdle(page, 'the dropped body\'s picture', errors);
    const dropped = await expectLinkPicture(page, back, 'the drop with a velocity');
    const fields = dropped.slice(back.length).split('\\n');
    assert.strictEqual(fields[6], '0', `no sideways speed: ${fields}`);
    assert.ok(Number(fields[7]) > 0, `no upward speed: ${fields}`);
    assert.strictEqual(await page.getAttribute('#drop', 'aria-pressed'), 'false');

    // A click goes on, and the link of it all replays the same picture.
    const { page: replay, errors: replayErrors } = await d.openPage(
        fixture.browser.context.pages()[0].context(),
        `${fixture.server.url}#keys=${encodeURIComponent(dropped)}&pace=0`);
    await d.waitIdle(replay, 'the replayed drop', replayErrors);
    await d.expectNativeCanvas(await d.readCanvas(replay), native, dropped, 'the replay');
    await replay.click('#screen', { position: { x: 200, y: 200 } });
    await d.waitIdle(replay, 'the question after a click on the picture', replayErrors);
    assert.strictEqual(await linkKeys(replay), `${dropped}\\n`, 'a click on the picture is Enter');
    assert.deepStrictEqual([...errors, ...replayErrors], []);
  });
});

describe('the body\'s marker', () => {
  it('follows the body while it is drawn and stays where it ended, off the program\'s screen',
     async () => {
       const page = fixture.browser.context.pages()[0] || (await fixture.browser.context.newPage());
       const errors = [];
       page.on('pageerror', (error) => errors.push(error.message));
       await d.bounded(page.goto(`${fixture.server.url}#pace=0.5`), 20000, 'loading the page');
       await d.waitIdle(page, 'the title', errors);
       const keys = builtinCases[0].keys;
       await d.typeKeys(page, keys);
       // The drawing takes 2.7 s at this pace: the marker is read at four of its moments.
       await d.waitState(page, 'running', 'the paced drawing', 5000);
       const seen = new Set();
       for (let i = 0; i < 4; ++i) {
         await new Promise((resolve) => setTimeout(resolve, 300));
         seen.add(await page.getAttribute('#marks', 'data-body'));
       }
       seen.delete('');
       assert.ok(seen.size >= 3, `the marker stood still while drawn: ${[...seen]}`);
       await d.waitIdle(page, 'the end of the paced drawing', errors);
       const [col, row] = (await page.getAttribute('#marks', 'data-body')).split(',').map(Number);
       // The pixel the program plots the end at, and the program's screen untouched by the ring.
       assert.ok(Number.isInteger(col) && Number.isInteger(row), `the end ${col},${row}`);
       await d.expectNativeCanvas(await d.readCanvas(page), native, keys, 'under the marker');
       await page.keyboard.press('Enter');
       await d.waitIdle(page, 'the question', errors);
       assert.strictEqual(await page.getAttribute('#marks', 'data-body'), '',
                          'the marker stayed on the question\'s screen');
       assert.deepStrictEqual(errors, []);
     });
});

// Fingers moved from their points to others through the browser's protocol, as a phone gives
// its touches, in five steps.
async function drag(page, [from, to]) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => d.bounded(cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(({ x, y }, id) => ({ x, y, id })),
  }), 5000, `the touch event ${type}`);
  try {
    await touch('touchStart', from);
    for (let step = 1; step <= 5; ++step) {
      await touch('touchMove', from.map((p, i) => ({
        x: p.x + ((to[i].x - p.x) * step) / 5, y: p.y + ((to[i].y - p.y) * step) / 5 })));
    }
    await touch('touchEnd', []);
  } finally {
    await cdp.detach();
  }
}

describe('the gestures by touch alone on a phone', () => {
  it('types a case 4 by taps, drops a body with a velocity and zooms by a pinch', async () => {
    const phone = await d.launchBrowser({ width: 390, height: 844, ratio: 3, touch: true });
    try {
      const { page, errors } = await d.openPage(phone.context, `${fixture.server.url}#pace=0`);
      await page.tap('#screen');
      await d.waitIdle(page, 'the menu after a tap on the title', errors);
      // A tap on the menu's fourth entry, 13 rows down a text screen shown 40 pixels down.
      const entry = await pointOf(page, 300, 40 + 13 * 16 + 8);
      await page.touchscreen.tap(entry.x, entry.y);
      await d.waitIdle(page, 'the tolerance\'s prompt', errors);
      assert.strictEqual(await page.textContent('#recommended'), '1D-8');
      await page.tap('#recommended');
      await d.waitIdle(page, 'the first value\'s prompt', errors);
      for (const value of ['.5', '.5', '0', '0', '.012155092', '-1.5,-1.5', '1.5,1.5', '0',
                           '5']) {
        for (const ch of value) {
          await page.tap(`#keys button[data-key="${ch}"]`);
        }
        await page.tap('#keys button[data-key="Enter"]');
        await d.waitIdle(page, `the prompt after ${value}`, errors);
      }
      assert.strictEqual(await page.textContent('#recommended'), '.01');
      await page.tap('#recommended');
      await d.waitIdle(page, 'the finished case 4', errors);
      const typed = await linkKeys(page);
      assert.strictEqual(typed, '\\n4\\n1D-8\\n.5\\n.5\\n0\\n0\\n.012155092\\n-1.5,-1.5\\n' +
                                '1.5,1.5\\n0\\n5\\n.01\\n');
      await d.expectNativeCanvas(await d.readCanvas(page), native, typed, 'the case 4 by taps');
      assert.match(await page.textContent('#hint'), /^Tap to go on\. Drag .* pinch to zoom/);

      // A drop with a velocity: the mode, a finger down where the body starts, a drag.
      await page.tap('#drop');
      await drag(page, [[await pointOf(page, 200, 240)], [await pointOf(page, 260, 240)]]);
      await d.waitIdle(page, 'the dropped body\'s picture', errors);
      const dropped = await expectLinkPicture(page, typed, 'the drop by touch');
      const fields = dropped.slice(typed.length).split('\\n');
      assert.ok(Number(fields[6]) > 0 && fields[7] === '0', `the velocity typed: ${fields}`);

      // A pinch: two fingers apart, twice as far, about the picture's centre.
      const centre = [320, 240];
      const apart = async (half) => [await pointOf(page, centre[0] - half, centre[1]),
                                     await pointOf(page, centre[0] + half, centre[1])];
      await drag(page, [await apart(40), await apart(80)]);
      await d.waitIdle(page, 'the pinched picture', errors);
      const pinched = await expectLinkPicture(page, dropped, 'the pinch');
      const [lowerLeft, upperRight] = cornersTyped(pinched, dropped);
      const width = Number(upperRight.split(',')[0]) - Number(lowerLeft.split(',')[0]);
      assert.ok(Math.abs(width - 1.5) < 0.02, `the pinch's corners ${lowerLeft} ${upperRight}`);

      // A tap on the finished picture goes on, and a tap on the question's y answers it.
      await page.tap('#screen');
      await d.waitIdle(page, 'the question after a tap on the picture', errors);
      // The screen's text rows: 25 of a text screen, shown 40 pixels down, or a picture's 30.
      const lines = (await page.evaluate(() => document.getElementById('grid').textContent))
          .replace(/\n$/, '').split('\n');
      const row = lines.findIndex((line) => line.includes('y = yes'));
      assert.ok(row >= 0, `no question of yes or no on the screen: ${lines.join('|')}`);
      const onYes = await pointOf(page, 8 * lines[row].indexOf('y = yes') + 4,
                                  (lines.length === 25 ? 40 : 0) + 16 * row + 8);
      await page.touchscreen.tap(onYes.x, onYes.y);
      await d.waitIdle(page, 'the menu after a tap on yes', errors);
      assert.strictEqual(await linkKeys(page), `${pinched}\\ny\\n`);
      assert.deepStrictEqual(errors, []);
    } finally {
      await phone.close();
    }
  });
});
