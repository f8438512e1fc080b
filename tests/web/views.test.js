// The page's teaching views in Debian's Chromium: the toggles of the forbidden region and the
// libration points, the panel of the drawing's figures and the drop of a body at rest by a click
// on the finished picture. Pictures must be the native --zvc --libration snapshots of the same
// keys, the panel's figures the native --report line's.
//   TRAJEK_SITE    the built page folder
//   TRAJEK_NATIVE  the native trajek
'use strict';
const assert = require('node:assert');
const { describe, it } = require('node:test');
const d = require('./page_driver');
const { builtinCases } = require('./sessions');

const { site, native } = d.environment();
const views = ['--zvc', '--libration'];
// The keys of the native golden picture of a body dropped at rest at (.5, .5).
const atRest = 'x4\\n1D-8\\n.5\\n.5\\n0\\n0\\n.012155092\\n-1.5 -1.5\\n1.5 1.5\\n0\\n10\\n.01\\n';
const sessions = [builtinCases[0], { name: 'a body dropped at rest', keys: atRest }];

const fixture = d.servedWithBrowser(site);

async function open(fragment) {
  const page = fixture.browser.context.pages()[0] || (await fixture.browser.context.newPage());
  await page.goto('about:blank');
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await d.bounded(page.goto(`${fixture.server.url}#${fragment}`), 20000, `loading #${fragment}`);
  await d.waitIdle(page, `the wait for a key after #${fragment}`, errors);
  return { page, errors };
}

const expectScreen = async (page, keys, where, options = views) =>
  d.expectNativeCanvas(await d.readCanvas(page), native, keys, where, options);

// The fields of the native report's line for the keys, as it writes them.
async function nativeReport(keys) {
  const result = await d.run(native, ['--headless', '--keys', keys, '--report', '-', ...views]);
  assert.strictEqual(result.status, 0, `native trajek: ${result.stderr}`);
  const line = result.stdout.toString().split('\n')[0];
  return Object.fromEntries([...line.matchAll(/"(\w+)":([^,}]+)/g)].map((m) => [m[1], m[2]]));
}

// The panel: its figures by name, and its line on the forbidden region.
const panel = (page) => page.evaluate(() => ({
  figures: Object.fromEntries([...document.querySelectorAll('#figures dd')]
      .map((dd) => [dd.dataset.figure, dd.textContent])),
  note: document.getElementById('no-region').textContent,
}));

// The row of the native screen's text grid that says so, trimmed.
async function nativeNote(keys) {
  const result = await d.run(native, ['--headless', '--keys', keys, '--text', '-', ...views]);
  const line = result.stdout.toString().split('\n').find((row) => row.includes('no forbidden'));
  return line ? line.trim() : '';
}

// The key script of a link of the page.
const linkKeys = (link) => new URLSearchParams(new URL(link).hash.slice(1)).get('keys');

describe('the teaching views in the page', () => {
  for (const { name, keys } of sessions) {
    it(`draws ${name} with both views as the native program does, its figures the report's`,
       async () => {
         const { page, errors } = await open(`pace=0&views=zvc,libration`);
         await d.typeKeys(page, keys);
         await d.waitIdle(page, `the finished picture of ${keys}`, errors);
         await expectScreen(page, keys, name);
         const report = await nativeReport(keys);
         const { figures, note } = await panel(page);
         assert.deepStrictEqual(
             [figures.t, figures.accepted, figures.rejected, figures['C start'], figures['C now'],
              figures.drift],
             [report.t_end, report.accepted, report.rejected, report.c_start, report.c_end,
              report.c_drift], `${name}: the panel is not the report's line`);
         assert.match(figures.H, /^[0-9.e-]+$/, `${name}: no step size in the panel`);
         assert.strictEqual(note, await nativeNote(keys), `${name}: the panel's line on the region`);
         assert.deepStrictEqual(errors, []);
       });
  }

  it('drops a body at rest where the finished picture is clicked in the drop mode, as the native ' +
     'run of its keys',
     async () => {
       const { page, errors } = await open('pace=0&views=zvc,libration');
       const keys = builtinCases[0].keys;
       await d.typeKeys(page, keys);
       await d.waitIdle(page, 'the finished case 1', errors);
       assert.match(await page.textContent('#hint'), /"Drop a body"/);
       await page.click('#drop');
       const box = await page.locator('#screen').boundingBox();
       const [col, row] = [430, 200];
       await page.click('#screen', { position: { x: ((col + 0.5) * box.width) / 640,
                                                 y: ((row + 0.5) * box.height) / 480 } });
       await d.waitIdle(page, 'the drawing of the dropped body', errors);
       const typed = linkKeys(await page.evaluate(() => trajekPage.link()));
       assert.ok(typed.startsWith(`${keys}\\nY\\nx4\\n`), `the drop typed ${typed}`);
       const fields = typed.slice(keys.length).split('\\n');
       assert.deepStrictEqual(fields.slice(6, 8), ['0', '0'], `the drop typed ${typed}`);
       // The position has the fewest digits that keep it in the clicked pixel.
       for (const value of fields.slice(4, 6)) {
         assert.ok(value.replace(/^-?0?\./, '').replace(/E.*$/, '').length <= 6,
                   `the position ${value} has more digits than a pixel needs`);
       }
       await expectScreen(page, typed, 'the dropped body');
       const report = await nativeReport(typed.slice(keys.length + 5));
       assert.deepStrictEqual([report.xdot, report.ydot], ['0', '0']);
       // The same link replays it.
       const { page: replay } = await open(`keys=${encodeURIComponent(typed)}&pace=0` +
                                           '&views=zvc,libration');
       await expectScreen(replay, typed, 'the dropped body from its link');
       assert.deepStrictEqual(errors, []);
     });

  it('drops a body by a tap on a phone in the drop mode, where the key row\'s Enter stays any key',
     async () => {
    const phone = await d.launchBrowser({ width: 390, height: 844, ratio: 3, touch: true });
    try {
      const { page, errors } = await d.openPage(phone.context,
                                                `${fixture.server.url}#keys=x1%5Cn1D-8%5Cn&pace=0`);
      await page.tap('#keys button[data-key="Enter"]');
      await d.waitIdle(page, 'the question after the key row\'s Enter', errors);
      assert.ok(await page.evaluate(() => trajekPage.linePrompt), 'Enter dropped a body');
      await page.fill('#typed', 'y');
      await page.tap('#keys button[data-key="Enter"]');
      await page.tap('#screen');
      await d.waitIdle(page, 'the menu after a tap on the title', errors);
      await d.typeKeys(page, '1\n1D-8\n');
      await d.waitIdle(page, 'the second case 1', errors);
      await page.tap('#drop');
      await page.tap('#screen');
      await d.waitIdle(page, 'the drawing of the body dropped by a tap', errors);
      const typed = linkKeys(await page.evaluate(() => trajekPage.link()));
      assert.match(typed, /^x1\\n1D-8\\n\\ny\\n\\n1\\n1D-8\\n\\nY\\nx4\\n/);
      await expectScreen(page, typed, 'the body dropped by a tap', []);
      assert.deepStrictEqual(errors, []);
    } finally {
      await phone.close();
    }
  });

  it('takes a click off the plot area, and one on any other wait, as any key', async () => {
    const { page, errors } = await open('pace=0&views=zvc');
    await page.click('#screen', { position: { x: 20, y: 20 } });
    await d.waitIdle(page, 'the menu after a click on the title', errors);
    await d.typeKeys(page, '1\\n1D-8\\n');
    await d.waitIdle(page, 'the finished case 1', errors);
    // The header row, at the top of the picture.
    const box = await page.locator('#screen').boundingBox();
    await page.click('#screen', { position: { x: box.width / 2, y: (10 * box.height) / 480 } });
    await d.waitIdle(page, 'the question after a click on the header', errors);
    assert.ok(await page.evaluate(() => trajekPage.linePrompt), 'no question after the click');
    const typed = linkKeys(await page.evaluate(() => trajekPage.link()));
    assert.strictEqual(typed, '\\n1\\n1D-8\\n\\n');
    assert.deepStrictEqual(errors, []);
  });

  it('keeps the toggles across a reload and carries them in links, refusing a malformed one',
     async () => {
       const { page, errors } = await open('pace=0');
       const checked = () => page.evaluate(() => ['zvc', 'libration'].map(
           (name) => document.getElementById(`view-${name}`).checked));
       await page.check('#view-libration');
       assert.deepStrictEqual(await checked(), [false, true]);
       assert.match(await page.evaluate(() => trajekPage.link()), /&views=libration&trace=off$/);
       await page.reload();
       await d.waitIdle(page, 'the title after a reload', errors);
       assert.deepStrictEqual(await checked(), [false, true], 'the toggles after a reload');
       // A link's views hold for its visit, without changing those kept.
       const { page: linked } = await open(`keys=${encodeURIComponent('x1\\n1D-8\\n')}&pace=0` +
                                           '&views=zvc');
       assert.deepStrictEqual(await checked(), [true, false], 'the toggles of a link');
       await expectScreen(linked, 'x1\\n1D-8\\n', 'case 1 from a link with views', ['--zvc']);
       const stored = await page.evaluate(() => localStorage.getItem('trajek-views'));
       assert.strictEqual(stored, 'libration');
       for (const bad of ['zvc,zvc', 'orbit', 'zvc,']) {
         await page.goto('about:blank');
         await d.bounded(page.goto(`${fixture.server.url}#keys=x1\\n&views=${bad}`), 20000, 'a bad link');
         await d.waitIdle(page, `the title after the link with views=${bad}`, errors);
         assert.match(await page.textContent('#notice'), /not replayed: the views/,
                      `views=${bad} is not refused`);
         assert.strictEqual(await page.evaluate(() => trajekPage.waits), 1,
                            `the link with views=${bad} typed keys`);
       }
       assert.deepStrictEqual(errors, []);
     });

  it('fills the panel as a paced drawing goes, its figures growing before the end', async () => {
    const { page, errors } = await open('pace=0.5');
    await d.typeKeys(page, builtinCases[0].keys);
    const during = async (after) => (await d.bounded(page.waitForFunction((least) => {
      const figure = (name) => document.querySelector(`#figures dd[data-figure="${name}"]`);
      const accepted = figure('accepted');
      return trajekPage.state === 'running' && accepted !== null &&
             Number(accepted.textContent) > least &&
             { t: Number(figure('t').textContent), accepted: Number(accepted.textContent) };
    }, after, { polling: 20, timeout: 20000 }), 25000,
    `a panel with more than ${after} steps during the paced drawing`)).jsonValue();
    const first = await during(0);
    const later = await during(first.accepted);
    assert.ok(later.t > first.t, `t went from ${first.t} to ${later.t}`);
    await d.waitIdle(page, 'the end of the paced case 1', errors);
    const report = await nativeReport(builtinCases[0].keys);
    assert.strictEqual((await panel(page)).figures.t, report.t_end, 'the panel at the end');
    assert.deepStrictEqual(errors, []);
  });

  it('applies a view toggled at a finished picture to it at once, as the native option draws it',
     async () => {
       // No views to begin with, whatever an earlier visit kept.
       const { page, errors } = await open('pace=0.5&views=');
       const keys = builtinCases[0].keys;
       await d.typeKeys(page, keys);
       await d.waitIdle(page, 'the finished case 1', errors);
       const runs = await page.evaluate(() => trajekPage.runs);
       await page.check('#view-zvc');
       await d.bounded(page.waitForFunction((before) => trajekPage.runs > before, runs,
                                            { polling: 20, timeout: 10000 }), 15000,
                       'the run that the toggle ends');
       await d.waitIdle(page, 'the picture replayed with the forbidden region', errors);
       await expectScreen(page, keys, 'case 1 replayed with the forbidden region', ['--zvc']);
       const link = await page.evaluate(() => trajekPage.link());
       assert.strictEqual(linkKeys(link), keys, 'the replay typed other keys');
       assert.match(link, /pace=0\.5/, 'the speed did not come back after the replay');
       await page.uncheck('#view-zvc');
       await d.bounded(page.waitForFunction((before) => trajekPage.runs > before + 1, runs,
                                            { polling: 20, timeout: 10000 }), 15000,
                       'the run that the second toggle ends');
       await d.waitIdle(page, 'the picture replayed without views', errors);
       await expectScreen(page, keys, 'case 1 replayed without views', []);
       assert.deepStrictEqual(errors, []);
     });

  it('clears a notice after a few seconds', async () => {
    const { page } = await open('keys=x1%5Cn&views=orbit');
    assert.match(await page.textContent('#notice'), /not replayed/);
    await d.bounded(page.waitForFunction(
        () => document.getElementById('notice').textContent === '', null,
        { polling: 100, timeout: 15000 }), 20000, 'the notice clearing within 15 s');
  });
});
