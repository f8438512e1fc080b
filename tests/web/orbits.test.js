// "Close this orbit" and "Family" on the page, in Debian's Chromium: case 1 closed by the keyboard
// (Tab to the button, Enter) and its family by touch on a phone, each picture pixel-equal to the
// native headless snapshot of the run's keys with --close or --family=20, its figures in the
// panel and said in the status line, and its link replaying it; a start that is not symmetric
// offers neither button; a case 4 closes from its own values. Prints what the family takes on
// the page and its longest task, for docs/periodic-orbits.md.
//   TRAJEK_SITE    the built page folder
//   TRAJEK_NATIVE  the native trajek
'use strict';
const assert = require('node:assert');
const { describe, it } = require('node:test');
const d = require('./page_driver');
const { builtinCases } = require('./sessions');

const { site, native } = d.environment();
const fixture = d.servedWithBrowser(site);

const linkOf = (page) => d.bounded(page.evaluate(() => trajekPage.link()), 5000, 'the link');
const fragment = (link) => new URLSearchParams(new URL(link).hash.slice(1));

// Waits until the run a button started has ended the one before it and waits at its finished
// picture.
async function closedRunShown(page, runsBefore, what, errors, ms = 60000) {
  await d.bounded(page.waitForFunction((runs) => trajekPage.runs > runs, runsBefore,
                                       { polling: 10 }), 10000, `${what}: the run before ending`);
  await atPicture(page, what, errors, ms);
}

async function atPicture(page, what, errors, ms = 60000) {
  await d.waitIdle(page, what, errors, ms);
  assert.ok(await page.evaluate(() => document.body.classList.contains('at-picture')),
            `${what}: not at a finished picture`);
}

// The panel's figures, by name.
const figures = (page) => page.evaluate(() => Object.fromEntries(
  [...document.querySelectorAll('#figures dd')].map((dd) => [dd.dataset.figure, dd.textContent])));

// Presses Tab until the element has the focus; fails after as many presses as the page has
// controls.
async function tabTo(page, id) {
  for (let i = 0; i < 60; ++i) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((want) => document.activeElement?.id === want, id)) {
      return;
    }
  }
  assert.fail(`Tab never reached #${id}`);
}

async function expectReplayed(context, link, keys, options, what) {
  const replay = await context.newPage();
  const errors = [];
  replay.on('pageerror', (error) => errors.push(error.message));
  try {
    await d.bounded(replay.goto(link), 20000, `${what}: loading the link`);
    await atPicture(replay, `${what}: the replayed picture`, errors);
    await d.expectNativeCanvas(await d.readCanvas(replay), native, keys, `${what} replayed`,
                               options);
    assert.strictEqual(await linkOf(replay), link, `${what}: the replay's own link`);
  } finally {
    await replay.close();
  }
}

describe('closing an orbit on the page', () => {
  it('closes case 1 by the keyboard, as --close draws it, and its link replays it, and draws it ' +
     'again closed when a view is toggled', async () => {
    const { page, errors } = await d.openPage(fixture.browser.context,
                                              `${fixture.server.url}#pace=0&views=`);
    await d.typeKeys(page, builtinCases[0].keys);
    await atPicture(page, 'case 1', errors);
    assert.ok(await page.isVisible('#close-orbit'), 'no "Close this orbit" on case 1');
    assert.ok(await page.isVisible('#family'), 'no "Family" on case 1');
    const runs = await page.evaluate(() => trajekPage.runs);
    await tabTo(page, 'close-orbit');
    await page.keyboard.press('Enter');
    await closedRunShown(page, runs, 'case 1 closed', errors);
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'screen',
                       'the focus was not given back to the screen');
    const link = await linkOf(page);
    const keys = fragment(link).get('keys');
    assert.strictEqual(keys, 'x1\\n1E-08\\n');
    assert.strictEqual(fragment(link).get('close'), '2');
    assert.strictEqual(fragment(link).get('family'), null);
    await d.expectNativeCanvas(await d.readCanvas(page), native, keys, 'case 1 closed',
                               ['--close']);
    // A closed picture offers no second closing.
    assert.ok(!(await page.isVisible('#close-orbit')), '"Close this orbit" on a closed picture');
    const shown = await figures(page);
    assert.strictEqual(shown.closed, 'converged');
    assert.strictEqual(Number(shown.T).toFixed(9), '5.349501911');
    assert.strictEqual(Number(shown.nu).toFixed(2), '29.18');
    assert.ok(shown.C !== undefined, `no C in the panel: ${JSON.stringify(shown)}`);
    const said = await page.textContent('#said');
    assert.match(said, /^Drawn: .*closed = converged, T = 5\.3495019108\d*, C = .*, nu = 29\.18/);
    await expectReplayed(fixture.browser.context, link, keys, ['--close'], 'case 1 closed');
    // A view toggled on the closed picture draws it again, closed as it was.
    const before = await page.evaluate(() => trajekPage.runs);
    await page.check('#view-zvc');
    await closedRunShown(page, before, 'case 1 closed, with the forbidden region', errors);
    assert.strictEqual(fragment(await linkOf(page)).get('close'), '2',
                       'the replay of the closed picture is not closed');
    assert.strictEqual((await figures(page)).closed, 'converged');
    await d.expectNativeCanvas(await d.readCanvas(page), native, keys,
                               'case 1 closed, with the forbidden region', ['--close', '--zvc']);
    // As it was for the tests after this one, which draw no view.
    const withView = await page.evaluate(() => trajekPage.runs);
    await page.uncheck('#view-zvc');
    await closedRunShown(page, withView, 'case 1 closed, without views', errors);
    assert.deepStrictEqual(errors, []);
  });

  it('offers neither button on a start that is not symmetric, and closes a case 4 from its ' +
     'own values', async () => {
    const notSymmetric = 'x4\\n1D-8\\n.5\\n0\\n.1\\n.5\\n.012155092\\n-1.5,-1.5\\n1.5,1.5\\n0\\n2\\n.01\\n';
    const { page, errors } = await d.openPage(
      fixture.browser.context, `${fixture.server.url}#pace=0&keys=${encodeURIComponent(notSymmetric)}`);
    await atPicture(page, 'the case 4 that is not symmetric', errors);
    assert.ok(await page.isHidden('#close-orbit'), '"Close this orbit" on a start not symmetric');
    assert.ok(await page.isHidden('#family'), '"Family" on a start not symmetric');

    const symmetric = 'x4\\n1D-8\\n.5\\n0\\n0\\n.5\\n.012155092\\n-1.5,-1.5\\n1.5,1.5\\n0\\n2\\n.01\\n';
    await d.bounded(page.goto(`${fixture.server.url}#pace=0&keys=${encodeURIComponent(symmetric)}`),
                    20000, 'loading the symmetric case 4');
    await atPicture(page, 'the symmetric case 4', errors);
    const runs = await page.evaluate(() => trajekPage.runs);
    await page.click('#close-orbit');
    await closedRunShown(page, runs, 'the case 4 closed', errors);
    const keys = fragment(await linkOf(page)).get('keys');
    assert.ok(keys.startsWith('x4\\n1E-08\\n0.5\\n0\\n0\\n0.5\\n'), `the case 4's keys: ${keys}`);
    await d.expectNativeCanvas(await d.readCanvas(page), native, keys, 'the case 4 closed',
                               ['--close']);
    assert.deepStrictEqual(errors, []);
  });

  it('closes case 2 at its fourth crossing, and a zoom of that picture closes there too',
     async () => {
    const { page, errors } = await d.openPage(
      fixture.browser.context,
      `${fixture.server.url}#pace=0&keys=${encodeURIComponent(builtinCases[1].keys)}`);
    await atPicture(page, 'case 2', errors);
    const runs = await page.evaluate(() => trajekPage.runs);
    await page.click('#close-orbit');
    await closedRunShown(page, runs, 'case 2 closed', errors);
    const closed = fragment(await linkOf(page));
    assert.strictEqual(closed.get('close'), '4');
    await d.expectNativeCanvas(await d.readCanvas(page), native, closed.get('keys'),
                               'case 2 closed', ['--close=4']);
    // Two notches of the wheel about the centre type the picture again as a case 4.
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(0, -100);
    await page.mouse.wheel(0, -100);
    await d.bounded(page.waitForFunction((before) => trajekPage.session !== before,
                                         closed.get('keys'), { polling: 10 }),
                    5000, 'the wheel typing its keys');
    await atPicture(page, 'the zoomed case 2', errors);
    const zoomed = fragment(await linkOf(page));
    assert.strictEqual(zoomed.get('close'), '4');
    assert.ok(zoomed.get('keys').startsWith(`${closed.get('keys')}\\nY\\nx4\\n`),
              `the zoom typed no case 4: ${zoomed.get('keys')}`);
    await d.expectNativeCanvas(await d.readCanvas(page), native, zoomed.get('keys'),
                               'the zoomed case 2', ['--close=4']);
    assert.match(await page.textContent('#said'), /closed = converged/);
    assert.deepStrictEqual(errors, []);
  });
});

describe('a family on the page', () => {
  it('draws case 1\'s family by touch on a phone, its members as they are found, as ' +
     '--family=20 draws it, and its link replays it', async () => {
    const phone = await d.launchBrowser({ width: 390, height: 844, ratio: 3, touch: true });
    try {
      const { page, errors } = await d.openPage(
        phone.context, `${fixture.server.url}#pace=0&keys=${encodeURIComponent(builtinCases[0].keys)}`);
      await atPicture(page, 'case 1', errors);
      for (const id of ['close-orbit', 'family']) {
        const box = await page.locator(`#${id}`).boundingBox();
        assert.ok(box.width >= 44 && box.height >= 44, `#${id} is ${box.width} x ${box.height}`);
      }
      // Every frame's gap and every long task while the family is found.
      await page.evaluate(() => {
        window.orbitsTimes = { tasks: [], frames: [], presents: [] };
        new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) {
            window.orbitsTimes.tasks.push(entry.duration);
          }
        }).observe({ type: 'longtask' });
        let last = performance.now();
        const frame = (now) => {
          window.orbitsTimes.frames.push(now - last);
          last = now;
          requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
      });
      const runs = await page.evaluate(() => trajekPage.runs);
      const started = await page.evaluate(() => performance.now());
      await page.tap('#family');
      // The first member's picture comes long before the family is found.
      // A member drawn while the later ones are still sought.
      await d.bounded(page.waitForFunction(() => {
        const member = document.querySelector('#figures dd[data-figure="member"]');
        return member !== null && Number(member.textContent) < 20;
      }, null, { polling: 5 }), 20000, 'a member drawn before the family was found');
      const firstShown = await page.evaluate(() => performance.now());
      await closedRunShown(page, runs, 'the family of case 1', errors, 120000);
      const ended = await page.evaluate(() => trajekPage.times.wait);
      const link = await linkOf(page);
      const keys = fragment(link).get('keys');
      assert.strictEqual(keys, 'x1\\n1E-08\\n');
      assert.strictEqual(fragment(link).get('close'), '2');
      assert.strictEqual(fragment(link).get('family'), '20');
      await d.expectNativeCanvas(await d.readCanvas(page), native, keys, 'the family of case 1',
                                 ['--family=20']);
      const shown = await figures(page);
      assert.strictEqual(shown.member, '20');
      assert.strictEqual(shown['family end'], 'converged');
      assert.match(await page.textContent('#said'),
                   /^Drawn: .*, member = 20, family end = converged\. Press a key to go on\.$/);
      const times = await page.evaluate(() => window.orbitsTimes);
      const longest = (values) => Math.max(0, ...values);
      console.log(`the family of case 1 on the page: ${(ended - started).toFixed(0)} ms from the ` +
                  `tap to its finished picture, the first members ${(firstShown - started).toFixed(0)} ms ` +
                  `after it; longest task ${longest(times.tasks).toFixed(0)} ms, longest gap ` +
                  `between frames ${longest(times.frames).toFixed(0)} ms`);
      await expectReplayed(phone.context, link, keys, ['--family=20'], 'the family of case 1');
      assert.deepStrictEqual(errors, []);
    } finally {
      await phone.close();
    }
  });
});
