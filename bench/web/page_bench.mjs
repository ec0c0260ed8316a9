// The page's figures in a headless browser (BRIKATO_BROWSER: Debian's
// Chromium, the default, or Firefox ESR):
//   node bench/web/page_bench.mjs <site folder> [navigations] [clicks]
// - navigation to the board's first paint: each load in a fresh browser
//   context (no cache), the site served on 127.0.0.1; the board is the first
//   thing the page paints, so its first contentful paint is the board's;
//   beside it, in turn with it (page, floor, page, floor, ...), the same for
//   a floor: the page as it stands once shown, saved as plain HTML with its
//   style and fonts, no script and no wasm; both medians and their ratio;
// - a click on a tile to the next frame: real input, from the click event's
//   time stamp to the end of the task after the next animation frame (its
//   style, layout and paint done), and the click's handling (the move in the
//   wasm, the elements changed) beside it;
// - what the first load fetches (the page, its script, its wasm and its
//   fonts), each raw and gzipped (level 9), and the whole.
// Medians, with the quartiles.
import { findBrowser, firstLoad, launch, liveForm, loadPuppeteer, serve } from '../../tests/web/harness.mjs';

const [siteDir, navigations = '21', clicks = '41'] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node bench/web/page_bench.mjs <site folder> [navigations] [clicks]');
  process.exit(2);
}
const puppeteer = await loadPuppeteer();
const floor = {};
const site = await serve(siteDir, floor);
const browser = await launch(puppeteer, findBrowser());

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
  await page.waitForSelector(`${liveForm} #shuf`);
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
async function floorPaint() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(site.url + 'floor.html', { waitUntil: 'load' });
  floorPaints.push(await firstPaint(page));
  await context.close();
}
async function pagePaint() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(site.url, { waitUntil: 'load' });
  await page.waitForSelector(`${liveForm} #shuf`);
  const [paint, board] = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const read = () => {
          const fcp = performance.getEntriesByName('first-contentful-paint')[0];
          if (!fcp) return requestAnimationFrame(read);
          resolve([fcp.startTime, performance.getEntriesByName('forms-web-shown')[0]?.startTime ?? NaN]);
        };
        read();
      }),
  );
  paints.push(paint);
  if (!Number.isNaN(board)) built.push(board);
  await context.close();
}
// One of each first, unmeasured: the server's and the browser's first
// requests are no part of either figure.
await pagePaint();
await floorPaint();
paints.length = floorPaints.length = built.length = 0;
for (let i = 0; i < Number(navigations); ++i) {
  await pagePaint();
  await floorPaint();
}

// A click to the next frame.
const page = await browser.newPage();
await page.goto(site.url);
await page.waitForSelector(`${liveForm} #shuf`);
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

const sizes = firstLoad(siteDir).map(({ name, raw, gzipped }) => [name, raw, gzipped]);
console.log(`${version}, headless`);
console.log(`navigation to the board's first paint: ${figure(paints, 'ms')}`);
console.log(`the floor's (no script, no wasm):     ${figure(floorPaints, 'ms')}`);
console.log(`ratio of the medians, page/floor:       ${(quantile(paints, 0.5) / quantile(floorPaints, 0.5)).toFixed(2)} (in turn, the same run)`);
if (built.length) console.log(`navigation to the board built:         ${figure(built, 'ms')}`);
console.log(`click to the end of the next frame:    ${figure(after, 'ms')}`);
console.log(`the click's handling (the move):       ${figure(handled, 'ms')}`);
console.log('first load (bytes, raw and gzipped):');
for (const [name, raw, gz] of sizes) console.log(`  ${name.padEnd(28)} ${String(raw).padStart(7)} ${String(gz).padStart(7)}`);
const total = sizes.reduce((sum, [, raw, gz]) => [sum[0] + raw, sum[1] + gz], [0, 0]);
console.log(`  ${'in all'.padEnd(28)} ${String(total[0]).padStart(7)} ${String(total[1]).padStart(7)}`);
