// The page without the network, in Debian's Chromium: after one visit its service worker keeps
// the page's files, so that it opens and runs with the server gone, and it takes a new build once
// one is served. Each test has a fresh profile and its own copy of the site.
//   TRAJEK_SITE    the built page folder
//   TRAJEK_NATIVE  the native trajek
'use strict';
const assert = require('node:assert');
const crypto = require('node:crypto');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it } = require('node:test');
const d = require('./page_driver');

const { site, native } = d.environment();
const webSource = path.resolve(__dirname, '../../src/site');
const cacheName = /trajek-[0-9a-f]{16}/;

function temporaryFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'trajek-offline-'));
}

// A copy of the site served on its own address, and a fresh browser; both gone again however the
// body ends.
async function withServedCopy(body) {
  const dir = temporaryFolder();
  fs.cpSync(site, dir, { recursive: true });
  const server = await d.serve(dir);
  const browser = await d.launchBrowser();
  try {
    return await body({ dir, server, context: browser.context });
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Waits until a service worker controls the page, which it does only once it has kept the whole
// build, and returns the names of the caches of the page's origin.
async function keptBuild(page, what) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                             { timeout: 20000, polling: 50 })
      .catch(() => assert.fail(`${what}: no service worker controlled the page within 20 s`));
  return page.evaluate(() => caches.keys());
}

async function expectCaseOne(page, errors, where) {
  const keys = 'x1\\n1D-8\\n';
  await d.typeKeys(page, keys);
  await d.waitIdle(page, `the finished case 1 ${where}`, errors);
  await d.expectNativeCanvas(await d.readCanvas(page), native, keys, where);
}

describe('the page without the network', () => {
  it('opens and runs case 1 from its kept files once the server is gone', async () => {
    await withServedCopy(async ({ server, context }) => {
      const { page, errors } = await d.openPage(context, server.url);
      assert.strictEqual((await keptBuild(page, 'the first visit')).length, 1);
      await server.close();
      await d.bounded(page.reload(), 20000, 'the reload without the server');
      await d.waitIdle(page, 'the title without the server', errors);
      await expectCaseOne(page, errors, 'without the server');
      const licences = await page.evaluate(async () => Promise.all(
          ['LICENSE', 'font_vga16_LICENSE.txt'].map(async (name) => (await fetch(name)).ok)));
      assert.deepStrictEqual(licences, [true, true], 'the licences are not kept');
      assert.deepStrictEqual(errors, []);
    });
  });

  it('gives everything the page and its manifest link, whole, once the server is gone',
     async () => {
       await withServedCopy(async ({ dir, server, context }) => {
         const { page, errors } = await d.openPage(context, server.url);
         await keptBuild(page, 'the first visit');
         await server.close();
         await d.bounded(page.reload(), 20000, 'the reload without the server');
         await d.waitIdle(page, 'the title without the server', errors);
         const linked = await page.evaluate(async () => {
           const names = [...document.querySelectorAll('a[href], link[href]')]
               .map((element) => element.getAttribute('href'));
           const manifest = await (await fetch('trajek.webmanifest')).json();
           names.push(...manifest.icons.map((icon) => icon.src));
           return Promise.all([...new Set(names)].filter((name) => !/^[a-z]+:|^#/.test(name))
               .map(async (name) => {
                 const response = await fetch(name);
                 return [name, response.ok ? [...new Uint8Array(await response.arrayBuffer())]
                                           : null];
               }));
         });
         assert.ok(linked.some(([name]) => name === 'README.md'), 'the page links no README');
         for (const [name, bytes] of linked) {
           assert.ok(bytes !== null, `${name} is not kept for a visit without the network`);
           assert.ok(Buffer.from(bytes).equals(fs.readFileSync(path.join(dir, name))),
                     `${name} is kept, but not as served`);
         }
         assert.deepStrictEqual(errors, []);
       });
     });

  it('takes a changed build at the next load and drops the old one', async () => {
    await withServedCopy(async ({ dir, server, context }) => {
      const { page, errors } = await d.openPage(context, server.url);
      const [first] = await keptBuild(page, 'the first visit');
      // Another build: a marker in the page, and so another hash of it in the worker, and
      // another name of its cache.
      const second = first === `trajek-${'0'.repeat(16)}` ? `trajek-${'1'.repeat(16)}`
                                                          : `trajek-${'0'.repeat(16)}`;
      const index = path.join(dir, 'index.html');
      const changed = fs.readFileSync(index, 'utf8')
          .replace('<head>', '<head>\n<meta name="trajek-build" content="changed">');
      fs.writeFileSync(index, changed);
      const hash = crypto.createHash('sha256').update(changed).digest('hex').slice(0, 16);
      const worker = path.join(dir, 'service-worker.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(first, second)
          .replace(/"index\.html":"[0-9a-f]{16}"/, `"index.html":"${hash}"`));
      // Built a few seconds later: the server dates its files to the second, and would call a
      // file changed within the second of the copy unchanged to a browser that asks.
      const later = new Date(Date.now() + 5000);
      for (const file of [index, worker]) {
        fs.utimesSync(file, later, later);
      }
      const marked = () => page.evaluate(
          () => document.querySelector('meta[name=trajek-build]') !== null);

      // The load that finds the new build still shows the kept one; its worker takes over once
      // it has kept the new one.
      await d.bounded(page.reload(), 20000, 'the reload after the change');
      await d.waitIdle(page, 'the title after the change', errors);
      assert.strictEqual(await marked(), false, 'the page did not come from the kept build');
      const names = () => page.evaluate(() => caches.keys());
      for (const end = Date.now() + 20000; (await names()).join() !== second;) {
        if (Date.now() > end) {
          assert.fail(`the new build was not kept in place of the old within 20 s (caches: ` +
                      `${await names()})`);
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
      }

      await d.bounded(page.reload(), 20000, 'the load after the new build was kept');
      await d.waitIdle(page, 'the title of the new build', errors);
      assert.strictEqual(await marked(), true, 'the next load did not show the new build');
      await expectCaseOne(page, errors, 'in the new build');
      assert.deepStrictEqual(errors, []);
    });
  });

  it('names the kept build by its files: the same files the same name, a changed byte another',
     () => {
       const dir = temporaryFolder();
       try {
         fs.writeFileSync(path.join(dir, 'page.html'), '<p>page</p>');
         fs.writeFileSync(path.join(dir, 'icon.png'), 'icon');
         const write = () => {
           const output = path.join(dir, 'worker.js');
           const result = spawnSync(d.onPath('cmake'), [
             `-DSITE=${dir}`, `-DSOURCE=${path.join(webSource, 'service_worker.js')}`,
             `-DOUTPUT=${output}`, '-DKEPT=page.html,icon.png',
             '-P', path.join(__dirname, '../../cmake/web/service_worker.cmake'),
           ], { encoding: 'utf8', timeout: 30000 });
           assert.strictEqual(result.status, 0, `the worker was not written: ${result.stderr}`);
           const text = fs.readFileSync(output, 'utf8');
           const named = (name) => `"${name}":"${crypto.createHash('sha256')
               .update(fs.readFileSync(path.join(dir, name))).digest('hex').slice(0, 16)}"`;
           assert.ok(text.includes(named('page.html')),
                     'the worker does not name the kept file with its hash');
           assert.ok(text.includes(named('icon.png')),
                     'the worker does not name the second kept file with its hash');
           return cacheName.exec(text)?.[0];
         };
         const name = write();
         assert.match(name, cacheName);
         assert.strictEqual(write(), name, 'the same files gave another name');
         fs.writeFileSync(path.join(dir, 'icon.png'), 'icoN');
         assert.notStrictEqual(write(), name, 'a changed file gave the same name');
       } finally {
         fs.rmSync(dir, { recursive: true, force: true });
       }
     });
});
