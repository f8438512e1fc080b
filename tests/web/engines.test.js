// The page in the other browser engines, from Debian's packages: Firefox (firefox-esr, through
// WebDriver BiDi with puppeteer-core) and WebKit (WebKitWebDriver and its MiniBrowser, through
// selenium-webdriver; it needs an X display, so the test runs under tests/e2e/under_xvfb.sh).
// Each built-in case and a case-4 session, typed as keys, and each replayed from a link, must be
// the native program's headless snapshot, pixel for pixel, as in Chromium; so must the pictures
// of the gestures by mouse (the wheel's zoom, a drag's pan, a drop with a velocity), each that of
// the keys the page's link gives.
//   TRAJEK_SITE    the built page folder
//   TRAJEK_NATIVE  the native trajek
'use strict';
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { describe, it: nodeIt, before, after } = require('node:test');
const d = require('./page_driver');
const { builtinCases, caseFour, longestLink } = require('./sessions');
const { keyboardSession } = require('./keyboard_session');
const { keyboardPauseSession } = require('./pause_session');

const { site, native } = d.environment();

const sessions = [...builtinCases, { name: 'a case 4 session', keys: caseFour }];
// With both teaching views: built-in case 1 and the keys of the native golden picture of a body
// dropped at rest at (.5, .5).
const views = ['--zvc', '--libration'];
const viewSessions = [builtinCases[0], {
  name: 'a body dropped at rest',
  keys: 'x4\\n1D-8\\n.5\\n.5\\n0\\n0\\n.012155092\\n-1.5 -1.5\\n1.5 1.5\\n0\\n10\\n.01\\n',
}];
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The page's canvas as base64 RGBA, and whether the program waits with nothing typed ahead.
const canvasScript = `
  const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
  let text = '';
  for (let i = 0; i < data.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
  }
  return btoa(text);`;
const idleScript = `return typeof trajekPage !== 'undefined' && trajekPage.state === 'waiting' &&
                           trajekPage.queued() === 0 &&
                           trajekPage.times.wait >= (trajekPage.times.key || 0);`;

// Where the page is, for a wait that did not end.
const whereScript = `return typeof trajekPage === 'undefined' ? 'no page script at ' + location.href
    : JSON.stringify({ at: location.href, state: trajekPage.state, presents: trajekPage.presents,
                       queued: trajekPage.queued(), runs: trajekPage.runs, times: trajekPage.times,
                       suspended: trajekPage.suspended, paused: trajekPage.paused,
                       turns: trajekPage.turns, now: performance.now(), hidden: document.hidden,
                       status: document.getElementById('status').textContent });`;

// The keys of a key script, each a printable character or the name of a key.
function keysOf(script) {
  const named = { n: 'Enter', e: 'Escape', b: 'Backspace', l: 'ArrowLeft' };
  const keys = [];
  for (let i = 0; i < script.length; ++i) {
    if (script[i] === '\\') {
      ++i;
      keys.push(named[script[i]] || script[i]);
    } else {
      keys.push(script[i]);
    }
  }
  return keys;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
    probe.on('error', reject);
  });
}

// How long one command to a browser, and one session, may take before it counts as hung.
const commandMs = 20000;
const sessionMs = 180000;

// Firefox: a profile in a HOME of its own. A Firefox that started is closed again on any failure
// after, and killed if it will not close: left running, it would keep node from ever ending.
async function firefox() {
  const puppeteer = require('puppeteer-core');
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'trajek-firefox-'));
  const removeHome = () => fs.rmSync(home, { recursive: true, force: true });
  const launching = puppeteer.launch({
    browser: 'firefox', executablePath: d.onPath('firefox-esr'), headless: true,
    env: { ...process.env, HOME: home },
  });
  let browser;
  try {
    browser = await d.bounded(launching, 60000, 'Firefox starting');
  } catch (error) {
    launching.then((late) => late.close(), () => {}).finally(removeHome);
    throw error;
  }
  const close = async () => {
    try {
      await d.bounded(browser.close(), commandMs, 'Firefox closing');
    } catch (error) {
      browser.process()?.kill('SIGKILL');
      throw error;
    } finally {
      removeHome();
    }
  };
  try {
    const page = (await d.bounded(browser.pages(), commandMs, 'Firefox listing its tabs'))[0] ||
                 (await d.bounded(browser.newPage(), commandMs, 'Firefox opening a tab'));
    await d.bounded(page.setViewport({ width: 1280, height: 1000 }), commandMs,
                    'Firefox sizing its viewport');
    return {
      open: (url) => d.bounded(page.goto(url), commandMs, `Firefox loading ${url}`),
      run: (script) => d.bounded(page.evaluate(new Function(script)), commandMs,
                                 'Firefox running a script'),
      press: (key) => d.bounded((async () => {
        if (key === 'Shift+Tab') {
          await page.keyboard.down('Shift');
          await page.keyboard.press('Tab');
          await page.keyboard.up('Shift');
        } else if (key.length === 1) {
          await page.keyboard.type(key);
        } else {
          await page.keyboard.press(key);
        }
      })(), commandMs, `Firefox taking the key ${key}`),
      resize: (width, height) => d.bounded(page.setViewport({ width, height }), commandMs,
                                           'Firefox sizing its viewport'),
      click: (id) => d.bounded(page.click(`#${id}`), commandMs, `Firefox clicking #${id}`),
      drag: (from, to) => d.bounded((async () => {
        await page.mouse.move(from.x, from.y);
        await page.mouse.down();
        await page.mouse.move(to.x, to.y, { steps: 5 });
        await page.mouse.up();
      })(), commandMs, 'Firefox dragging the mouse'),
      wheel: (at, deltaY) => d.bounded((async () => {
        await page.mouse.move(at.x, at.y);
        await page.mouse.wheel({ deltaY });
      })(), commandMs, 'Firefox turning the wheel'),
      // A phone's screen and one finger (puppeteer's touch in Firefox has no second).
      touch: {
        phone: (on) => d.bounded(page.setViewport(on
          ? { width: 390, height: 844, hasTouch: true, isMobile: true }
          : { width: 1280, height: 1000 }), commandMs, 'Firefox sizing its viewport'),
        tap: (at) => d.bounded(page.touchscreen.tap(at.x, at.y), commandMs, 'Firefox\'s tap'),
        tapId: (id) => d.bounded(page.tap(`#${id}`), commandMs, `Firefox tapping #${id}`),
        drag: (from, to) => d.bounded((async () => {
          await page.touchscreen.touchStart(from.x, from.y);
          for (let step = 1; step <= 5; ++step) {
            await page.touchscreen.touchMove(from.x + ((to.x - from.x) * step) / 5,
                                             from.y + ((to.y - from.y) * step) / 5);
          }
          await page.touchscreen.touchEnd();
        })(), commandMs, 'Firefox\'s finger dragging'),
      },
      close,
    };
  } catch (error) {
    await close().catch(() => {});
    throw error;
  }
}

// WebKit: WebKitWebDriver on a free port, driving the MiniBrowser.
async function webkit() {
  const { Builder, By, Key, Origin } = require('selenium-webdriver');
  const port = await freePort();
  const server = spawn(d.onPath('WebKitWebDriver'), [`--port=${port}`], { stdio: 'ignore' });
  const ended = new Promise((resolve) => server.on('exit', resolve));
  // The driver ends with its browser; one that will not end is killed.
  const stop = async () => {
    server.kill();
    await d.bounded(ended, 10000, 'WebKitWebDriver ending').catch((error) => {
      server.kill('SIGKILL');
      throw error;
    });
  };
  let stopped = false;
  try {
    const driver = await d.bounded((async () => {
      for (const until = Date.now() + 20000; !stopped;
           await new Promise((r) => setTimeout(r, 200))) {
        try {
          return await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
          }).build();
        } catch (error) {
          if (Date.now() > until || stopped) {
            throw error;
          }
        }
      }
      throw new Error('WebKit starting was given up');
    })(), 60000, 'WebKit starting');
    const named = { Enter: Key.ENTER, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE,
                    ArrowLeft: Key.ARROW_LEFT, Tab: Key.TAB, Pause: Key.PAUSE };
    return {
      open: (url) => d.bounded(driver.get(url), commandMs, `WebKit loading ${url}`),
      run: (script) => d.bounded(driver.executeScript(script), commandMs,
                                 'WebKit running a script'),
      press: (key) => d.bounded((key === 'Shift+Tab'
        ? driver.actions().keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT)
        : driver.actions().sendKeys(named[key] || key)).perform(), commandMs,
                                `WebKit taking the key ${key}`),
      // The window, made larger by what it keeps beside the page.
      resize: (width, height) => d.bounded((async () => {
        const window = driver.manage().window();
        await window.setRect({ width, height });
        const [inner, innerHeight] =
            await driver.executeScript('return [innerWidth, innerHeight];');
        await window.setRect({ width: 2 * width - inner, height: 2 * height - innerHeight });
      })(), commandMs, 'WebKit sizing its window'),
      click: (id) => d.bounded(driver.findElement(By.id(id)).click(), commandMs,
                               `WebKit clicking #${id}`),
      drag: (from, to) => {
        const at = ({ x, y }) => ({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT });
        let actions = driver.actions().move(at(from)).press();
        for (let step = 1; step <= 5; ++step) {
          actions = actions.move(at({ x: from.x + ((to.x - from.x) * step) / 5,
                                      y: from.y + ((to.y - from.y) * step) / 5 }));
        }
        return d.bounded(actions.release().perform(), commandMs, 'WebKit dragging the mouse');
      },
      wheel: (at, deltaY) => d.bounded(
          driver.actions().scroll(Math.round(at.x), Math.round(at.y), 0, deltaY, Origin.VIEWPORT)
              .perform(), commandMs, 'WebKit turning the wheel'),
      close: async () => {
        try {
          await d.bounded(driver.quit(), commandMs, 'WebKit closing');
        } finally {
          await stop();
        }
      },
    };
  } catch (error) {
    stopped = true;
    await stop().catch(() => {});
    throw error;
  }
}

// The panel's t and steps while a drawing runs, or null.
const panelScript = `
  const figure = (name) => document.querySelector('#figures dd[data-figure="' + name + '"]');
  return trajekPage.state === 'running' && figure('accepted') !== null
      ? { t: Number(figure('t').textContent), accepted: Number(figure('accepted').textContent) }
      : null;`;

// Polls a script until it gives what `wanted` takes, within 30 s.
async function waitFor(engine, script, wanted, what) {
  for (const until = Date.now() + 30000;; await new Promise((resolve) => setTimeout(resolve, 20))) {
    const value = await engine.run(script);
    if (wanted(value)) {
      return value;
    }
    if (Date.now() > until) {
      assert.fail(`${what} did not happen within 30 s (${await engine.run(whereScript)})`);
    }
  }
}
// What the page holds: its program's memory, the trace's state, the private file system's files
// (files -1: none here) and the storage used (-1: not told).
const holdingScript = `return (async () => {
  let files = -1;
  let fileBytes = 0;
  try {
    const root = await navigator.storage.getDirectory();
    files = 0;
    for await (const handle of root.values()) {
      files += 1;
      fileBytes += handle.kind === 'file' ? (await handle.getFile()).size : 0;
    }
  } catch (error) {
    files = -1;
  }
  const usage = navigator.storage && navigator.storage.estimate
      ? (await navigator.storage.estimate()).usage : -1;
  return JSON.stringify(Object.assign({ state: trajekPage.state, wasm: trajekPage.memoryBytes(),
                                        files, fileBytes, usage, bound: trajekTrace.bound },
                                      trajekTrace.state()));
})();`;
const drawingScript = `return typeof trajekPage !== 'undefined' && trajekPage.state === 'running' &&
                               trajekPage.presents > 20;`;
// A far case: a run to TF = 1E300, its points soon off the screen.
const endless = 'x4\\n1D-8\\n.5\\n0\\n0\\n.5\\n.012277471\\n-1.5,-1.2\\n1.5,1.2\\n0\\n1E300\\n.01\\n';
let visits = 0;

async function waitIdle(engine, what) {
  for (const until = Date.now() + 30000; !(await engine.run(idleScript));
       await new Promise((resolve) => setTimeout(resolve, 20))) {
    if (Date.now() > until) {
      assert.fail(`${what} did not happen within 30 s (${await engine.run(whereScript)})`);
    }
  }
}

// The page's point of the screen's pixel (col, row), its centre.
async function pointOf(engine, col, row) {
  const [left, top, width, height] = await engine.run(`
    const box = document.getElementById('screen').getBoundingClientRect();
    return [box.left, box.top, box.width, box.height];`);
  return { x: left + ((col + 0.5) * width) / 640, y: top + ((row + 0.5) * height) / 480 };
}

// The keys of the page's link, once a gesture has typed its own after `before`.
async function typedAfter(engine, before, what) {
  const script = `return new URLSearchParams(new URL(trajekPage.link()).hash.slice(1)).get('keys');`;
  for (const until = Date.now() + 10000; (await engine.run(script)) === before;
       await new Promise((resolve) => setTimeout(resolve, 20))) {
    if (Date.now() > until) {
      assert.fail(`${what} typed no keys within 10 s`);
    }
  }
  await waitIdle(engine, what);
  const keys = await engine.run(script);
  assert.ok(keys.startsWith(`${before}\\nY\\nx4\\n`), `${what} typed ${keys}`);
  return keys;
}

// The canvas is read again, for at most a second, while it differs from the native snapshot:
// under load WebKit has now and then given a canvas a few hundred pixels off the picture, where
// the same session matched when run again. A picture that never comes right still fails, and
// one that needed a second look says so in the test's output.
async function expectScreen(engine, keys, where, options = []) {
  const want = await d.nativeCanvas(native, keys, options);
  for (let look = 1; ; ++look) {
    const canvas = Buffer.from(await engine.run(canvasScript), 'base64');
    const { count } = d.difference(canvas, want);
    if (count === 0 && look > 1) {
      console.log(`# ${where}: the canvas matched at look ${look}`);
    }
    if (count === 0 || look === 10) {
      return d.expectNativeCanvas(canvas, native, keys, where, options);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

let server;
before(async () => {
  server = await d.serve(site);
});
after(() => server?.close());

for (const [name, start] of [['Firefox', firefox], ['WebKit', webkit]]) {
  describe(`the page in ${name}`, () => {
    let engine;
    // WebKitGTK's page now and then stops going on in the middle of a session (its program
    // waits, with nothing left to wait for, while the page still answers scripts) or its web
    // process crashes; the cause is not found. A WebKit session that fails is run once more in a
    // new browser, and says so in the output; one that fails again fails. Firefox has no second
    // run.
    const it = (title, ...rest) => {
      const body = rest.pop();
      const options = rest[0] ?? {};
      if (name !== 'WebKit') {
        return nodeIt(title, options, body);
      }
      const timeout = 2 * (options.timeout ?? sessionMs);
      return nodeIt(title, { ...options, timeout }, async (t) => {
        try {
          return await body(t);
        } catch (error) {
          console.log(`# WebKit: "${title}" failed (${String(error.message).split('\n')[0]}); ` +
                      'once more in a new browser');
          await engine.close().catch(() => {});
          engine = await start();
          return body(t);
        }
      });
    };
    before(async () => {
      engine = await start();
    }, { timeout: 90000 });
    after(() => engine?.close(), { timeout: 60000 });

    for (const { name: session, keys } of sessions) {
      it(`draws ${session} typed as keys, and from a link, as the native program does`,
         { timeout: sessionMs }, async () => {
           await engine.open('about:blank');
           await engine.open(`${server.url}#pace=0`);
           await waitIdle(engine, `${name}'s title`);
           for (const key of keysOf(keys)) {
             await engine.press(key);
           }
           await waitIdle(engine, `${name}'s wait after ${keys}`);
           await expectScreen(engine, keys, `${name}, typed`);
           await engine.open('about:blank');
           await engine.open(`${server.url}#keys=${encodeURIComponent(keys)}&pace=0`);
           await waitIdle(engine, `${name}'s wait after the link of ${keys}`);
           await expectScreen(engine, keys, `${name}, from a link`);
         });
    }

    it('replays a link of the longest keys a link carries as the native program does', async () => {
      assert.strictEqual(longestLink.length, 65536);
      await engine.open('about:blank');
      const start = Date.now();
      await engine.open(`${server.url}#keys=${encodeURIComponent(longestLink)}&pace=0`);
      await waitIdle(engine, `${name}'s wait after the longest link`);
      console.log(`# ${name} replayed a link of 65536 bytes of keys in ${Date.now() - start} ms`);
      await expectScreen(engine, longestLink, `${name}, from the longest link`);
    });

    it('zooms by the wheel, pans by a drag and drops a body with a velocity as the native ' +
       'program draws the link\'s keys', { timeout: sessionMs }, async () => {
      const first = 'x1\\n1D-8\\n';
      await engine.open('about:blank');
      await engine.open(`${server.url}#keys=${encodeURIComponent(first)}&pace=0`);
      await waitIdle(engine, `${name}'s case 1`);
      await engine.wheel(await pointOf(engine, 400, 300), -100);
      const zoomed = await typedAfter(engine, first, `${name}'s wheel`);
      await expectScreen(engine, zoomed, `${name}, zoomed by the wheel`);
      await engine.drag(await pointOf(engine, 300, 240), await pointOf(engine, 200, 300));
      const panned = await typedAfter(engine, zoomed, `${name}'s drag`);
      await expectScreen(engine, panned, `${name}, panned by a drag`);
      await engine.click('drop');
      await engine.drag(await pointOf(engine, 320, 200), await pointOf(engine, 380, 150));
      const dropped = await typedAfter(engine, panned, `${name}'s drop`);
      const fields = dropped.slice(panned.length).split('\\n');
      assert.ok(Number(fields[6]) > 0 && Number(fields[7]) > 0, `${name}'s velocity ${fields}`);
      await expectScreen(engine, dropped, `${name}, a body dropped with a velocity`);
    });

    it('takes a case by taps and drops a body with a velocity by a finger on a phone\'s screen, ' +
       'as the native program draws the link\'s keys', { timeout: sessionMs }, async (t) => {
      if (!engine.touch) {
        t.skip(`${name}'s driver gives no touch here`);
        return;
      }
      await engine.touch.phone(true);
      try {
        await engine.open('about:blank');
        await engine.open(`${server.url}#pace=0`);
        await waitIdle(engine, `${name}'s title`);
        // The first touch shows the key row, and the screen moves: the title takes it.
        await engine.touch.tap(await pointOf(engine, 320, 240));
        await waitIdle(engine, `${name}'s menu after a tap`);
        await engine.run('return new Promise((resolve) => requestAnimationFrame(() => ' +
                         'requestAnimationFrame(() => resolve(true))));');
        await engine.touch.tap(await pointOf(engine, 300, 40 + 7 * 16 + 8));
        await waitIdle(engine, `${name}'s tolerance prompt after a tap on the first entry`);
        await engine.touch.tapId('recommended');
        await waitIdle(engine, `${name}'s case 1 after a tap on the recommended tolerance`);
        const first = '\\n1\\n1D-8\\n';
        await expectScreen(engine, first, `${name}, case 1 by taps`);
        await engine.touch.tapId('drop');
        await engine.touch.drag(await pointOf(engine, 250, 300), await pointOf(engine, 250, 250));
        const dropped = await typedAfter(engine, first, `${name}'s finger`);
        const fields = dropped.slice(first.length).split('\\n');
        assert.ok(fields[6] === '0' && Number(fields[7]) > 0, `${name}'s velocity ${fields}`);
        await expectScreen(engine, dropped, `${name}, a body dropped by a finger`);
      } finally {
        await engine.touch.phone(false);
      }
    });

    it('is used by the keyboard alone, every control on the way, to the native picture of the ' +
       'copied link', { timeout: sessionMs }, async () => {
      await keyboardSession({ ...engine, keysWorkControls: name !== 'Firefox' }, server.url, {
        name, downloads: false,
        expectScreen: (keys, where, options) => expectScreen(engine, keys, where, options),
      });
    });

    it('holds a paced drawing by Pause and goes on by the Pause button, to the native picture of ' +
       'the keys of the link, which replays the same', { timeout: sessionMs }, async () => {
      await keyboardPauseSession(engine, server.url, {
        name, clickButtons: name === 'Firefox',
        expectScreen: (keys, where) => expectScreen(engine, keys, where),
      });
    });

    // A far case drawn at full speed for 21 s, its trace kept or not: the storage, and where
    // there is no private file system the trace in memory, stay within the trace's bound.
    for (const kept of [true, false]) {
      it(`holds its memory and its storage through a long drawing, the trace ` +
         `${kept ? 'kept' : 'not kept'}`, { timeout: sessionMs }, async () => {
        await engine.open('about:blank');
        await engine.open(`${server.url}?visit=${++visits}#pace=0&trace=${kept ? 'on' : 'off'}`);
        await waitIdle(engine, `${name}'s title`);
        const before = JSON.parse(await engine.run(holdingScript));
        // From a link: keys typed one by one are sometimes lost in WebKit under load.
        await engine.open(`${server.url}?visit=${++visits}#keys=${encodeURIComponent(endless)}` +
                          `&pace=0&trace=${kept ? 'on' : 'off'}`);
        for (const until = Date.now() + 20000; !(await engine.run(drawingScript));
             await new Promise((resolve) => setTimeout(resolve, 50))) {
          if (Date.now() > until) {
            const state = await engine.run(`return typeof trajekPage === 'undefined' ? location.href
                : [location.href, trajekPage.state, trajekPage.presents,
                   document.getElementById('notice').textContent].join(' ');`);
            assert.fail(`${name}: the far case did not start drawing within 20 s (${state})`);
          }
        }
        const samples = [];
        for (let i = 0; i < 22; ++i) {
          samples.push(JSON.parse(await engine.run(holdingScript)));
          await new Promise((resolve) => setTimeout(resolve, 1000));
        }
        const [first, last] = [samples[0], samples[samples.length - 1]];
        const mb = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;
        console.log(`# ${name}, the trace ${kept ? 'kept' : 'not kept'}: ` +
                    `${last.onDisk ? 'on disk' : 'in memory'} ${mb(first.kept)} to ` +
                    `${mb(last.kept)}; storage ${mb(before.usage)} before, to ` +
                    `${mb(last.usage)}; files ${last.files} of ${mb(last.fileBytes)}; ` +
                    `WebAssembly memory ${mb(last.wasm)}`);
        assert.ok(samples.every((s) => s.state === 'running'), `${name}: the drawing ended`);
        assert.ok(samples.every((s) => s.keep === kept && s.kept <= s.bound &&
                                       s.fileBytes <= s.bound && s.wasm === first.wasm),
                  `${name}: the trace went past its bound, or the memory grew`);
        assert.ok(samples.every((s) => s.usage <= before.usage + (kept ? s.bound + 4e6 : 1e6)),
                  `${name}: the storage grew past the trace's bound`);
        if (kept) {
          assert.ok(last.cut && last.kept > last.bound - (1 << 20),
                    `${name}: the trace kept (${mb(last.kept)}) did not reach its bound`);
        } else {
          assert.ok(samples.every((s) => s.kept === 0 && s.files <= 0),
                    `${name}: a trace not asked for was kept`);
        }
        await engine.open('about:blank');
      });
    }

    it('closes case 1 by Tab and Enter on "Close this orbit", and draws its family with both ' +
       'views by "Family", each as the native program does and again from its link',
       { timeout: sessionMs }, async () => {
      const first = 'x1\\n1D-8\\n';
      const linked = `return new URL(trajekPage.link()).hash.slice(1);`;
      // Starts the closing run by the button and waits for its finished picture; the link's
      // keys and closing.
      const closedBy = async (press, what) => {
        await engine.open('about:blank');
        await engine.open(`${server.url}#keys=${encodeURIComponent(first)}&pace=0` +
                          `&views=${what === 'family' ? 'zvc,libration' : ''}`);
        await waitIdle(engine, `${name}'s case 1 before the ${what}`);
        const runs = await engine.run('return trajekPage.runs;');
        await press();
        const shown = `return trajekPage.runs > ${runs} && document.body.classList.contains(` +
                      `'at-picture') && ${idleScript.replace(/^return /, '').replace(/;$/, '')};`;
        for (const until = Date.now() + 60000; !(await engine.run(shown));
             await new Promise((resolve) => setTimeout(resolve, 20))) {
          if (Date.now() > until) {
            const state = await engine.run('return JSON.stringify([trajekPage.state, ' +
                                           'trajekPage.runs, trajekPage.session, ' +
                                           'document.body.className, location.hash]);');
            assert.fail(`${name}'s ${what} was not drawn within 60 s (page: ${state})`);
          }
        }
        return new URLSearchParams(await engine.run(linked));
      };
      const closed = await closedBy(async () => {
        for (let i = 0; (await engine.run('return document.activeElement?.id;')) !== 'close-orbit';
             ++i) {
          assert.ok(i < 60, `${name}: Tab did not reach "Close this orbit"`);
          await engine.press('Tab');
        }
        // Firefox's keys through WebDriver BiDi reach a button but do not press it (as in the
        // keyboard session): there the click is the script's, as Enter's would be.
        if (name === 'Firefox') {
          await engine.run('document.getElementById("close-orbit").click();');
        } else {
          await engine.press('Enter');
        }
      }, 'closed orbit');
      assert.strictEqual(closed.get('keys'), 'x1\\n1E-08\\n');
      assert.strictEqual(closed.get('close'), '2');
      await expectScreen(engine, closed.get('keys'), `${name}, case 1 closed`, ['--close']);
      const family = await closedBy(() => engine.click('family'), 'family');
      assert.strictEqual(family.get('family'), '20');
      const familyOptions = ['--family=20', ...views];
      await expectScreen(engine, family.get('keys'), `${name}, the family of case 1`, familyOptions);
      await engine.open('about:blank');
      await engine.open(`${server.url}#${family.toString()}`);
      await waitIdle(engine, `${name}'s family from its link`);
      await expectScreen(engine, family.get('keys'), `${name}, the family from its link`,
                         familyOptions);
    });

    for (const { name: session, keys } of viewSessions) {
      it(`draws ${session} with both views as the native program does`, { timeout: sessionMs },
         async () => {
           await engine.open('about:blank');
           await engine.open(`${server.url}#pace=0&views=zvc,libration`);
           await waitIdle(engine, `${name}'s title`);
           for (const key of keysOf(keys)) {
             await engine.press(key);
           }
           await waitIdle(engine, `${name}'s wait after ${keys}`);
           await expectScreen(engine, keys, `${name}, with both views`, views);
         });
    }

    it('fills the panel as a paced drawing goes', { timeout: sessionMs }, async () => {
      const keys = builtinCases[0].keys;
      await engine.open('about:blank');
      await engine.open(`${server.url}#keys=${encodeURIComponent(keys)}&pace=0.5`);
      const first = await waitFor(engine, panelScript, (seen) => seen && seen.accepted > 0,
                                  `${name}'s panel with a step during the paced drawing`);
      const later = await waitFor(engine, panelScript,
                                  (seen) => seen && seen.accepted > first.accepted,
                                  `${name}'s panel with more steps during the paced drawing`);
      assert.ok(later.t > first.t, `${name}: t went from ${first.t} to ${later.t}`);
      await waitIdle(engine, `${name}'s end of the paced drawing`);
    });

    it('redraws a finished picture at once when a view is toggled', { timeout: sessionMs },
       async () => {
         const keys = builtinCases[0].keys;
         await engine.open('about:blank');
         await engine.open(`${server.url}#keys=${encodeURIComponent(keys)}&pace=0.5&views=`);
         await waitIdle(engine, `${name}'s finished case 1`);
         const runs = await engine.run('return trajekPage.runs;');
         await engine.run(`document.getElementById('view-libration').click();`);
         await waitFor(engine, 'return trajekPage.runs;', (now) => now > runs,
                       `${name}'s end of the run the toggle replays`);
         await waitIdle(engine, `${name}'s replayed case 1`);
         await expectScreen(engine, keys, `${name}, replayed with the libration points`,
                            ['--libration']);
       });

    it('shows the question and the answer typed as 16 px text at 360 x 640', { timeout: sessionMs },
       async () => {
         await engine.resize(360, 640);
         try {
           await engine.open('about:blank');
           await engine.open(`${server.url}#keys=${encodeURIComponent('x1\\n1D-')}&pace=0`);
           await waitIdle(engine, `${name}'s tolerance half typed`);
           const shown = await engine.run(`
             const style = (id) => getComputedStyle(document.getElementById(id));
             const text = (id) => document.getElementById(id).textContent;
             return { width: innerWidth, question: text('prompt-question'),
                      answer: text('prompt-answer'), shown: style('prompt').display !== 'none',
                      sizes: ['prompt-question', 'prompt-answer'].map((id) => style(id).fontSize),
                      glyph: document.getElementById('screen').getBoundingClientRect().width /
                             80 };`);
           assert.ok(shown.glyph < 7, `${name}: glyphs ${shown.glyph} px wide at ${shown.width}`);
           assert.deepStrictEqual(
               [shown.question, shown.answer, shown.shown, shown.sizes],
               ['Please input the convergence tolerance (a value of 1D-8 is recommended)', '1D-',
                true, ['16px', '16px']], `${name} at ${shown.width} px`);
         } finally {
           await engine.resize(1280, 1000);
         }
       });

    it('gives the screen the whole width of a 600 x 450 frame', { timeout: sessionMs },
       async () => {
         await engine.resize(600, 450);
         try {
           await engine.open('about:blank');
           await engine.open(`${server.url}#pace=0`);
           await waitIdle(engine, `${name}'s title`);
           const seen = await engine.run(`
             const box = document.getElementById('screen').getBoundingClientRect();
             return { room: [document.documentElement.clientWidth, innerHeight],
                      screen: [box.top, box.width, box.bottom] };`);
           const [width, height] = seen.room;
           assert.ok(height <= 560 && height >= 0.75 * width - 1,
                     `${name}: a ${width} x ${height} frame is no short frame`);
           assert.ok(seen.screen[1] >= width - 1 && seen.screen[0] >= 0 &&
                     seen.screen[2] <= height + 0.01,
                     `${name}: the screen is ${JSON.stringify(seen.screen)} in ` +
                     `${width} x ${height}`);
         } finally {
           await engine.resize(1280, 1000);
         }
       });
  });
}
