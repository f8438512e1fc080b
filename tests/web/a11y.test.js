// The page for keyboard and screen-reader users, in Debian's Chromium: a keyboard-only session,
// what the one status line says through a whole case-1 session, axe-core with its best-practice
// rules at every screen, controls a finger can hit, and the names of the libration points where
// the program draws them.
//   TRAJEK_SITE    the built page folder
//   TRAJEK_NATIVE  the native trajek
'use strict';
const assert = require('node:assert');
const { describe, it, before, after } = require('node:test');
const d = require('./page_driver');
const { caseFour } = require('./sessions');
const { keyboardSession } = require('./keyboard_session');

const { site, native } = d.environment();

let server;
before(async () => {
  server = await d.serve(site);
});
after(() => server?.close());

const { withBrowser } = d;

// Every change of a live region, with its text, from the page's first script on.
const recordLive = () => {
  window.spoken = [];
  document.addEventListener('DOMContentLoaded', () => {
    for (const region of document.querySelectorAll('[aria-live], [role=status], [role=alert]')) {
      new MutationObserver(() => window.spoken.push(region.textContent.trim()))
          .observe(region, { childList: true, characterData: true, subtree: true });
    }
  });
};

async function axeViolations(page, where) {
  await page.addScriptTag({ path: require.resolve('axe-core') });
  const found = await d.bounded(page.evaluate(async () => {
    const result = await axe.run(document, {
      runOnly: { type: 'tag',
                 values: ['wcag2a', 'wcag2aa', 'wcag21aa', 'wcag22aa', 'best-practice'] },
    });
    return result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target).join(' ')})`);
  }), 30000, `axe-core at ${where}`);
  assert.deepStrictEqual(found, [], `axe-core at ${where}`);
}

describe('the page for keyboard and screen-reader users', () => {
  it('is used by the keyboard alone, every control on the way, to the native picture of the ' +
     'copied link', async () => {
    await withBrowser({}, async ({ context }) => {
      const page = context.pages()[0] || (await context.newPage());
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      const engine = {
        open: (url) => d.bounded(page.goto(url), 20000, `loading ${url}`),
        run: (script) => d.bounded(page.evaluate(new Function(script)), 20000, 'a script'),
        press: (key) => d.bounded(page.keyboard.press(key), 20000, `the key ${key}`),
      };
      await keyboardSession(engine, server.url, {
        name: 'Chromium', downloads: true,
        expectScreen: async (keys, where, options) =>
          d.expectNativeCanvas(await d.readCanvas(page), native, keys, where, options),
      });
      assert.deepStrictEqual(errors, []);
    });
  });

  it('brings the screen into view and its keys back when a key is typed far down the page',
     async () => {
       await withBrowser({ width: 800, height: 500 }, async ({ context }) => {
         const { page, errors } = await d.openPage(context, server.url);
         await d.typeKeys(page, 'x');
         await d.waitIdle(page, 'the menu', errors);
         await page.focus('#run');
         await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
         assert.ok(await page.evaluate(() => document.getElementById('screen')
                                                    .getBoundingClientRect().bottom < 0),
                   'the page did not scroll the screen away');
         await d.typeKeys(page, '1');
         await d.waitIdle(page, 'the echo of 1', errors);
         const box = await page.evaluate(() => {
           const { top, bottom } = document.getElementById('screen').getBoundingClientRect();
           return { top, bottom, height: window.innerHeight,
                    focus: document.activeElement.id };
         });
         assert.ok(box.bottom > 0 && box.top < box.height, `the screen is out of view: ${box.top}`);
         assert.strictEqual(box.focus, 'screen');
         await d.expectNativeCanvas(await d.readCanvas(page), native, 'x1', 'the typed 1');
       });
     });

  it('says in one status line what changed through a case-1 session, and nothing else',
     async () => {
       await withBrowser({}, async ({ context }) => {
         await context.addInitScript(recordLive);
         const { page, errors } = await d.openPage(context, server.url);
         // Only one region is live, and the screen's text grid is not.
         assert.deepStrictEqual(await page.evaluate(() => [...document.querySelectorAll(
           '[aria-live], [role=status], [role=alert], [role=log]')].map((e) => e.id)), ['said']);
         await page.selectOption('#pace', '0.1');
         for (const keys of ['x', '1\\n', '0,3\\n', '1D-8\\n', '\\n', 'N\\n']) {
           await d.typeKeys(page, keys);
           if (keys === 'N\\n') {
             await d.waitState(page, 'ended', 'the end of the program');
           } else {
             await d.waitIdle(page, `the wait after ${keys}`, errors, 60000);
           }
         }
         const figures = await page.evaluate(() => [...document.querySelectorAll('#figures dd')]
             .map((dd) => `${dd.dataset.figure} = ${dd.textContent}`).join(', '));
         assert.match(figures, /^t = .*, drift = /);
         const name = 'Orbit about L1, case 1, x0 = .300000161, y0 = 0, xdot0 = 0, ' +
                      'ydot0 = -2.536145497';
         assert.deepStrictEqual(await page.evaluate(() => window.spoken), [
           'Program TRAJEK Graphics display of three-body motion press any key to continue',
           'Main Menu 1 periodic orbit about L1 2 periodic orbit about L2 3 periodic orbit ' +
             'about L3 4 user input of initial conditions Selection ( 1, 2, 3 or 4 )',
           'Please input the convergence tolerance (a value of 1D-8 is recommended)',
           'Not taken: "0,3". Type a number above 0, such as 1D-8.',
           `Drawing: ${name}.`,
           `Drawn: ${name}; ${figures}. Press a key to go on.`,
           'Another selection ( y = yes, n = no )',
           'The program has ended. Press a key, click or tap to start again from the title.',
         ]);
         assert.deepStrictEqual(errors, []);
       });
     });

  it('names a case-4 picture by its case and its start', async () => {
    await withBrowser({}, async ({ context }) => {
      const { page, errors } = await d.openPage(context, server.url);
      await d.typeKeys(page, caseFour);
      await d.waitIdle(page, 'the finished case 4', errors);
      assert.match(await page.getAttribute('#screen', 'aria-label'),
                   /Orbit of case 4, x0 = \.5, y0 = 0, xdot0 = 0, ydot0 = \.5$/);
    });
  });

  it('has no axe-core violation, best practices included, at any screen', async () => {
    await withBrowser({}, async ({ context }) => {
      const { page, errors } = await d.openPage(context, server.url);
      await axeViolations(page, 'the title');
      const screens = [['x', 'the menu'], ['1\\n', 'the tolerance prompt']];
      for (const [keys, where] of screens) {
        await d.typeKeys(page, keys);
        await d.waitIdle(page, where, errors);
        await axeViolations(page, where);
      }
      await page.goto('about:blank');
      await d.openPage(context, server.url);
      for (const [keys, where] of [['x4\\n1D-8\\n', 'the first case-4 screen'],
                                   ['.5\\n0\\n0\\n.5\\n.012277471\\n', 'the window screen'],
                                   ['-1.5,-1.2\\n1.5,1.2\\n', 'the times screen']]) {
        await d.typeKeys(page, keys);
        await d.waitIdle(page, where, errors);
        await axeViolations(page, where);
      }
      // A drawing slow enough to be audited while it runs.
      await page.selectOption('#pace', '2');
      await d.typeKeys(page, '0\\n6.3\\n.01\\n');
      await d.bounded(page.waitForFunction(
        () => document.getElementById('said').textContent.startsWith('Drawing:'), null,
        { timeout: 30000, polling: 10 }), 31000, 'the drawing');
      await axeViolations(page, 'a drawing');
      await d.waitIdle(page, 'the finished picture', errors, 120000);
      await axeViolations(page, 'the finished picture');
      await d.typeKeys(page, '\\n');
      await d.waitIdle(page, 'the closing question', errors);
      await axeViolations(page, 'the closing question');
      await d.typeKeys(page, 'N\\n');
      await d.waitState(page, 'ended', 'the end');
      await axeViolations(page, 'the end');
    });
  });

  it('gives a finger 44 x 44 CSS px of every control on a phone and a tablet', async () => {
    for (const [width, height] of [[360, 640], [390, 844], [844, 390], [820, 1180]]) {
      await withBrowser({ width, height, ratio: 2, touch: true }, async ({ context }) => {
        const { page } = await d.openPage(context, server.url);
        const small = await page.evaluate(() => [...document.querySelectorAll(
          'button, select, input, a[href], #typed')].filter((e) => e.getClientRects().length > 0)
          .map((e) => [e.id || e.name || e.dataset.key || e.getAttribute('href'),
                       e.getBoundingClientRect()])
          .filter(([, box]) => box.width < 44 || box.height < 44)
          .map(([what, box]) => `${what} ${box.width.toFixed(1)} x ${box.height.toFixed(1)}`));
        assert.deepStrictEqual(small, [], `controls too small at ${width} x ${height}`);
      });
    }
  });

  it('names the libration points beside the crosses the program draws, over the picture only',
     async () => {
       await withBrowser({ width: 1000, height: 900 }, async ({ context }) => {
         const page = context.pages()[0] || (await context.newPage());
         await d.bounded(page.goto(`${server.url}#keys=${encodeURIComponent('x1\\n1D-8\\n')}` +
                                   '&pace=0&views=libration'), 20000, 'loading the link');
         await d.waitIdle(page, 'the finished case 1');
         const placed = await page.evaluate(() => {
           const canvas = document.getElementById('screen').getBoundingClientRect();
           return [...document.querySelectorAll('#places span')].map((name) => {
             const box = name.getBoundingClientRect();
             // The name's lower left corner is just right of the cross's centre.
             return { text: name.textContent, col: Number(name.dataset.col),
                      row: Number(name.dataset.row),
                      x: ((box.left - 5 - canvas.left) / canvas.width) * 640,
                      y: ((box.bottom + 0.05 * box.height - canvas.top) / canvas.height) * 480 };
           });
         });
         assert.deepStrictEqual(placed.map((p) => p.text), ['L1', 'L2', 'L3', 'L4', 'L5']);
         for (const p of placed) {
           assert.ok(Math.abs(p.x - (p.col + 0.5)) < 0.6 && Math.abs(p.y - (p.row + 0.5)) < 1,
                     `${p.text} at ${p.x},${p.y}, its cross at ${p.col},${p.row}`);
         }
         // The page's pixels are the native ones: the names are over the canvas, not in it.
         await d.expectNativeCanvas(await d.readCanvas(page), native, 'x1\\n1D-8\\n',
                                    'the named picture', ['--libration']);
         await d.typeKeys(page, '\\n');
         await d.waitIdle(page, 'the closing question');
         assert.ok(await page.evaluate(() => document.getElementById('places').hidden),
                   'the names stay after the picture');
       });
     });
});
