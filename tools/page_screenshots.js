// The README's pictures of the page: a phone and a desktop, each on a finished case 1, a desktop
// with both teaching views and a body dropped by a click, and one with a body's drop under way,
// its arrow dragged out, on a zoomed case 1, taken with Debian's headless Chromium against the
// built page.
//   node tools/page_screenshots.js [SITE] [DIR]   (build/web/site and docs unless given)
'use strict';
const path = require('node:path');
const d = require('../tests/web/page_driver');

const root = path.join(__dirname, '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build/web/site'));
const dir = path.resolve(process.argv[3] || path.join(root, 'docs'));

async function shoot(server, name, options) {
  const browser = await d.launchBrowser(options);
  try {
    const { page, errors } = await d.openPage(browser.context, `${server.url}#keys=x1%5Cn1D-8%5Cn`);
    await d.waitIdle(page, 'the finished case 1', errors);
    await page.screenshot({ path: path.join(dir, name) });
  } finally {
    await browser.close();
  }
}

// Both teaching views on case 1's picture, then a body dropped at rest by a click on it.
async function shootViews(server, name) {
  const browser = await d.launchBrowser({ width: 1366, height: 768, ratio: 1 });
  try {
    const { page, errors } = await d.openPage(
        browser.context, `${server.url}#keys=x1%5Cn1D-8%5Cn&pace=0&views=zvc,libration`);
    await d.waitIdle(page, 'the finished case 1', errors);
    const box = await page.locator('#screen').boundingBox();
    await page.click('#drop');
    await page.click('#screen', { position: { x: box.width * 0.72, y: box.height * 0.3 } });
    await d.waitIdle(page, 'the drawing of the dropped body', errors);
    await page.screenshot({ path: path.join(dir, name) });
  } finally {
    await browser.close();
  }
}

// Case 1 zoomed by the wheel, then a drop with its arrow dragged out, before the release.
async function shootGestures(server, name) {
  const browser = await d.launchBrowser({ width: 1366, height: 768, ratio: 1 });
  try {
    const { page, errors } = await d.openPage(browser.context,
                                              `${server.url}#keys=x1%5Cn1D-8%5Cn&pace=0`);
    await d.waitIdle(page, 'the finished case 1', errors);
    const at = async (x, y) => {
      const box = await page.locator('#screen').boundingBox();
      return [box.x + box.width * x, box.y + box.height * y];
    };
    await page.mouse.move(...(await at(0.6, 0.5)));
    const before = await page.evaluate(() => trajekPage.session);
    await page.mouse.wheel(0, -100);
    await d.bounded(page.waitForFunction((b) => trajekPage.session !== b, before), 5000,
                    'the wheel\'s keys');
    await d.waitIdle(page, 'the zoomed case 1', errors);
    await page.click('#drop');
    await page.mouse.move(...(await at(0.3, 0.62)));
    await page.mouse.down();
    await page.mouse.move(...(await at(0.4, 0.42)), { steps: 5 });
    await page.screenshot({ path: path.join(dir, name) });
    await page.mouse.up();
  } finally {
    await browser.close();
  }
}

(async () => {
  const server = await d.serve(site);
  try {
    await shoot(server, 'page-phone.png', { width: 390, height: 844, ratio: 1, touch: true });
    await shoot(server, 'page-desktop.png', { width: 1366, height: 768, ratio: 1 });
    await shootViews(server, 'page-views.png');
    await shootGestures(server, 'page-gestures.png');
  } finally {
    server.close();
  }
})().catch((error) => {
  console.error(error.message);
  process.exitCode = 1;
});
