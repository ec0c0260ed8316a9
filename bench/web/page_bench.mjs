// The page's figures in Debian's headless Chromium:
//   node bench/web/page_bench.mjs <site folder> [navigations] [clicks]
// - navigation to the board's first paint: each load in a fresh browser
//   context (no cache), the site served on 127.0.0.1; the board is the first
//   thing the page paints, so its first contentful paint is the board's;
// - a click on a tile to the next frame: real input (CDP), from the click
//   (beside the same for a floor: the page as it stands once shown, saved
//   as plain HTML with its style and font, no script and no wasm);
//   event's time stamp to the end of the task after the next animation
//   frame (its style, layout and paint done), and the click's handling (the
//   move in the wasm, the elements changed) beside it;
// - the wasm's size, raw and gzipped (level 9).
// Medians, with the quartiles.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { findChromium, launch, loadPuppeteer, serve } from '../../tests/web/harness.mjs';

const [siteDir, navigations = '21', clicks = '41'] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node bench/web/page_bench.mjs <site folder> [navigations] [clicks]');
  process.exit(2);
}
const puppeteer = await loadPuppeteer();
const chromium = findChromium();
const floor = {};
const site = await serve(siteDir, floor);
const browser = await launch(puppeteer, chromium);

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (sorted.length - 1) * q, low = Math.floor(at);
  return sorted[low] + (sorted[Math.ceil(at)] - sorted[low]) * (at - low);
};
const figure = (values, unit) =>
  `${quantile(values, 0.5).toFixed(1)} ${unit} (quartiles ${quantile(values, 0.25).toFixed(1)}–${quantile(values, 0.75).toFixed(1)}, n = ${values.length})`;

// The floor: the page once shown, without its script.
{
  const page = await browser.newPage();
  await page.goto(site.url);
  await page.waitForSelector('.forms-web-form #shuf');
  floor['/floor.html'] = await page.evaluate(() => {
    const copy = document.documentElement.cloneNode(true);
    copy.querySelectorAll('script, link[href$=".wasm"]').forEach((e) => e.remove());
    return '<!DOCTYPE html>\n' + copy.outerHTML;
  });
  await page.close();
}

// Navigation to the first paint, the page's and the floor's in turn.
const paints = [], floorPaints = [], built = [];
const firstPaint = (page) =>
  page.evaluate(
    () =>
      new Promise((resolve) => {
        const read = () => {
          const fcp = performance.getEntriesByName('first-contentful-paint')[0];
          if (!fcp) return requestAnimationFrame(read);
          resolve(fcp.startTime);
        };
        read();
      }),
  );
for (let i = 0; i < Number(navigations); ++i) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(site.url + 'floor.html', { waitUntil: 'load' });
  floorPaints.push(await firstPaint(page));
  await page.close();
  await context.close();
}
for (let i = 0; i < Number(navigations); ++i) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(site.url, { waitUntil: 'load' });
  await page.waitForSelector('.forms-web-form #shuf');
  const [paint, board] = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const read = () => {
          const fcp = performance.getEntriesByName('first-contentful-paint')[0];
          if (!fcp) return requestAnimationFrame(read);
          const shown = document.querySelector('.forms-web-form');
          resolve([fcp.startTime, shown ? performance.getEntriesByName('forms-web-shown')[0]?.startTime ?? NaN : NaN]);
        };
        read();
      }),
  );
  paints.push(paint);
  if (!Number.isNaN(board)) built.push(board);
  await context.close();
}

// A click to the next frame.
const page = await browser.newPage();
await page.goto(site.url);
await page.waitForSelector('.forms-web-form #shuf');
await page.evaluate(() => {
  window.frames_after = [];
  window.handled = [];
  const form = document.querySelector('.forms-web-form');
  let start = 0;
  // Before the button's own listener, and after it.
  form.addEventListener('click', (event) => {
    start = performance.now();
    const stamp = event.timeStamp;
    requestAnimationFrame(() => setTimeout(() => window.frames_after.push(performance.now() - stamp)));
  }, true);
  form.addEventListener('click', () => window.handled.push(performance.now() - start));
});
for (let i = 0; i < Number(clicks); ++i) {
  // B1 slides between its place and the empty cell's, and back.
  await page.click('#B1');
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 20))));
}
const { after, handled } = await page.evaluate(() => ({ after: window.frames_after, handled: window.handled }));
const version = await browser.version();
await browser.close();
site.close();

const wasm = readFileSync(join(siteDir, 'brikato.wasm'));
const js = readFileSync(join(siteDir, 'brikato.js'));
console.log(`${version}, headless`);
console.log(`navigation to the board's first paint: ${figure(paints, 'ms')}`);
console.log(`the floor's (no script, no wasm):     ${figure(floorPaints, 'ms')}; ratio of the medians ${(quantile(paints, 0.5) / quantile(floorPaints, 0.5)).toFixed(2)}`);
if (built.length) console.log(`navigation to the board built: ${figure(built, 'ms')}`);
console.log(`click to the end of the next frame:    ${figure(after, 'ms')}`);
console.log(`the click's handling (the move):       ${figure(handled, 'ms')}`);
console.log(`wasm: ${wasm.length} bytes, ${gzipSync(wasm, { level: 9 }).length} gzipped; ` +
  `script: ${js.length} bytes, ${gzipSync(js, { level: 9 }).length} gzipped`);
