// The page's layout as a session goes, in Debian's Chromium: nothing moves once it is on the
// screen (layout shifts, as PerformanceObserver reports them, none at all through a paced
// session), its largest text is in its first paint, before the program has loaded, a phone
// shows the question and the answer typed as text it can read, a short frame gives the screen
// its whole width, and a phone held sideways keeps the hint clear of the figures and the key row
// in view after a drawing.
//   TRAJEK_SITE    the built page folder
//   TRAJEK_NATIVE  the native trajek
'use strict';
const assert = require('node:assert');
const { describe, it, before, after } = require('node:test');
const d = require('./page_driver');
const { builtinCases, caseFour } = require('./sessions');

const { site } = d.environment();

let server;
before(async () => {
  server = await d.serve(site);
});
after(() => server?.close());

async function withPage(options, fragment, body) {
  const browser = await d.launchBrowser({ worker: false, ...options });
  try {
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    // Every layout shift from the first paint on, with or without input just before it.
    await page.addInitScript(() => {
      window.layoutShifts = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          window.layoutShifts.push({
            value: entry.value, at: Math.round(entry.startTime),
            moved: entry.sources.map((source) => [
              source.node?.id || source.node?.nodeName,
              ...['previousRect', 'currentRect'].map((rect) => ['x', 'y', 'width', 'height']
                  .map((side) => Math.round(source[rect][side])).join(' '))])
          });
        }
      }).observe({ type: 'layout-shift', buffered: true });
      // The largest paints as they come, and the first paint of any content.
      window.largestPaints = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          window.largestPaints.push({ at: entry.startTime, id: entry.element?.id,
                                      size: entry.size });
        }
      }).observe({ type: 'largest-contentful-paint', buffered: true });
    });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await d.bounded(page.goto(`${server.url}#${fragment}`), 20000, `loading #${fragment}`);
    await d.waitIdle(page, 'the title', errors);
    await body(page, errors);
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
  }
}

const box = (page, selector) => page.evaluate((s) => {
  const element = document.querySelector(s);
  return element && element.getBoundingClientRect().toJSON();
}, selector);

const apart = (a, b) => a.bottom <= b.top + 0.01 || b.bottom <= a.top + 0.01 ||
                        a.right <= b.left + 0.01 || b.right <= a.left + 0.01;

const phone = { width: 360, height: 640, ratio: 3, touch: true };
const sideways = { width: 844, height: 390, ratio: 3, touch: true };

describe('the page\'s layout', () => {
  for (const [where, options] of [['on a phone', phone], ['held sideways', sideways],
                                  ['on a laptop', { width: 1280, height: 800 }],
                                  ['in a 600 x 450 frame', { width: 600, height: 450 }]]) {
    it(`moves nothing through a paced case 4 session and a second case, ${where}`, async () => {
      // A link refused: a notice, which goes again during the session.
      await withPage(options, 'views=orbit', async (page, errors) => {
        assert.match(await page.textContent('#notice'), /not replayed/);
        await page.selectOption('#pace', '0.25');
        await page.check('#view-zvc');
        await d.typeKeys(page, caseFour);
        await d.waitIdle(page, 'the finished case 4', errors, 60000);
        await d.typeKeys(page, `\\nY\\n${builtinCases[0].keys}`);
        await d.waitIdle(page, 'the finished case 1', errors, 60000);
        await d.bounded(page.waitForFunction(
            () => document.getElementById('notice').textContent === '', null,
            { polling: 100, timeout: 15000 }), 20000, 'the notice going');
        const shifts = await page.evaluate(() => window.layoutShifts);
        assert.deepStrictEqual(shifts, [], `${where}: the layout shifted`);
      });
    });
  }

  it('shows a phone the question and the answer typed as text of 16 px, beside the keys',
     async () => {
       await withPage(phone, 'pace=0', async (page, errors) => {
         await d.typeKeys(page, 'x1\\n1D-');
         await d.waitIdle(page, 'the tolerance half typed', errors);
         const shown = await page.evaluate(() => {
           const style = (id) => getComputedStyle(document.getElementById(id));
           const text = (id) => document.getElementById(id).textContent;
           return { question: text('prompt-question'), answer: text('prompt-answer'),
                    sizes: ['prompt-question', 'prompt-answer'].map((id) => style(id).fontSize),
                    shown: style('prompt').display !== 'none' };
         });
         assert.deepStrictEqual(shown, {
           question: 'Please input the convergence tolerance (a value of 1D-8 is recommended)',
           answer: '1D-', sizes: ['16px', '16px'], shown: true,
         });
         const [prompt, keys, screen] = await Promise.all(
             ['#prompt', '#keys', '#screen'].map((selector) => box(page, selector)));
         assert.ok(apart(prompt, keys) && apart(prompt, screen), 'the question is covered');
         assert.ok(Math.abs(prompt.bottom - keys.top) < 1, 'the question is not beside the keys');
         assert.ok(prompt.bottom <= 640 && prompt.top >= 0, 'the question is out of view');
         // The glyphs are a phone's: 360 / 80 = 4.5 pixels wide.
         assert.ok(screen.width / 80 < 7, `the screen is ${screen.width} px wide`);
       });
     });

  // The page's largest text, the hint (or on a phone the question as text), is there in its
  // first paint, not when the program has loaded and reached its title.
  for (const [where, options] of [['on a phone', phone],
                                  ['on a laptop', { width: 1280, height: 800 }]]) {
    it(`paints its largest text in its first paint, before the program, ${where}`, async () => {
      await withPage(options, 'pace=0', async (page) => {
        // The title's paint, and the time the browser takes to report it.
        await d.bounded(page.evaluate(() => new Promise((resolve) => {
          requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 300)));
        })), 5000, 'two frames and the paints reported after the title');
        const seen = await page.evaluate(() => ({
          paints: window.largestPaints, title: trajekPage.times.title,
          hint: document.getElementById('hint').textContent,
          first: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
        }));
        const last = seen.paints[seen.paints.length - 1];
        assert.ok(last && ['hint', 'prompt-question'].includes(last.id) && last.at <= seen.first &&
                  seen.first < seen.title,
                  `${where}: ${JSON.stringify(seen)}`);
        assert.strictEqual(seen.hint, 'Press any key or tap the screen to go on.');
      });
    });
  }

  it('shows no question as text where the screen\'s own glyphs can be read', async () => {
    await withPage({ width: 1280, height: 800 }, 'pace=0', async (page, errors) => {
      await d.typeKeys(page, 'x1\\n');
      await d.waitIdle(page, 'the tolerance prompt', errors);
      assert.strictEqual(await page.evaluate(
          () => getComputedStyle(document.getElementById('prompt')).display), 'none');
    });
  });

  it('gives the screen the whole width of a 600 x 450 frame, whole in view', async () => {
    await withPage({ width: 600, height: 450 }, 'pace=0', async (page) => {
      const screen = await box(page, '#screen');
      const width = await page.evaluate(() => document.documentElement.clientWidth);
      assert.ok(screen.width >= width - 1, `the screen is ${screen.width} of ${width} px wide`);
      assert.ok(screen.top >= 0 && screen.bottom <= 450 + 0.01, 'the screen is cut off');
    });
  });

  it('keeps the hint clear of the figures and the keys in view on a phone held sideways',
     async () => {
       await withPage(sideways, 'pace=0', async (page, errors) => {
         for (const keys of [builtinCases[0].keys, `\\nY\\n${caseFour}`]) {
           await d.typeKeys(page, keys);
           await d.waitIdle(page, `the picture after ${keys}`, errors);
           assert.match(await page.textContent('#hint'), /go on/);
           const seen = await page.evaluate(() => {
             const rect = (element) => element.getBoundingClientRect().toJSON();
             return {
               boxes: ['hint', 'prompt', 'keys', 'panel', 'bar', 'screen'].map(
                   (id) => [id, rect(document.getElementById(id))]),
               keys: [...document.querySelectorAll('#keys button')].map(rect),
               named: document.querySelectorAll('#keys button[data-key]').length,
             };
           });
           const boxes = Object.fromEntries(seen.boxes);
           for (const [a, b] of [['hint', 'panel'], ['hint', 'keys'], ['hint', 'prompt'],
                                 ['hint', 'screen'], ['keys', 'panel'], ['keys', 'screen']]) {
             assert.ok(apart(boxes[a], boxes[b]), `${a} overlaps ${b} after ${keys}`);
           }
           const out = seen.keys.filter((key) => key.top < 0 || key.bottom > 390 + 0.01 ||
                                                 key.left < 0 || key.right > 844 + 0.01);
           assert.strictEqual(out.length, 0, `${out.length} keys out of view after ${keys}`);
           assert.strictEqual(seen.named, 21);
         }
       });
     });
});
