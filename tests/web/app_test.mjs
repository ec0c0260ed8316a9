// The page as an app, in a headless browser: opened as one file from the
// disk, installed and played offline, and on phone- and tablet-sized touch
// screens.
//   node app_test.mjs <site folder> [screenshot folder]
// (with a second folder, each screen's picture is saved there, to look at).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import * as harness from './harness.mjs';

const [siteDir, shots] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node app_test.mjs <site folder> [screenshot folder]');
  process.exit(2);
}
if (shots) mkdirSync(shots, { recursive: true });
const puppeteer = await harness.loadPuppeteer();
// The browser the harness names (Chromium unless told otherwise).
const target = harness.findBrowser ? harness.findBrowser() : { name: 'chromium', executable: harness.findChromium() };
const chromium = target.name === 'chromium';
// What only Chromium's DevTools protocol can tell or do.
const cdpOnly = !chromium && "Chromium's DevTools protocol only";
let browser;

before(async () => {
  browser = await harness.launch(puppeteer, harness.findBrowser ? target : target.executable);
});
after(async () => {
  await browser?.close();
});

const mouseless = ({ width, height, deviceScaleFactor }) => ({ width, height, deviceScaleFactor });

// A page in a browser context of its own (its own caches and service
// workers; `shared`: the browser's first, which is not incognito), with what
// goes wrong in it and every URL it asks for logged.
async function fresh(viewport, shared = false) {
  const context = shared ? browser.defaultBrowserContext() : await browser.createBrowserContext();
  const page = await context.newPage();
  page.problems = [];
  page.asked = [];
  page.on('pageerror', (e) => page.problems.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') page.problems.push(m.text());
  });
  page.on('request', (r) => page.asked.push(r.url()));
  if (viewport?.hasTouch && !chromium) {
    // Firefox through WebDriver BiDi emulates no touch screen: its page is
    // told its pointer is coarse, as a phone's Firefox would tell it, and
    // taps are clicks.
    await page.evaluateOnNewDocument(() => {
      const real = window.matchMedia.bind(window);
      window.matchMedia = (query) => (query === '(pointer: coarse)' ? real('all') : real(query));
    });
    viewport = mouseless(viewport);
  }
  if (viewport) await page.setViewport(viewport);
  page.done = () => (shared ? page.close() : context.close());
  page.touch = (selector) => (chromium ? page.tap(selector) : page.click(selector));
  return page;
}

// The board as the game has it placed: a grid of numbers, '.' the empty cell.
function board(page) {
  return page.evaluate(() => {
    const rows = [0, 1, 2, 3].map(() => ['?', '?', '?', '?']);
    for (let n = 1; n <= 16; ++n) {
      const style = document.getElementById(`B${n}`).style;
      rows[(parseFloat(style.top) - 42) / 24][(parseFloat(style.left) - 72) / 24] = n === 16 ? '.' : String(n);
    }
    return rows;
  });
}
const label = (page) => page.$eval('#TIM', (e) => e.textContent);
// A tile in line with the empty cell, in its row.
const movable = (rows) => rows.find((r) => r.includes('.')).find((c) => c !== '.');

test('the page as one file plays opened from the disk, and asks for nothing beside it', async () => {
  const file = pathToFileURL(join(siteDir, 'brikato.html')).href;
  const page = await fresh();
  await page.goto(file);
  await page.waitForSelector('.forms-web-form #shuf');
  assert.equal(await page.title(), 'Пятнашки');
  await page.click('#B4');
  assert.deepEqual((await board(page)).map((row) => row[0]), ['4', '.', '8', '12']);
  assert.match(await label(page), /^Сек\.: \d+$/);
  const looks = await page.evaluate(() => ({
    font: [...new Set([...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Tahoma').map((f) => f.status))],
    weight: getComputedStyle(document.getElementById('B1')).fontWeight,
    worker: Boolean(navigator.serviceWorker?.controller),
  }));
  // Tahoma from inside the file (each face), loaded; no service worker
  // where there can be none.
  assert.deepEqual(looks, { font: ['loaded'], weight: '700', worker: false });
  assert.deepEqual(page.asked.filter((url) => url !== file && !url.startsWith('data:')), []);
  assert.deepEqual(page.problems, []);
  await page.done();
});

test('installable: the manifest names the game, its icons and colours; Chromium finds nothing missing', { skip: cdpOnly },
  async (t) => {
    const site = await harness.serve(siteDir);
    t.after(site.close);
    // An incognito window installs nothing.
    const page = await fresh(undefined, true);
    await page.goto(site.url);
    await page.waitForSelector('.forms-web-form #shuf');
    const found = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const manifest = await (await fetch(link.href)).json();
      const pictures = manifest.icons.filter((icon) => icon.type === 'image/png');
      const icons = await Promise.all(pictures.map(async (icon) => {
        const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
        return [icon.src, icon.sizes, icon.type, `${bitmap.width}x${bitmap.height}`];
      }));
      return {
        manifest,
        icons,
        start: new URL(manifest.start_url, link.href).href,
        page: getComputedStyle(document.body).backgroundColor,
        theme: document.querySelector('meta[name=theme-color]').content,
      };
    });
    const { manifest } = found;
    assert.deepEqual([manifest.name, manifest.short_name, manifest.display, manifest.lang],
      ['Пятнашки', 'Пятнашки', 'standalone', 'ru']);
    assert.equal(found.start, site.url);
    assert.deepEqual(found.icons, [['icon-192.png', '192x192', 'image/png', '192x192'], ['icon-512.png', '512x512', 'image/png', '512x512']]);
    // The form's colour, as the page shows it.
    const rgb = (hex) => `rgb(${hex.match(/[0-9a-f]{2}/gi).map((h) => parseInt(h, 16)).join(', ')})`;
    assert.deepEqual([rgb(manifest.theme_color), rgb(manifest.background_color), rgb(found.theme)],
      [found.page, found.page, found.page]);

    const cdp = await page.createCDPSession();
    const { errors } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    await cdp.detach();
    assert.deepEqual(page.asked.filter((url) => !url.startsWith(site.url)), []);
    assert.deepEqual(page.problems, []);
    await page.done();
  });

// Once a service worker controls the page, the names of the caches it keeps.
const controlled = (page) =>
  page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
    return caches.keys();
  });

test('after one visit the game starts and plays with the network gone; a new build replaces the old', { timeout: 30_000 }, async (t) => {
  const worker = readFileSync(join(siteDir, 'sw.js'), 'utf8');
  const version = worker.match(/'(brikato-[0-9a-f]+)'/)[1];
  const served = {};
  const site = await harness.serve(siteDir, served);
  t.after(site.close);
  const page = await fresh();
  await page.goto(site.url);
  await page.waitForSelector('.forms-web-form #shuf');
  assert.deepEqual(await controlled(page), [version]);

  // The next build: another worker, and a page that tells itself apart.
  served['/sw.js'] = worker.replace(version, 'brikato-next');
  served['/index.html'] = readFileSync(join(siteDir, 'index.html'), 'utf8')
    .replace('<head>', '<head>\n<meta name="build" content="next">');
  await page.reload();
  await page.waitForSelector('.forms-web-form #shuf');
  // That visit still had the old page; the new worker has taken over and
  // dropped the old cache.
  await page.waitForFunction(async () => (await caches.keys()).join() === 'brikato-next', { polling: 100, timeout: 10_000 });

  site.close();
  if (chromium) await page.setOfflineMode(true);
  const fromWorker = [];
  page.on('response', (r) => fromWorker.push([r.url(), r.fromServiceWorker()]));
  await page.reload();
  await page.waitForSelector('.forms-web-form #shuf');
  assert.equal(await page.$eval('meta[name=build]', (m) => m.content), 'next');
  const rows = await board(page);
  const tile = movable(rows);
  await page.click(`#B${tile}`);
  assert.notDeepEqual(await board(page), rows);
  assert.match(await label(page), /^Сек\.: \d+$/);
  // (Firefox through WebDriver BiDi does not tell which response came from
  // the worker; with the server gone, each did.)
  if (chromium) {
    assert.ok(fromWorker.length >= 3, `${fromWorker}`);
    for (const [url, cached] of fromWorker) assert.ok(cached || url.startsWith('data:'), url);
  }
  assert.deepEqual(page.problems, []);
  await page.done();
});

// Phones and tablets, upright and turned (CSS px; a coarse pointer), and a
// desktop window with a mouse.
const screens = [
  ['phone', 390, 844, 3],
  ['phone, turned', 844, 390, 3],
  ['small phone', 360, 640, 2],
  ['small phone, turned', 640, 360, 2],
  ['tablet', 768, 1024, 2],
  ['tablet, turned', 1024, 768, 2],
];
const touch = (width, height, deviceScaleFactor) => ({ width, height, deviceScaleFactor, hasTouch: true, isMobile: true });

// What the screen shows: each control's box in CSS px, the content's, the
// page's scroll room and zoom.
function screen(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const controls = Object.fromEntries([...document.querySelectorAll('.forms-web-form > *')].map((e) => [e.id, box(e)]));
    const all = Object.values(controls);
    const content = {
      left: Math.min(...all.map((b) => b.left)), top: Math.min(...all.map((b) => b.top)),
      right: Math.max(...all.map((b) => b.right)), bottom: Math.max(...all.map((b) => b.bottom)),
    };
    window.scrollTo(40, 40);
    const root = document.scrollingElement;
    return {
      coarse: matchMedia('(pointer: coarse)').matches,
      width: document.documentElement.clientWidth,
      height: document.documentElement.clientHeight,
      controls,
      content,
      scrolled: [scrollX, scrollY],
      room: [root.scrollWidth - root.clientWidth, root.scrollHeight - root.clientHeight],
      zoom: visualViewport.scale,
    };
  });
}

test('on a touch screen the form fills it, every tile 44 px or more, nothing outside, no scroll; a tap moves a tile',
  async () => {
    for (const [name, width, height, dpr] of screens) {
      const page = await fresh(touch(width, height, dpr));
      await page.goto(pathToFileURL(join(siteDir, 'brikato.html')).href);
      await page.waitForSelector('.forms-web-form #shuf');
      const s = await screen(page);
      assert.equal(s.coarse, true, name);
      assert.deepEqual([s.width, s.height], [width, height], name);
      for (const [id, b] of Object.entries(s.controls)) {
        assert.ok(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height, `${name}: ${id} outside`);
        if (/^B([1-9]|1[0-6])$/.test(id)) {
          assert.ok(b.width >= 44 && b.height >= 44, `${name}: ${id} ${b.width} × ${b.height}`);
          assert.ok(Math.abs(b.width - b.height) < 0.01, `${name}: ${id} square`);
        }
      }
      // Filling the screen along one side, its margins even, centred.
      const c = s.content;
      const fill = Math.max((c.right - c.left) / width, (c.bottom - c.top) / height);
      assert.ok(fill > 0.9 && fill <= 1, `${name}: fills ${fill}`);
      assert.ok(Math.abs(c.left - (width - c.right)) < 1 && Math.abs(c.top - (height - c.bottom)) < 1, `${name}: centred`);
      // Its proportions those of the form: the board where the designed form has it.
      // (To a quarter of the designed pixel: Firefox snaps its boxes to
      // sixtieths of a screen pixel.)
      const scale = s.controls.B0.width / (96 * 4 / 3);
      const designed = [[s.controls.B7.left - s.controls.shuf.left, 72], [s.controls.TIM.top - s.controls.shuf.top, 192],
        [s.controls.B1.width, 32], [s.controls.B1.height, 32]];
      for (const [shown, px] of designed) assert.ok(Math.abs(shown / scale - px) < 0.25, `${name}: ${shown / scale} for ${px}`);
      assert.deepEqual([s.scrolled, s.room, s.zoom], [[0, 0], [0, 0], 1], `${name}: ${JSON.stringify(s)}`);
      if (shots) await page.screenshot({ path: join(shots, `${width}x${height}.png`) });
      await page.touch('#B4');
      assert.deepEqual((await board(page)).map((row) => row[0]), ['4', '.', '8', '12'], name);
      assert.deepEqual(page.problems, [], name);
      await page.done();
    }
    // With a mouse, a big window: the form at its designed size, 32 px tiles.
    const page = await fresh({ width: 1280, height: 800 });
    await page.goto(pathToFileURL(join(siteDir, 'brikato.html')).href);
    await page.waitForSelector('.forms-web-form #shuf');
    const s = await screen(page);
    assert.equal(s.coarse, false);
    assert.deepEqual([s.controls.B1.width, s.controls.B1.height, s.controls.B0.width], [32, 32, 128]);
    assert.equal(await page.$eval('.forms-web-form', (f) => getComputedStyle(f).position), 'relative');
    await page.done();
  });

test('turning the screen keeps the game; a pinch still zooms, a double tap does not', async () => {
  const page = await fresh(touch(390, 844, 3));
  await page.goto(pathToFileURL(join(siteDir, 'brikato.html')).href);
  await page.waitForSelector('.forms-web-form #shuf');
  await page.touch('#shuf');
  await page.touch(`#B${movable(await board(page))}`);
  const rows = await board(page), time = await label(page);
  for (const [width, height] of [[844, 390], [390, 844]]) {
    await page.setViewport(chromium ? touch(width, height, 3) : mouseless(touch(width, height, 3)));
    await page.waitForFunction((w) => document.getElementById('B0').getBoundingClientRect().right < w, {}, width);
    assert.deepEqual([await board(page), await label(page)], [rows, time]);
    const s = await screen(page);
    assert.ok(s.controls.B1.width >= 44 && s.content.right <= width && s.content.bottom <= height, `${width}×${height}`);
  }
  await page.touch(`#B${movable(rows)}`);
  assert.notDeepEqual(await board(page), rows);

  // Zoom is the player's: the viewport allows it, and the page only takes
  // the double tap's zoom away (which headless Chromium does not make, so
  // that is read from the style).
  const viewport = await page.$eval('meta[name=viewport]', (m) => m.content);
  assert.equal(viewport, 'width=device-width, initial-scale=1');
  const actions = await page.evaluate(() =>
    [document.documentElement, ...document.querySelectorAll('.forms-web-form > button')].map((e) =>
      getComputedStyle(e).touchAction));
  assert.deepEqual([...new Set(actions)], ['manipulation']);
  if (chromium) {
    // Its synthetic pinch from touch points does nothing headless; a
    // touchpad's pinch is held to the same limits of the viewport.
    const cdp = await page.createCDPSession();
    await cdp.send('Input.synthesizePinchGesture', { x: 195, y: 422, scaleFactor: 2, gestureSourceType: 'mouse' });
    await cdp.detach();
    assert.ok((await page.evaluate(() => visualViewport.scale)) > 1.5);
  }
  assert.deepEqual(page.problems, []);
  await page.done();
});
