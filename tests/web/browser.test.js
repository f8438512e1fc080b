// The page in a real browser: Debian's Chromium, driven by playwright-core, against the built
// folder served by python3 -m http.server on 127.0.0.1. What it shows must be the native
// program's headless snapshot of the same keys, pixel for pixel.
//   TRAJEK_SITE    the built page folder
//   TRAJEK_NATIVE  the native trajek
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it } = require('node:test');
const d = require('./page_driver');
const { builtinCases, caseFour } = require('./sessions');
const { decodePng, scaled } = require('./png');

const { site, native } = d.environment();

// A drawing of about a second, with a trace of 6 MB.
const longDrawing = 'x4\\n1D-8\\n.5\\n0\\n0\\n.5\\n.012277471\\n-1.5,-1.2\\n1.5,1.2\\n0\\n400\\n.01\\n';
// A long drawing: one that runs for ever, in effect, with its points soon off the screen.
const endless = 'x4\\n1D-8\\n.5\\n0\\n0\\n.5\\n.012277471\\n-1.5,-1.2\\n1.5,1.2\\n0\\n1E300\\n.01\\n';

const fixture = d.servedWithBrowser(site);

const expectScreen = async (page, keys) =>
  d.expectNativeCanvas(await d.readCanvas(page), native, keys, 'the canvas');

// The page with its trace kept, from a link: a query of its own makes each a new document.
let visits = 0;
const keeping = () => `${fixture.server.url}?visit=${++visits}#trace=on`;

async function session(keys, context = fixture.browser.context, url = fixture.server.url) {
  const { page, errors } = await d.openPage(context, url);
  await d.typeKeys(page, keys);
  await d.waitIdle(page, `the wait for a key after ${keys}`, errors);
  return { page, errors };
}

async function nativeFile(keys, option) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trajek-native-'));
  try {
    const file = path.join(dir, 'out');
    const result = await d.run(native, ['--headless', '--keys', keys, option, file]);
    assert.strictEqual(result.status, 0, `native trajek: ${result.stderr}`);
    return fs.readFileSync(file);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Waits up to 5 s for `count` to give n, which the page reaches on its own time; fails saying what
// did not happen.
async function soon(count, n, what) {
  let last;
  for (const until = Date.now() + 5000; (last = await count()) !== n;
       await new Promise((resolve) => setTimeout(resolve, 50))) {
    if (Date.now() > until) {
      assert.fail(`${what}: ${last}, not ${n}, after 5 s`);
    }
  }
}

async function downloadOf(page, button) {
  const [download] = await Promise.all([
    d.bounded(page.waitForEvent('download'), 10000, `a download from ${button}`),
    page.click(button),
  ]);
  return fs.readFileSync(await download.path());
}

describe('the page in Chromium', () => {
  it('shows the title as the native program does', async () => {
    const { page } = await d.openPage(fixture.browser.context, fixture.server.url);
    await expectScreen(page, '');
  });

  for (const { name, keys } of [...builtinCases, { name: 'a case 4 session', keys: caseFour }]) {
    it(`draws ${name} as the native program does`, async () => {
      const { page } = await session(keys);
      await expectScreen(page, keys);
    });
  }

  it('shows a drawing as it grows, and keeps the keys typed meanwhile for the prompts after it',
     async () => {
       const { page, errors } = await d.openPage(fixture.browser.context, fixture.server.url);
       const after = ' y\\nx2\\n';
       await d.typeKeys(page, longDrawing);
       const before = await page.evaluate(() => trajekPage.presents);
       await page.waitForFunction((n) => trajekPage.presents > n + 3, before,
                                  { timeout: 20000, polling: 5 })
           .catch(() => assert.fail('the drawing put no pictures on the canvas within 20 s'));
       const partial = await d.readCanvas(page);
       assert.strictEqual(await page.evaluate(() => trajekPage.state), 'running',
                          'the drawing ended before its partial picture was read');
       await d.typeKeys(page, after);
       await d.waitIdle(page, 'the menu after the drawing and the typed-ahead keys', errors,
                        120000);
       await expectScreen(page, longDrawing + after);
       // The header of initial values, on the first two text rows, is printed before the first
       // point: the picture read then is the orbit screen, part drawn.
       const finished = await d.nativeCanvas(native, longDrawing);
       const header = 640 * 4 * 2 * 16;
       assert.ok(partial.subarray(0, header).equals(finished.subarray(0, header)),
                 'the picture read during the drawing is not the orbit screen');
       assert.ok(d.difference(partial, finished).count > 0,
                 'the picture read during the drawing was already the finished one');
     });

  it('ends a run to TF = 1E300 at Ctrl+Break and starts again from the title on a key', async (t) => {
    const { page, errors } = await d.openPage(fixture.browser.context, fixture.server.url);
    await d.typeKeys(page, endless);
    await page.waitForFunction(() => trajekPage.state === 'running' && trajekPage.presents > 20,
                               null, { timeout: 20000 })
        .catch(() => assert.fail('the long drawing did not show 20 pictures within 20 s'));
    await page.keyboard.press('Control+Pause');
    await d.waitState(page, 'ended', 'the end screen after Ctrl+Break', 5000);
    const times = await page.evaluate(() => trajekPage.times);
    t.diagnostic(`Ctrl+Break to the end screen: ${(times.ended - times.breakKey).toFixed(1)} ms`);
    assert.ok(await page.isVisible('#ended'), 'the line inviting a new start is not shown');
    await page.keyboard.press('a');
    await d.waitIdle(page, 'the title after a key on the end screen', errors);
    await expectScreen(page, '');
    assert.deepStrictEqual(errors, []);
  });

  it('ends at the Break button, and at the answer N; a click starts again', async () => {
    const { page, errors } = await d.openPage(fixture.browser.context, fixture.server.url);
    await d.typeKeys(page, 'x');
    await d.waitIdle(page, 'the menu', errors);
    await page.click('#break');
    await d.waitState(page, 'ended', 'the end screen after the Break button', 5000);
    await page.click('#screen');
    await d.waitIdle(page, 'the title after a click on the end screen', errors);
    await d.typeKeys(page, 'x1\\n1D-8\\n n\\n');
    await d.waitState(page, 'ended', 'the end screen after the answer N', 5000);
    assert.strictEqual(await page.evaluate(() => trajekPage.lastStatus), 0);
    await page.keyboard.press('Enter');
    await d.waitIdle(page, 'the title after Enter on the end screen', errors);
    await expectScreen(page, '');
  });

  it('saves the screen as the native PNG, byte for byte', async () => {
    const keys = 'x1\\n1D-8\\n';
    const { page } = await session(keys);
    const saved = await downloadOf(page, '#save');
    assert.ok(saved.equals(await nativeFile(keys, '--snap')), 'the saved PNG differs from --snap');
  });

  it('downloads the trace as the native CSV, byte for byte, a long one too, kept or drawn again',
     async () => {
       const keys = `x3\\n1D-8\\n y\\n${longDrawing}`;
       const native = await nativeFile(keys, '--trace');
       for (const kept of [true, false]) {
         const { page } = await session(keys, fixture.browser.context,
                                        kept ? keeping() : fixture.server.url);
         assert.strictEqual(await page.evaluate(() => trajekTrace.state().keep), kept);
         const csv = await downloadOf(page, '#trace');
         assert.ok(csv.equals(native), `the trace ${kept ? 'kept' : 'drawn again'} differs from ` +
                                       '--trace');
         // Drawn again, the page is back at the same wait, with the same screen and keys.
         await d.waitIdle(page, 'the wait after the trace was downloaded');
         await expectScreen(page, keys);
         assert.strictEqual(await page.evaluate(() => trajekPage.session), keys);
       }
     });

  it('says how to get a trace not kept where it cannot draw it again', async () => {
    const { page, errors } = await d.openPage(fixture.browser.context, fixture.server.url);
    await d.typeKeys(page, 'x1\\n1D-8\\n n\\n');
    await d.waitState(page, 'ended', 'the end screen after the answer N', 5000);
    let downloads = 0;
    page.on('download', () => { downloads += 1; });
    await page.click('#trace');
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '', null,
                               { timeout: 5000 })
        .catch(() => assert.fail('the page said nothing of the trace not kept'));
    assert.match(await page.textContent('#notice'), /not kept: turn on "keep trace"/);
    assert.strictEqual(downloads, 0, 'a trace not kept was downloaded');
    assert.deepStrictEqual(errors, []);
  });

  it('keeps the toggle between visits and carries it in links; a link\'s holds for its visit',
     async () => {
       const opened = await d.launchBrowser();
       try {
         const { page } = await d.openPage(opened.context, fixture.server.url);
         const keep = () => page.evaluate(() => [document.getElementById('keep-trace').checked,
                                                 trajekTrace.state().keep]);
         assert.deepStrictEqual(await keep(), [false, false], 'the trace is kept unasked');
         assert.match(await page.evaluate(() => trajekPage.link()), /&trace=off$/);
         await page.click('#keep-trace');
         assert.deepStrictEqual(await keep(), [true, false], 'the toggle took the run under way');
         assert.match(await page.evaluate(() => trajekPage.link()), /&trace=on$/);
         await d.bounded(page.reload(), 20000, 'loading the page again');
         await d.waitIdle(page, 'the title after loading the page again');
         assert.deepStrictEqual(await keep(), [true, true], 'the toggle was not kept');
         await d.bounded(page.goto(`${fixture.server.url}?visit#trace=off`), 20000, 'a link');
         await d.waitIdle(page, 'the title of a link');
         assert.deepStrictEqual(await keep(), [false, false], 'the link\'s toggle was not taken');
         await d.bounded(page.goto(fixture.server.url), 20000, 'loading the page again');
         await d.waitIdle(page, 'the title after the link');
         assert.deepStrictEqual(await keep(), [true, true], 'the link\'s toggle was kept');
         await d.bounded(page.goto(`${fixture.server.url}?twice#trace=on&trace=on`), 20000,
                         'a malformed link');
         await d.waitIdle(page, 'the title of a malformed link');
         assert.strictEqual(await page.textContent('#notice'),
                            'This link is not replayed: it gives trace twice.');
       } finally {
         await opened.close();
       }
     });

  it('keeps a new run\'s trace apart from the last one\'s, on disk and in memory', async () => {
    const first = 'x1\\n1D-8\\n n\\n';
    const second = ['x2\\n1D-8\\n', ' y\\nx3\\n1D-8\\n'];
    for (const storage of ['on disk', 'in memory']) {
      const opened = storage === 'on disk' ? fixture.browser : await d.launchBrowser();
      try {
        if (storage === 'in memory') {
          await opened.context.addInitScript(() => delete StorageManager.prototype.getDirectory);
        }
        const { page, errors } = await d.openPage(opened.context, keeping());
        assert.strictEqual(await page.evaluate(async () => (await trajekTrace.ready,
                                                            trajekTrace.state().onDisk)),
                           storage === 'on disk', `the trace is not kept ${storage}`);
        await d.typeKeys(page, first);
        await d.waitState(page, 'ended', 'the end screen after the answer N', 5000);
        assert.ok((await downloadOf(page, '#trace')).equals(await nativeFile(first, '--trace')),
                  `${storage}, the trace of an ended run differs from --trace`);
        await page.keyboard.press('a');
        for (let i = 0; i < second.length; ++i) {
          const keys = second.slice(0, i + 1).join('');
          await d.typeKeys(page, second[i]);
          await d.waitIdle(page, `the wait for a key after ${keys}`, errors);
          assert.ok((await downloadOf(page, '#trace')).equals(await nativeFile(keys, '--trace')),
                    `${storage}, the trace of the next run, downloaded after ${keys}, differs ` +
                    'from --trace');
        }
      } finally {
        if (opened !== fixture.browser) {
          await opened.close();
        }
      }
    }
  });

  it('leaves on disk no trace file of a page since closed', async () => {
    const opened = await d.launchBrowser();
    // The page's files, once the page has made its own.
    const files = (page) => page.evaluate(async () => {
      await trajekTrace.ready;
      const names = [];
      for await (const name of (await navigator.storage.getDirectory()).keys()) {
        names.push(name);
      }
      return names;
    });
    try {
      const keys = 'x1\\n1D-8\\n';
      const { page: first, errors } = await d.openPage(opened.context, keeping());
      await d.typeKeys(first, keys);
      await d.waitIdle(first, `the wait for a key after ${keys}`, errors);
      assert.ok((await downloadOf(first, '#trace')).equals(await nativeFile(keys, '--trace')),
                'the trace differs from --trace');
      // A page keeps a file only once it keeps a trace, and not past its next drawing.
      const second = await opened.context.newPage();
      await d.bounded(second.goto(keeping()), 20000, 'loading the page in a second tab');
      await d.waitIdle(second, 'the title in the second tab');
      await d.typeKeys(second, keys);
      await d.waitIdle(second, `the wait for a key after ${keys} in the second tab`);
      await second.evaluate(() => trajekPage.traceBlob());
      assert.strictEqual((await files(second)).length, 2, 'two open pages have not a file each');
      await first.keyboard.press('Control+Pause');
      await d.waitState(first, 'ended', 'the end screen after Ctrl+Break', 5000);
      await first.keyboard.press('a');
      await d.waitIdle(first, 'the title after a key on the end screen');
      await soon(async () => (await files(second)).length, 1,
                 'a new run left the last one\'s file');
      await first.close();
      await d.bounded(second.reload(), 20000, 'loading the page again');
      await d.waitIdle(second, 'the title after loading the page again');
      assert.deepStrictEqual(await files(second), [], 'the files of closed pages are left');
    } finally {
      await opened.close();
    }
  });

  // Where the page cannot keep the whole trace: past its bound (set low here), in memory and on
  // disk, and on a disk that fills up (each write past the first megabyte refused, as a full disk
  // would).
  for (const { where, setUp } of [
    { where: 'in memory past its bound', setUp: () => {
      delete StorageManager.prototype.getDirectory;
      window.trajekTraceCap = 1 << 20;
    } },
    { where: 'on disk past its bound', setUp: () => {
      window.trajekTraceCap = 1 << 20;
    } },
    { where: 'on a disk that fills up', setUp: () => {
      const write = FileSystemWritableFileStream.prototype.write;
      let written = 0;
      FileSystemWritableFileStream.prototype.write = function (data) {
        written += data.byteLength;
        return written > 1 << 20 ? Promise.reject(new DOMException('full', 'QuotaExceededError'))
                                 : write.call(this, data);
      };
    } },
  ]) {
    it(`keeps the first whole lines of a trace ${where}, and says so`, async () => {
      const keys = `x3\\n1D-8\\n y\\n${longDrawing}`;
      const opened = await d.launchBrowser();
      try {
        await opened.context.addInitScript(setUp);
        const { page } = await session(keys, opened.context, keeping());
        const csv = await downloadOf(page, '#trace');
        const native = await nativeFile(keys, '--trace');
        assert.ok(csv.length > 0 && csv.length < native.length && csv.length <= (1 << 20) &&
                  csv[csv.length - 1] === 10 && csv.equals(native.subarray(0, csv.length)),
                  `the trace kept (${csv.length} bytes) is not the first whole lines of the ` +
                  `native one (${native.length} bytes)`);
        assert.ok(csv.length > 1 << 19, `the trace kept (${csv.length} bytes) stops well before ` +
                                        'the megabyte');
        assert.ok(await page.isVisible('#trace-cut'), 'the page does not say the trace is cut');
        const lines = csv.toString().split('\n');
        assert.strictEqual(await page.textContent('#trace-cut'),
                           `"Download trace" saves only this run's first ` +
                           `${(csv.length / (1 << 20)).toFixed(1)} MiB, to t = ` +
                           `${lines[lines.length - 2].split(',')[0]}.`);
      } finally {
        await opened.close();
      }
    });
  }

  // A far case drawn for 24 s, its trace kept or not: the page's memory and its storage stay
  // flat, the storage within the trace's bound.
  for (const kept of [true, false]) {
    it(`holds its memory and its storage through a long drawing, the trace ` +
       `${kept ? 'kept' : 'not kept'}`,
       async (t) => {
         const { page, errors } = await d.openPage(fixture.browser.context,
                                                   kept ? keeping() : fixture.server.url);
         const cdp = await fixture.browser.context.newCDPSession(page);
         await cdp.send('Performance.enable');
         const sample = async () => {
           const metrics = (await cdp.send('Performance.getMetrics')).metrics;
           return {
             processes: fixture.browser.memory(),
             heap: metrics.find((m) => m.name === 'JSHeapUsedSize').value,
             ...(await page.evaluate(async () => {
               const root = await navigator.storage.getDirectory();
               let files = 0;
               let fileBytes = 0;
               for await (const handle of root.values()) {
                 files += 1;
                 fileBytes += handle.kind === 'file' ? (await handle.getFile()).size : 0;
               }
               return { wasm: trajekPage.memoryBytes(), files, fileBytes,
                        storage: (await navigator.storage.estimate()).usage,
                        bound: trajekTrace.bound, ...trajekTrace.state() };
             })),
           };
         };
         const before = await sample();
         await d.typeKeys(page, endless);
         await page.waitForFunction(() => trajekPage.presents > 20, null, { timeout: 20000 })
             .catch(() => assert.fail('the long drawing showed no 20 pictures within 20 s'));
         const samples = [];
         for (let i = 0; i < 24; ++i) {
           samples.push(await sample());
           await new Promise((resolve) => setTimeout(resolve, 1000));
         }
         const mb = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;
         const middle = (from) => d.median(samples.slice(from, from + 5).map((s) => s.processes));
         const [start, half, end] = [middle(0), middle(9), middle(19)];
         const [first, last] = [samples[0], samples[samples.length - 1]];
         t.diagnostic(`Chromium's processes ${mb(start)}, ${mb(half)}, ${mb(end)}; JS heap ` +
                      `${mb(first.heap)} to ${mb(last.heap)}; WebAssembly memory ` +
                      `${mb(last.wasm)}; trace kept ${mb(first.kept)} to ${mb(last.kept)}; ` +
                      `storage ${mb(before.storage)} before, ${mb(first.storage)} to ` +
                      `${mb(last.storage)}; files ${last.files} of ${mb(last.fileBytes)}`);
         assert.strictEqual(await page.evaluate(() => trajekPage.state), 'running',
                            'the drawing ended before it was measured');
         const most = Math.max(...samples.map((s) => s.storage - before.storage));
         if (kept) {
           assert.ok(last.onDisk && last.cut && last.kept <= last.bound &&
                     last.kept > last.bound - (1 << 20),
                     `the trace kept (${mb(last.kept)}) did not reach its bound ` +
                     `(${mb(last.bound)}) and stop there`);
           assert.ok(samples.every((s) => s.files <= 2 && s.fileBytes <= s.bound),
                     'the page\'s files went past the trace\'s bound');
           assert.ok(most < last.bound + 4e6,
                     `the page's storage grew by ${mb(most)}, past the trace's bound`);
         } else {
           assert.ok(!last.keep && last.kept === 0, 'a trace not asked for was kept');
           assert.ok(samples.every((s) => s.files === 0), 'the page stored a file');
           assert.ok(most < 1e6, `the page's storage grew by ${mb(most)}`);
         }
         // Flat from when the trace stops, for at least the last 12 s.
         const from = samples.findIndex((s) => s.cut || !s.keep);
         assert.ok(from >= 0 && from <= 12, `the trace kept was not cut within ${from} s`);
         assert.ok(last.storage - samples[from].storage < 1e6,
                   `the page's storage grew by ${mb(last.storage - samples[from].storage)} in ` +
                   `the last ${24 - from} s`);
         assert.ok(samples.every((s) => s.wasm === first.wasm && s.unwritten < 16e6),
                   'the WebAssembly memory grew, or the trace waiting for the disk did');
         assert.ok(last.heap - first.heap < 16e6,
                   `the JS heap grew by ${mb(last.heap - first.heap)}`);
         assert.ok(end - start < 32e6, `Chromium's processes grew by ${mb(end - start)}`);
         // A collection in the middle that gives memory back is no growth after it.
         assert.ok(end - Math.max(start, half) < Math.max(0, half - start) + 16e6,
                   `Chromium's processes grew by ${mb(end - half)} in the second half, ` +
                   `${mb(half - start)} in the first`);
         await page.keyboard.press('Control+Pause');
         await d.waitState(page, 'ended', 'the end screen after Ctrl+Break', 5000);
         if (kept) {
           // What is kept is read once the download has everything written before it.
           const [size, all] = await page.evaluate(async () => [(await trajekPage.traceBlob()).size,
                                                                trajekTrace.state().kept]);
           assert.ok(size === all && all === last.kept,
                     `the trace to download has ${size} bytes of ${all}`);
         }
         // The next run drops what the last one kept.
         await page.keyboard.press('a');
         await d.waitIdle(page, 'the title after a key on the end screen', errors);
         await soon(async () => (await sample()).files, 0, 'the last run\'s files are left');
         assert.deepStrictEqual(errors, []);
       });
  }

  it('scales the screen by a whole number of device pixels where that fills its room, each ' +
     'pixel a sharp square', async () => {
    const title = await d.nativeCanvas(native, '');
    // Each page leaves the screen its room after the bar, the figures and the hint, which have
    // theirs before they fill.
    for (const [width, height, ratio, scale] of [[700, 740, 1, 1], [1400, 1100, 1, 2],
                                                [1000, 850, 1.5, 2], [1700, 1300, 1.25, 3]]) {
      const where = `in a ${width} x ${height} page at ${ratio} device pixels per pixel`;
      const sized = await d.launchBrowser({ width, height, ratio });
      try {
        const { page } = await d.openPage(sized.context, fixture.server.url);
        // In device pixels; layout keeps sizes to a 64th of a pixel, and the canvas is drawn
        // snapped to device pixels.
        const [left, top, w, h] = await page.evaluate(() => {
          const box = document.getElementById('screen').getBoundingClientRect();
          return [box.left, box.top, box.width, box.height].map((v) => Math.round(v * devicePixelRatio));
        });
        assert.deepStrictEqual([w, h], [640 * scale, 480 * scale], where);
        const shot = decodePng(await page.screenshot({ scale: 'device' }));
        const canvas = Buffer.alloc(w * h * 4);
        for (let y = 0; y < h; ++y) {
          shot.rgba.copy(canvas, 4 * y * w, 4 * ((top + y) * shot.width + left),
                         4 * ((top + y) * shot.width + left + w));
        }
        const difference = d.difference(canvas, scaled(title, scale), w);
        assert.strictEqual(difference.count, 0,
                           `${where}, ${difference.count} device pixels differ from the title ` +
                           `scaled by ${scale}, the first at ${difference.first}`);
      } finally {
        await sized.close();
      }
    }
  });
});
