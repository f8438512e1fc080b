// The web build's figures, measured in Debian's headless Chromium against the built page served
// on 127.0.0.1: download size, page load to the title, Enter to the finished picture of each
// built-in case, Ctrl+Break to the end screen in a run to TF = 1E300, the trace and the memory
// of such a run, and the page's CPU while it waits for a key. Times come from the page's own
// performance.now() stamps (trajekPage.times), so they leave out the driver's round trips.
//   node bench/web/figures.js [SITE]     (SITE: build/web/site unless given)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const d = require('../../tests/web/page_driver');
const { builtinCases } = require('../../tests/web/sessions');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/site'));
const repeats = 7;
const endless = 'x4\\n1D-8\\n.5\\n0\\n0\\n.5\\n.012277471\\n-1.5,-1.2\\n1.5,1.2\\n0\\n1E300\\n.01\\n';

const { median } = d;
const ms = (value) => `${value.toFixed(1)} ms`;
const spread = (values) => `${ms(median(values))} (${ms(Math.min(...values))}–${ms(Math.max(...values))})`;

// The files the page needs to reach its title, which a visit gets either from the server or from
// its service worker.
const pageFiles = ['index.html', 'trajek.js', 'trajek.wasm'];
// How the page's files reached it, by the page's own resource timing: through a service worker
// (workerStart set), or from the network (bytes transferred) rather than the HTTP cache.
const howLoaded = (page) => page.evaluate((files) => {
  const entries = [...performance.getEntriesByType('navigation'),
                   ...performance.getEntriesByType('resource')];
  return files.map((file) => {
    const url = new URL(file === 'index.html' ? './' : file, location.href).href;
    const entry = entries.find(({ name }) => name.split('#')[0] === url);
    return { file, seen: entry !== undefined, worker: (entry?.workerStart || 0) > 0,
             network: (entry?.transferSize || 0) > 0 };
  });
}, pageFiles);

// The files a server has sent whole (status 200), by name.
const sentWhole = (server) => server.requests().filter(({ status }) => status === 200)
    .map(({ path: file }) => (file === '/' ? 'index.html' : decodeURIComponent(file.slice(1))));

function fail(what) {
  throw new Error(what);
}

// A true first visit: a Chromium on a fresh profile (no service worker, an empty HTTP cache) and
// a server of its own, checked to have sent every file the page needs during the visit to a page
// that no worker controlled. Its time to the title, and with `download`, what it downloads,
// gzipped as a server would send it: every file the server sent whole, the page's own loads and
// its service worker's, until the worker has kept the page's files and controls the page.
async function firstVisit(download) {
  const server = await d.serve(site);
  const browser = await d.launchBrowser();
  try {
    const { page } = await d.openPage(browser.context, server.url);
    const title = await page.evaluate(() => trajekPage.times.title);
    for (const { file, seen, worker, network } of await howLoaded(page)) {
      if (!seen || worker || !network) {
        fail(`a first visit got ${file} ${!seen ? 'unseen' : worker ? 'through a service worker'
                                                                    : 'from the HTTP cache'}`);
      }
    }
    // The server logs a request as it answers it: its lines may reach us just after the page.
    for (const until = Date.now() + 5000;
         !pageFiles.every((file) => sentWhole(server).includes(file));) {
      if (Date.now() > until) {
        fail(`a first visit got only ${sentWhole(server).join(', ')} from the server`);
      }
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    if (!download) {
      return { title };
    }
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: 20000, polling: 50 });
    // Whatever the browser fetches after the load (a favicon, the manifest) has its time.
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const gz = (file) => execFileSync('gzip', ['-9', '-c', path.join(site, file)]).length;
    const each = sentWhole(server).map((file) => [file, gz(file)]);
    const total = each.reduce((sum, [, bytes]) => sum + bytes, 0);
    return { title, download: `${total} bytes, ${(total / 1024).toFixed(1)} KiB (` +
             each.map(([file, bytes]) => `${file} ${(bytes / 1024).toFixed(1)}`).join(', ') + ')' };
  } finally {
    await browser.close();
    await server.close();
  }
}

async function main() {
  const first = [await firstVisit(true)];
  for (let i = 1; i < repeats; ++i) {
    first.push(await firstVisit(false));
  }
  const rows = [['what a first visit downloads, gzip -9', first[0].download],
                ['page load to the title on a first visit (a fresh profile: no service worker, ' +
                 'nothing cached; navigation start to the wait for a key)',
                 `median of ${repeats} ${spread(first.map(({ title }) => title))}`]];
  const server = await d.serve(site);
  const browser = await d.launchBrowser();
  try {
    // Main-thread task and script time of the page (Chromium's Performance.getMetrics) over five
    // seconds at the title's wait for a key, a second after it began; beside it, about:blank's.
    const idle = async (url) => {
      const page = browser.context.pages()[0];
      await page.goto(url);
      if (url !== 'about:blank') {
        await d.waitIdle(page, 'the title screen waiting for a key');
      }
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const cdp = await browser.context.newCDPSession(page);
      await cdp.send('Performance.enable');
      const metrics = async () => Object.fromEntries(
          (await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
      const before = await metrics();
      await new Promise((resolve) => setTimeout(resolve, 5000));
      const after = await metrics();
      await cdp.detach();
      return `task ${ms(1000 * (after.TaskDuration - before.TaskDuration))}, script ` +
             `${ms(1000 * (after.ScriptDuration - before.ScriptDuration))}`;
    };
    const idleRows = [['CPU at a wait for a key over 5 s (main thread)', await idle(server.url)]];
    idleRows.push(['the same for about:blank', await idle('about:blank')]);

    // Repeated visits: the service worker controls the page (the visits above have installed
    // it) and serves its files, or the browser's memory cache does (the script): none of them
    // comes from the server.
    await (await d.openPage(browser.context, server.url)).page.waitForFunction(
        () => navigator.serviceWorker.controller !== null, null, { timeout: 20000, polling: 50 });
    const loads = [];
    for (let i = 0; i < repeats; ++i) {
      const asked = server.requests().length;
      const { page } = await d.openPage(browser.context, server.url);
      const title = await page.evaluate(() => trajekPage.times.title);
      const fetched = server.requests().slice(asked).map(({ path: file }) => file);
      const loaded = await howLoaded(page);
      if (!loaded[0].worker || loaded.some(({ network }) => network) ||
          pageFiles.some((file) => fetched.includes(`/${file}`)) || fetched.includes('/')) {
        fail(`a repeated visit was not served by the service worker and the caches (from the ` +
             `network: ${loaded.filter(({ network }) => network).map(({ file }) => file)
                                .join(', ') || 'nothing'}; the server was asked for ` +
             `${fetched.join(', ') || 'nothing'})`);
      }
      loads.push(title);
    }
    rows.push(['page load to the title on a repeated visit (the service worker and the ' +
               'caches serve it)',
               `median of ${repeats} ${spread(loads)}`]);

    for (const { name, keys } of builtinCases) {
      const times = [];
      for (let i = 0; i < repeats; ++i) {
        const { page, errors } = await d.openPage(browser.context, server.url);
        await d.typeKeys(page, keys);
        await d.waitIdle(page, `the finished picture of ${name}`, errors);
        const t = await page.evaluate(() => trajekPage.times);
        times.push(t.wait - t.key);
      }
      rows.push([`Enter to the finished picture, ${name}`, spread(times)]);
    }

    // The longest task of the page's main thread while it draws, from a PerformanceObserver of
    // long tasks (50 ms and more) and the gaps between the pictures put on the canvas.
    const breaks = [];
    const longest = [];
    for (let i = 0; i < repeats; ++i) {
      const { page } = await d.openPage(browser.context, server.url);
      await page.evaluate(() => {
        window.longTasks = [];
        new PerformanceObserver((list) => window.longTasks.push(...list.getEntries()))
            .observe({ type: 'longtask' });
      });
      await d.typeKeys(page, endless);
      await page.waitForFunction(() => trajekPage.presents > 30 + Math.random() * 30, null,
                                 { timeout: 30000, polling: 5 });
      longest.push(await page.evaluate(() => Math.max(0, ...window.longTasks.map((t) => t.duration))));
      await page.keyboard.press('Control+Pause');
      await d.waitState(page, 'ended', 'the end screen after Ctrl+Break', 5000);
      const t = await page.evaluate(() => trajekPage.times);
      breaks.push(t.ended - t.breakKey);
    }
    rows.push(['Ctrl+Break to the end screen, run to TF = 1E300', spread(breaks)],
              ['longest task of 50 ms or more during that drawing (0: none)', spread(longest)]);

    // What a long drawing keeps: its trace, kept on disk up to its bound, and the memory of all
    // of Chromium's processes (what they have written, Private_Dirty) over 20 s of it, from 2 s
    // after its start.
    {
      const { page } = await d.openPage(browser.context, `${server.url}?kept#trace=on`);
      await d.typeKeys(page, endless);
      const started = Date.now();
      const pause = (s) => new Promise((resolve) => setTimeout(resolve, 1000 * s));
      const now = async () => ({ memory: browser.memory(),
                                 ...(await page.evaluate(() => trajekTrace.state())) });
      await pause(2);
      const before = await now();
      let cutAfter = null;
      for (let i = 0; i < 200; ++i) {
        await pause(0.1);
        if (cutAfter === null && (await page.evaluate(() => trajekTrace.state().cut))) {
          cutAfter = (Date.now() - started) / 1000;
        }
      }
      const after = await now();
      await page.keyboard.press('Control+Pause');
      await d.waitState(page, 'ended', 'the end screen after Ctrl+Break', 5000);
      const mb = (bytes) => `${(bytes / 1e6).toFixed(1)} MB`;
      const bound = await page.evaluate(() => trajekTrace.bound);
      rows.push(['trace kept on disk in that run ("keep trace" on)',
                 cutAfter === null ? `${mb(after.kept)}, not yet its bound after 22 s`
                                   : `its first ${mb(bound)} after ${cutAfter.toFixed(1)} s`],
                ["Chromium's memory (Private_Dirty of all its processes) over 20 s of it",
                 `${mb(before.memory)} to ${mb(after.memory)}`]);
    }
    rows.push(...idleRows);

  } finally {
    await browser.close();
    server.close();
  }
  console.log('| what | figure |\n|---|---|');
  for (const [what, figure] of rows) {
    console.log(`| ${what} | ${figure} |`);
  }
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
