// What the browser tests and the figures share: the built page served on 127.0.0.1, Debian's
// Chromium driven by playwright-core, keys typed from a key script, the canvas read back, the
// native program's headless snapshot of the same keys, and the memory of Chromium's processes.
// Every wait is bounded and says what did not happen.
'use strict';
const assert = require('node:assert');
const { spawn, execFile } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { decodePng, asCanvas } = require('./png');

function fail(what) {
  throw new Error(what);
}

// What every browser test is given: the built page folder (TRAJEK_SITE) and the native trajek
// (TRAJEK_NATIVE) whose snapshots the page must equal.
function environment() {
  const site = process.env.TRAJEK_SITE;
  const native = process.env.TRAJEK_NATIVE;
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
    fail(`TRAJEK_SITE (${site}) has no page`);
  }
  if (!native || !fs.existsSync(native)) {
    fail(`the native trajek ${native} is missing: build the release preset first ` +
         '(cmake --workflow --preset release) or name a native build by TRAJEK_NATIVE_BUILD');
  }
  return { site, native };
}

// Resolves with what `promise` gives, or fails after `ms` saying what did not happen.
function bounded(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not happen within ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// python3 -m http.server on a port the system picks, bound to the loopback address only;
// requests() tells what it has been asked for so far, each path with its status.
async function serve(dir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                   '--directory', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
  const requests = [];
  let log = '';
  server.stderr.on('data', (chunk) => {
    log += chunk;
    const lines = log.split('\n');
    log = lines.pop();
    for (const line of lines) {
      const match = /"GET (\S+) HTTP\/[\d.]+" (\d{3})/.exec(line);
      if (match) {
        requests.push({ path: match[1], status: Number(match[2]) });
      }
    }
  });
  const port = await bounded(new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match) {
        resolve(Number(match[1]));
      }
    });
    server.on('exit', (code) => reject(new Error(`the web server ended with status ${code}`)));
  }), 10000, 'the web server saying its port').catch((error) => {
    // A server left running would keep node from ever ending.
    server.kill('SIGKILL');
    throw error;
  });
  const ended = new Promise((resolve) => server.on('exit', resolve));
  // close() resolves once the server has ended, and with it every connection to it.
  return {
    url: `http://127.0.0.1:${port}/`,
    requests: () => [...requests],
    close: () => {
      server.kill();
      return bounded(ended, 10000, 'the web server ending');
    },
  };
}

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const file = path.join(dir, name);
    if (dir && fs.existsSync(file)) {
      return file;
    }
  }
  return fail(`no ${name} on PATH`);
}

// Headless Chromium with a fresh profile that is removed again by close(); `touch` emulates a
// phone or tablet: a mobile viewport and touch events; without `worker` its pages have no service
// worker, and so load every file from the server each time. Its pages draw as fast as they
// compute until a page's speed is set otherwise.
async function launchBrowser({ width = 1280, height = 1000, ratio = 1, touch = false,
                               worker = true } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trajek-chromium-'));
  const removeProfile = () => fs.rmSync(profile, { recursive: true, force: true });
  const launching = chromium.launchPersistentContext(profile, {
    executablePath: onPath('chromium'),
    headless: true,
    viewport: { width, height },
    deviceScaleFactor: ratio,
    isMobile: touch,
    hasTouch: touch,
    serviceWorkers: worker ? 'allow' : 'block',
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  let context;
  try {
    context = await bounded(launching, 60000, 'Chromium starting');
  } catch (error) {
    // One that starts after all is closed at once, or it would keep node from ending.
    launching.then((late) => late.close(), () => {}).finally(removeProfile);
    throw error;
  }
  const close = async () => {
    try {
      await bounded(context.close(), 20000, 'Chromium closing');
    } catch (error) {
      killProfile(profile);
      throw error;
    } finally {
      removeProfile();
    }
  };
  try {
    await bounded(context.addInitScript(() => {
      try {
        if (localStorage.getItem('trajek-pace') === null) {
          localStorage.setItem('trajek-pace', '0');
        }
      } catch (error) {
        // A page without storage (about:blank) draws nothing.
      }
    }), 20000, 'Chromium taking the pages\' first script');
  } catch (error) {
    await close().catch(() => {});
    throw error;
  }
  return { context, memory: () => processMemory(profile), close };
}

const processIds = () => fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name)).map(Number);
// A process's file in /proc, or '' once it has ended.
const procFile = (pid, name) => {
  try {
    return fs.readFileSync(`/proc/${pid}/${name}`, 'utf8');
  } catch (error) {
    return '';
  }
};

// Ends every process of a Chromium started on `profile` that would not close.
function killProfile(profile) {
  for (const pid of processIds()) {
    if (procFile(pid, 'cmdline').split('\0').includes(`--user-data-dir=${profile}`)) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch (error) {
        // Ended meanwhile.
      }
    }
  }
}

// The memory of a Chromium started on `profile`, all its processes together: the memory each has
// written and shares with no other process (Private_Dirty in /proc/PID/smaps_rollup), in bytes.
// Unlike their resident or proportional sizes, it stays the same when other programs map the same
// libraries, or come and go.
function processMemory(profile) {
  const children = new Map();
  let root = null;
  for (const pid of processIds()) {
    const stat = procFile(pid, 'stat');
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    children.set(parent, [...(children.get(parent) || []), pid]);
    const command = procFile(pid, 'cmdline').split('\0');
    if (command.includes(`--user-data-dir=${profile}`) &&
        !command.some((arg) => arg.startsWith('--type='))) {
      root = pid;
    }
  }
  if (root === null) {
    fail(`no Chromium process runs on the profile ${profile}`);
  }
  let bytes = 0;
  for (const tree = [root]; tree.length > 0;) {
    const pid = tree.pop();
    tree.push(...(children.get(pid) || []));
    const written = /^Private_Dirty:\s+(\d+) kB/m.exec(procFile(pid, 'smaps_rollup'));
    bytes += written ? Number(written[1]) * 1024 : 0;
  }
  return bytes;
}

// The built page served for the tests of a file and one Chromium for them, from before the first
// to after the last.
// A browser for one test, closed after it however the test ends.
async function withBrowser(options, body) {
  const browser = await launchBrowser(options);
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

function servedWithBrowser(site) {
  const { before, after } = require('node:test');
  const fixture = { server: null, browser: null };
  before(async () => {
    fixture.server = await serve(site);
    fixture.browser = await launchBrowser();
  });
  after(async () => {
    try {
      await fixture.browser?.close();
    } finally {
      await fixture.server?.close();
    }
  });
  return fixture;
}

// Opens the page and waits for the title screen's wait for a key.
async function openPage(context, url) {
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await bounded(page.goto(url), 20000, `loading ${url}`);
  await waitIdle(page, 'the title screen waiting for a key', errors);
  return { page, errors };
}

// Waits until the program waits for a key with nothing typed ahead, after the last key typed.
async function waitIdle(page, what, errors = [], ms = 30000) {
  try {
    await page.waitForFunction(() => typeof trajekPage !== 'undefined' &&
                                     trajekPage.state === 'waiting' && trajekPage.queued() === 0 &&
                                     trajekPage.times.wait >= (trajekPage.times.key || 0),
                               null, { timeout: ms, polling: 10 });
  } catch (error) {
    const state = await bounded(page.evaluate(() => typeof trajekPage === 'undefined'
      ? 'no script' : trajekPage.state), 5000, 'reading the page state').catch((e) => e.message);
    fail(`${what} did not happen within ${ms} ms (page state: ${state}` +
         `${errors.length ? '; page errors: ' + errors.join('; ') : ''})`);
  }
}

async function waitState(page, state, what, ms = 30000) {
  try {
    await page.waitForFunction((s) => trajekPage.state === s, state, { timeout: ms, polling: 5 });
  } catch (error) {
    fail(`${what} did not happen within ${ms} ms`);
  }
}

// Types a key script as the headless mode reads it: \n Enter, \e Esc, \b Backspace, \l Left,
// \c Ctrl+Break, \\ a backslash.
async function typeKeys(page, script) {
  const named = { n: 'Enter', e: 'Escape', b: 'Backspace', l: 'ArrowLeft', c: 'Control+Pause' };
  for (let i = 0; i < script.length; ++i) {
    if (script[i] === '\\' && named[script[i + 1]]) {
      await page.keyboard.press(named[script[++i]]);
    } else {
      if (script[i] === '\\') {
        ++i;
      }
      await page.keyboard.type(script[i]);
    }
  }
}

async function readCanvas(page) {
  const base64 = await page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d')
                         .getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

function run(file, args, options = {}) {
  return new Promise((resolve, reject) => {
    execFile(file, args, { encoding: 'buffer', maxBuffer: 1 << 30, timeout: 120000, ...options },
             (error, stdout, stderr) => {
               if (error && error.code === undefined) {
                 reject(error);
               } else {
                 resolve({ status: error ? error.code : 0, stdout, stderr });
               }
             });
  });
}

// The canvas the page should show for a key script: the native headless snapshot, centred;
// options go on the native command line (--zvc, say).
async function nativeCanvas(nativeTrajek, keys, options = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trajek-snap-'));
  try {
    const file = path.join(dir, 'snap.png');
    const result = await run(nativeTrajek,
                             ['--headless', '--keys', keys, '--snap', file, ...options]);
    if (result.status !== 0) {
      fail(`native trajek ended with status ${result.status}: ${result.stderr}`);
    }
    return asCanvas(decodePng(fs.readFileSync(file)));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Pixels that differ between two RGBA pictures of one size (640 wide unless said), and the first.
function difference(actual, expected, width = 640) {
  let count = 0;
  let first = null;
  if (actual.length !== expected.length) {
    return { count: Infinity, first: `sizes ${actual.length / 4} and ${expected.length / 4} pixels` };
  }
  for (let i = 0; i < actual.length / 4; ++i) {
    if (actual.readUInt32BE(4 * i) !== expected.readUInt32BE(4 * i)) {
      if (first === null) {
        first = `x ${i % width}, y ${Math.floor(i / width)}`;
      }
      ++count;
    }
  }
  return { count, first };
}

// Fails unless a canvas is, pixel for pixel, the native snapshot of the keys (with the options
// on the native command line), saying where the test was and the first pixel that differs.
async function expectNativeCanvas(canvas, nativeTrajek, keys, where, options = []) {
  const { count, first } = difference(canvas, await nativeCanvas(nativeTrajek, keys, options));
  const snapshot = options.length ? `${options.join(' ')} snapshot` : 'snapshot';
  assert.strictEqual(count, 0, `${where}: ${count} pixels differ from the native ${snapshot} of ` +
                               `${keys}, the first at ${first}`);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

module.exports = { environment, bounded, serve, launchBrowser, withBrowser, servedWithBrowser, openPage, waitIdle,
                   waitState, typeKeys, readCanvas, nativeCanvas, difference, expectNativeCanvas,
                   run, onPath, median };
