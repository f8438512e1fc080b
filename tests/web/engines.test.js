// The page in the other browser engines, from Debian's packages: Firefox (firefox-esr, through
// WebDriver BiDi with puppeteer-core) and WebKit (WebKitWebDriver and its MiniBrowser, through
// selenium-webdriver; it needs an X display, so the test runs under tests/e2e/under_xvfb.sh).
// Each built-in case and a case-4 session, typed as keys, and each replayed from a link, must be
// the native program's headless snapshot, pixel for pixel, as in Chromium.
//   TRAJEK_SITE    the built page folder
//   TRAJEK_NATIVE  the native trajek
'use strict';
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { describe, it, before, after } = require('node:test');
const d = require('./page_driver');
const { builtinCases, caseFour, longestLink } = require('./sessions');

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
      press: (key) => d.bounded(key.length === 1 ? page.keyboard.type(key)
                                                 : page.keyboard.press(key), commandMs,
                                `Firefox taking the key ${key}`),
      resize: (width, height) => d.bounded(page.setViewport({ width, height }), commandMs,
                                           'Firefox sizing its viewport'),
      close,
    };
  } catch (error) {
    await close().catch(() => {});
    throw error;
  }
}

// WebKit: WebKitWebDriver on a free port, driving the MiniBrowser.
async function webkit() {
  const { Builder, Key } = require('selenium-webdriver');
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
                    ArrowLeft: Key.ARROW_LEFT };
    return {
      open: (url) => d.bounded(driver.get(url), commandMs, `WebKit loading ${url}`),
      run: (script) => d.bounded(driver.executeScript(script), commandMs,
                                 'WebKit running a script'),
      press: (key) => d.bounded(driver.actions().sendKeys(named[key] || key).perform(), commandMs,
                                `WebKit taking the key ${key}`),
      // The window, made larger by what it keeps beside the page.
      resize: (width, height) => d.bounded((async () => {
        const window = driver.manage().window();
        await window.setRect({ width, height });
        const [inner, innerHeight] = await driver.executeScript('return [innerWidth, innerHeight];');
        await window.setRect({ width: 2 * width - inner, height: 2 * height - innerHeight });
      })(), commandMs, 'WebKit sizing its window'),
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
      assert.fail(`${what} did not happen within 30 s`);
    }
  }
}

async function waitIdle(engine, what) {
  for (const until = Date.now() + 30000; !(await engine.run(idleScript));
       await new Promise((resolve) => setTimeout(resolve, 20))) {
    if (Date.now() > until) {
      assert.fail(`${what} did not happen within 30 s`);
    }
  }
}

const expectScreen = async (engine, keys, where, options = []) =>
  d.expectNativeCanvas(Buffer.from(await engine.run(canvasScript), 'base64'), native, keys, where,
                       options);

let server;
before(async () => {
  server = await d.serve(site);
});
after(() => server?.close());

for (const [name, start] of [['Firefox', firefox], ['WebKit', webkit]]) {
  describe(`the page in ${name}`, () => {
    let engine;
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
                      glyph: document.getElementById('screen').getBoundingClientRect().width / 80 };`);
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
                     `${name}: the screen is ${JSON.stringify(seen.screen)} in ${width} x ${height}`);
         } finally {
           await engine.resize(1280, 1000);
         }
       });
  });
}
