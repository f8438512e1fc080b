// The page as people use it, in Debian's Chromium: by touch alone on a phone, at the sizes of
// their screens, from a link that replays a session, and at a pace that shows the orbit move.
// What it draws must be the native program's headless snapshot of the same keys.
//   TRAJEK_SITE    the built page folder
//   TRAJEK_NATIVE  the native trajek
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it, before, after } = require('node:test');
const d = require('./page_driver');
const { caseFour, longestLink } = require('./sessions');

const { site, native } = d.environment();

let server;
before(async () => {
  server = await d.serve(site);
});
after(() => server?.close());

const { withBrowser } = d;

const expectScreen = async (page, keys, where) =>
  d.expectNativeCanvas(await d.readCanvas(page), native, keys, where);

// Opens the page at an address with a fragment and waits for the wait for a key after its keys.
async function openLink(context, fragment) {
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto('about:blank');
  await d.bounded(page.goto(`${server.url}#${fragment}`), 20000, `loading the link #${fragment}`);
  await d.waitIdle(page, `the wait for a key after the link #${fragment}`, errors);
  return { page, errors };
}

const link = (keys, pace = 0) => `keys=${encodeURIComponent(keys)}&pace=${pace}`;

async function tapKeys(page, labels) {
  for (const label of labels) {
    await page.tap(`#keys button[data-key="${label}"]`);
  }
}

describe('the page as people use it', () => {
  it('takes a whole session by touch alone on a phone: the key row and the phone\'s keyboard',
     async () => {
       await withBrowser({ width: 390, height: 844, ratio: 3, touch: true }, async ({ context }) => {
         const { page, errors } = await d.openPage(context, server.url);
         assert.match(await page.textContent('#hint'), /tap the screen/);
         await page.tap('#screen');
         await d.waitIdle(page, 'the menu after a tap on the title', errors);
         assert.ok(await page.isVisible('#keys'), 'no key row on a touch screen');
         await tapKeys(page, ['1', 'Enter', '1', 'D', '-', '8', 'Enter']);
         await d.waitIdle(page, 'the finished case 1', errors);
         await expectScreen(page, '\\n1\\n1D-8\\n', 'case 1 by touch');
         // Any key on the finished picture (the key row's Enter: a tap on its plot drops a body
         // there), then the question, answered in the text field that brings up the phone's
         // keyboard; the field's characters reach the dialogue as keys.
         await tapKeys(page, ['Enter']);
         await d.waitIdle(page, 'the question after the finished picture', errors);
         await page.tap('#screen');
         assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'typed',
                            'a tap at a prompt does not focus the text field');
         const typeLine = async (line) => {
           await page.fill('#typed', line);
           await tapKeys(page, ['Enter']);
           await d.waitIdle(page, `the next wait after ${line}`, errors);
         };
         await typeLine(' y');
         await page.tap('#screen');
         await d.waitIdle(page, 'the menu after a tap on the title', errors);
         const fields = caseFour.slice(1).split('\\n').slice(0, -1);
         for (const field of fields) {
           await typeLine(field);
         }
         const typed = `\\n1\\n1D-8\\n\\n y\\n\\n${fields.join('\\n')}\\n`;
         await d.waitIdle(page, 'the finished case-4 orbit', errors);
         await expectScreen(page, typed, 'case 4 by touch');
         assert.deepStrictEqual(errors, []);
       });
     });

  it('fills its room, whole, centred and uncovered, from a phone to a 4K screen', async () => {
    const sizes = [[1366, 657, 1], [1920, 947, 1], [1280, 577, 1.5], [820, 1180, 2, true],
                   [390, 844, 3, true], [360, 640, 3, true], [640, 360, 3, true], [600, 450, 1],
                   [320, 480, 2, true], [3840, 2160, 1]];
    for (const [width, height, ratio, touch = false] of sizes) {
      const where = `in a ${width} x ${height} page at ${ratio} device pixels per pixel`;
      await withBrowser({ width, height, ratio, touch }, async ({ context }) => {
        const { page } = await d.openPage(context, server.url);
        const seen = await page.evaluate(() => {
          const box = (id) => document.getElementById(id).getBoundingClientRect();
          const screen = box('screen');
          const stage = box('stage');
          const covered = [];
          for (const [fx, fy] of [[0.01, 0.01], [0.99, 0.01], [0.5, 0.5], [0.01, 0.99], [0.99, 0.99]]) {
            const x = screen.left + fx * screen.width;
            const y = screen.top + fy * screen.height;
            if (document.elementFromPoint(x, y)?.id !== 'screen') {
              covered.push(`${x.toFixed(0)},${y.toFixed(0)}`);
            }
          }
          return { screen: screen.toJSON(), stage: stage.toJSON(), covered,
                   viewport: [innerWidth, innerHeight] };
        });
        const { screen, stage, covered, viewport } = seen;
        assert.deepStrictEqual(covered, [], `${where}, the screen is covered at ${covered}`);
        assert.ok(screen.left >= 0 && screen.top >= 0 && screen.right <= viewport[0] + 0.01 &&
                  screen.bottom <= viewport[1] + 0.01, `${where}, the screen is cut off`);
        assert.ok(Math.abs(screen.width / screen.height - 4 / 3) < 0.01,
                  `${where}, the screen is ${screen.width} x ${screen.height}`);
        const largest = Math.min(stage.width / 640, stage.height / 480);
        assert.ok(screen.width >= 0.86 * 640 * largest,
                  `${where}, the screen (${screen.width} px wide) fills less than three quarters ` +
                  `of its room (${stage.width} x ${stage.height})`);
        const whole = Math.min(viewport[0] / 640, viewport[1] / 480);
        assert.ok(screen.width >= 0.6 * 640 * whole,
                  `${where}, the controls leave the screen ${screen.width} x ${screen.height} px`);
        const middle = (a, b) => Math.abs((a.left + a.right) / 2 - (b.left + b.right) / 2) <= 2 &&
                                 Math.abs((a.top + a.bottom) / 2 - (b.top + b.bottom) / 2) <= 2;
        assert.ok(middle(screen, stage), `${where}, the screen (${JSON.stringify(screen)}) is not ` +
                  `centred in its room (${JSON.stringify(stage)})`);
      });
    }
  });

  it('replays a link\'s keys and pace to the same picture, and gives the link of a session',
     async () => {
       await withBrowser({}, async ({ context }) => {
         for (const keys of ['x2\\n1D-8\\n', caseFour, 'x4\\n1D-8\\n12\\b\\b.3x\\l\\n\\e.4\\n']) {
           const { page } = await openLink(context, link(keys));
           await expectScreen(page, keys, 'the link');
         }
         const { page, errors } = await d.openPage(context, server.url);
         await d.typeKeys(page, 'x3\\n1D-8\\n');
         await d.waitIdle(page, 'the finished case 3', errors);
         const copied = await page.evaluate(() => trajekPage.link());
         assert.strictEqual(new URL(copied).hash, `#${link('x3\\n1D-8\\n')}&views=&trace=off`);
         await page.goto('about:blank');
         const replayed = await openLink(context, new URL(copied).hash.slice(1));
         await expectScreen(replayed.page, 'x3\\n1D-8\\n', 'the copied link');
       });
     });

  it('replays the longest link it gives, and gives none for a longer session', async () => {
    await withBrowser({}, async ({ context }) => {
      const start = Date.now();
      const { page, errors } = await openLink(context, link(longestLink));
      console.log(`# Chromium replayed a link of 65536 bytes of keys in ${Date.now() - start} ms`);
      await expectScreen(page, longestLink, 'the longest link');
      assert.strictEqual(new URL(await page.evaluate(() => trajekPage.link())).hash,
                         `#${link(longestLink)}&views=&trace=off`);
      await page.keyboard.press('Enter');
      await d.waitIdle(page, 'the question after the longest link', errors);
      await page.click('#link');
      assert.strictEqual(await page.textContent('#notice'),
                         'No link replays this session: its keys are longer than 65536 bytes.');
      assert.deepStrictEqual(errors, []);
    });
  });

  it('types a paste of a megabyte as the keys that reach the dialogue, at their cost', async () => {
    await withBrowser({}, async ({ context }) => {
      const { page, errors } = await d.openPage(context, server.url);
      await d.typeKeys(page, 'x4\\n');
      const start = Date.now();
      await page.evaluate(() => {
        const data = new DataTransfer();
        data.setData('text/plain', '0.5'.padEnd(1 << 20, '7'));
        window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data }));
      });
      await d.waitIdle(page, 'the prompt after a pasted megabyte', errors);
      console.log(`# Chromium took a paste of 1 MiB in ${Date.now() - start} ms`);
      assert.strictEqual(await page.evaluate(() => trajekPage.session),
                         `x4\\n${'0.5'.padEnd(256, '7')}`);
      await expectScreen(page, `x4\\n${'0.5'.padEnd(256, '7')}`, 'a pasted megabyte');
      assert.deepStrictEqual(errors, []);
    });
  });

  it('opens a malformed link on the title with a message, and runs nothing else', async () => {
    await withBrowser({}, async ({ context }) => {
      for (const [fragment, message] of [
        [link('x1\\q\\n'), /unknown key escape \\q/],
        [link('x1\n1D-8\n'), /raw control byte 0x0A; use \\n for Enter/],
        [link('x\u00e9'), /byte 0xC3/],
        [link('x1\\'), /lone backslash/],
        [link('1'.repeat(65537)), /longer than 65536 bytes/],
        ['keys=x%C0%80', /byte 0xC0 is no key/],
        ['keys=x1%5Cn&keys=x2%5Cn', /not replayed: it gives keys twice/],
        ['keys=x1%5Cn1D-8%5Cn&pace=fast', /pace "fast"/],
      ]) {
        const { page } = await openLink(context, fragment);
        assert.match(await page.textContent('#notice'), message, `the link #${fragment}`);
        assert.strictEqual(await page.evaluate(() => trajekPage.waits), 1,
                           `the link #${fragment} typed keys`);
        await expectScreen(page, '', `the link #${fragment}`);
      }
    });
  });

  it('paces a drawing as --pace does, to the same picture; the speed is kept between visits',
     async () => {
       await withBrowser({}, async ({ context }) => {
         const keys = 'x1\\n1D-8\\n';
         const { page, errors } = await d.openPage(context, server.url);
         await page.selectOption('#pace', '0.1');
         await d.typeKeys(page, keys);
         await d.waitIdle(page, 'the finished case 1 at 0.1 s per time unit', errors);
         const times = await page.evaluate(() => trajekPage.times);
         // Case 1 runs over 5.35 time units.
         assert.ok(times.wait - times.key >= 535,
                   `case 1 at 0.1 s per unit took ${(times.wait - times.key).toFixed(0)} ms`);
         await expectScreen(page, keys, 'the paced drawing');
         // What a screen reader finds: the picture named by its caption, the text grid mirrored.
         assert.match(await page.getAttribute('#screen', 'aria-label'), /L1 libration point/);
         assert.match(await page.textContent('#grid'), /YDOT0 = -2\.536145497/);
         await page.reload();
         await d.waitIdle(page, 'the title after a reload', errors);
         assert.strictEqual(await page.inputValue('#pace'), '0.1', 'the speed was not kept');
       });
     });

  it('passes the title on Tab, an arrow, F1 or Home, on a pasted text, and types the numpad\'s ' +
     'decimal key as a point', async () => {
    await withBrowser({}, async ({ context }) => {
      for (const key of ['Tab', 'ArrowDown', 'F1', 'Home']) {
        const { page, errors } = await d.openPage(context, server.url);
        await page.keyboard.press(key);
        await d.waitIdle(page, `the menu after ${key} at the title`, errors);
        await expectScreen(page, 'x', `${key} at the title`);
      }
      const { page, errors } = await d.openPage(context, server.url);
      await d.typeKeys(page, 'x4\\n1D-8\\n');
      await page.keyboard.press('NumpadDecimal');
      await page.evaluate(() => {
        const data = new DataTransfer();
        data.setData('text/plain', '5\u00e9\n');
        window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data }));
      });
      await page.keyboard.press('Enter');
      await d.waitIdle(page, 'the next prompt after a pasted value', errors);
      await expectScreen(page, 'x4\\n1D-8\\n.5\\n', 'a pasted value after the numpad\'s point');
    });
  });

  it('says beside the screen that an entry was not taken and what its prompt takes, until the ' +
     'next key', async () => {
    await withBrowser({}, async ({ context }) => {
      const typeAnswer = 'Type the answer and press Enter.';
      const rows = [
        ['x1\\n0,3\\n', 'Not taken: "0,3". Type a number above 0, such as 1D-8.'],
        ['x\\n', 'Not taken: an empty line. Type 1, 2, 3 or 4.'],
        ['x3\\n1D-8\\nk yes\\n', 'Not taken: " yes". Type Y or N.'],
        // Typed ahead: a line taken after the refused one clears what was said.
        ['x4\\n1D-8\\n1E999\\n.5\\n', typeAnswer],
      ];
      for (const [keys, hint] of rows) {
        for (const how of ['typed', 'from a link']) {
          const { page, errors } = how === 'typed' ? await d.openPage(context, server.url)
                                                   : await openLink(context, link(keys));
          if (how === 'typed') {
            await d.typeKeys(page, keys);
            await d.waitIdle(page, `the prompt after ${keys}`, errors);
          }
          assert.strictEqual(await page.textContent('#hint'), hint, `${keys} ${how}`);
          await expectScreen(page, keys, `${keys} ${how}`);
          await page.goto('about:blank');
        }
      }
      const { page, errors } = await d.openPage(context, server.url);
      // Screen readers hear it in the page's status line.
      assert.strictEqual(await page.getAttribute('#said', 'role'), 'status');
      await d.typeKeys(page, 'x7\\n');
      await d.waitIdle(page, 'the menu again after 7', errors);
      assert.match(await page.textContent('#hint'), /^Not taken: "7"/);
      assert.match(await page.textContent('#said'), /^Not taken: "7"/);
      await page.keyboard.type('2');
      await d.waitIdle(page, 'the menu after 2', errors);
      assert.strictEqual(await page.textContent('#hint'), typeAnswer, 'the next key left it');
      assert.deepStrictEqual(errors, []);
    });
  });

  it('types its case form into the dialogue, filled with a built-in case\'s numbers, from the ' +
     'title or in a new run', async () => {
    await withBrowser({}, async ({ context }) => {
      const { page, errors } = await d.openPage(context, server.url);
      await page.selectOption('#fill', '2');
      assert.strictEqual(await page.inputValue('#case [name=x]'), '2.840829343');
      assert.strictEqual(await page.inputValue('#case [name=tf]'), String(5.966659294 * 2));
      await page.click('#run');
      await d.waitIdle(page, 'the finished case from the form', errors);
      const script = await page.evaluate(() => trajekPage.caseScript());
      assert.match(script, /^x4\\n1D-8\\n2\.840829343\\n0\\n0\\n-2\.747640074\\n/);
      await expectScreen(page, script, 'the form\'s case');
      // A form that cannot be typed says so until it is typed.
      await page.fill('#case [name=x]', '2.84\u00e9');
      await page.click('#run');
      assert.match(await page.textContent('#notice'), /^The form cannot be typed: byte 0xC3/);
      await page.fill('#case [name=x]', '2.840829343');
      await page.click('#run');
      await page.waitForFunction(() => trajekPage.runs === 1 && trajekPage.state === 'waiting' &&
                                       trajekPage.queued() === 0, null, { timeout: 30000 })
          .catch(() => assert.fail('the form typed again was not run'));
      assert.strictEqual(await page.textContent('#notice'), '', 'the refusal stayed up');
      await expectScreen(page, script, 'the form\'s case typed again');
      // On the finished picture, Run ends the run and types the form in the next; the dialogue
      // refuses what it refuses.
      await page.fill('#case [name=tol]', '-1');
      await page.click('#run');
      await page.waitForFunction(() => trajekPage.runs === 2 && trajekPage.state === 'waiting' &&
                                       trajekPage.queued() === 0, null, { timeout: 30000 })
          .catch(() => assert.fail('the form was not typed in a new run'));
      await expectScreen(page, await page.evaluate(() => trajekPage.caseScript()),
                         'the form with a refused tolerance');
      assert.deepStrictEqual(errors, []);
    });
  });

  it('says what it is: title, description, icons, the manifest that installs it, the README and ' +
     'the licences, all served', async () => {
    await withBrowser({}, async ({ context }) => {
      const { page } = await d.openPage(context, server.url);
      assert.match(await page.title(), /TRAJEK .*three-body/);
      assert.ok((await page.getAttribute('meta[name=description]', 'content')).length > 40);
      const missing = await page.evaluate(async () => {
        const manifestLink = document.querySelector('link[rel=manifest]').href;
        const manifest = await (await fetch(manifestLink)).json();
        const named = 'link[rel~=icon], link[rel=apple-touch-icon], #about a';
        const files = [...document.querySelectorAll(named)].map((link) => link.href)
            .concat(manifest.icons.map((icon) => new URL(icon.src, location.href).href));
        const failed = [];
        for (const file of files) {
          if (!(await fetch(file)).ok) {
            failed.push(file);
          }
        }
        return failed;
      });
      assert.deepStrictEqual(missing, [], 'files the page names that are not served');
    });
  });

  it('keeps what is typed or tapped while its program loads, and types it once it has started',
     async () => {
       await withBrowser({ worker: false }, async ({ context }) => {
         const page = context.pages()[0] || (await context.newPage());
         const errors = [];
         page.on('pageerror', (error) => errors.push(error.message));
         for (const [what, give, session] of [
           ['keys', async () => page.keyboard.type('x1'), 'x1'],
           ['a tap', async () => page.click('#stage', { timeout: 5000 }), '\\n'],
         ]) {
           // The module is held until the page has been given its input; the screen shows only
           // once it is fitted, so a tap meets the room it is in.
           let release;
           const given = new Promise((resolve) => { release = resolve; });
           await page.route('**/trajek.wasm', async (route) => {
             await given;
             await route.continue();
           });
           await page.goto('about:blank');
           await d.bounded(page.goto(server.url, { waitUntil: 'domcontentloaded' }), 20000,
                           `loading the page to give it ${what}`);
           await d.bounded(page.waitForFunction(() => typeof trajekPage !== 'undefined' &&
                                                      trajekPage.state === 'loading'),
                           5000, `the page's script loading its program, for ${what}`);
           assert.match(await page.textContent('#hint'), /Press any key/);
           await give();
           release();
           await d.waitIdle(page, `the program after ${what} given while it loaded`, errors);
           assert.strictEqual(await page.evaluate(() => trajekPage.session), session,
                              `${what} given while the program loaded`);
           await page.unroute('**/trajek.wasm');
         }
         await expectScreen(page, '\\n', 'the menu after a tap while the program loaded');
         assert.deepStrictEqual(errors, []);
       });
     });

  it('says in the page why the program cannot start: module missing, cut short, or a folder',
     async () => {
       const broken = fs.mkdtempSync(path.join(os.tmpdir(), 'trajek-site-'));
       fs.cpSync(site, broken, { recursive: true });
       const wasm = fs.readFileSync(path.join(site, 'trajek.wasm'));
       const copy = await d.serve(broken);
       try {
         // Each damage is served at the same address: each load must reach the server.
         await withBrowser({ worker: false }, async ({ context }) => {
           const page = context.pages()[0] || (await context.newPage());
           for (const [what, damage, url, message] of [
             ['missing', () => fs.rmSync(path.join(broken, 'trajek.wasm')), copy.url,
              /could not start/],
             ['cut short', () => fs.writeFileSync(path.join(broken, 'trajek.wasm'),
                                                  wasm.subarray(0, wasm.length >> 1)),
              copy.url, /could not start/],
             ['opened from a folder', () => {}, `file://${site}/index.html`,
              /python3 -m http.server/],
           ]) {
             damage();
             await page.goto('about:blank');
             await d.bounded(page.goto(url), 20000, `loading the page with its module ${what}`);
             await page.waitForFunction(() => document.body.dataset.state === 'failed', null,
                                        { timeout: 20000 })
                 .catch(() => assert.fail(`with its module ${what}, the page did not say it failed`));
             assert.match(await page.textContent('#status'), message, `the module ${what}`);
           }
         });
       } finally {
         copy.close();
         fs.rmSync(broken, { recursive: true, force: true });
       }
     });
});
