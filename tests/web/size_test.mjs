// What the page's first load costs, as a player on a slow line pays for it:
//   node size_test.mjs <site folder>
// The sizes are the build's, the same on every run (unlike times, which the
// benchmark measures): the wasm at most 50 KB gzipped, everything the first
// load fetches at most 64 KB gzipped in all.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { firstLoad } from './harness.mjs';

const [siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node size_test.mjs <site folder>');
  process.exit(2);
}
const KB = 1000;
const load = firstLoad(siteDir);
for (const { name, raw, gzipped } of load) console.log(`# ${name}: ${raw} bytes, ${gzipped} gzipped`);

test('the first load fetches the page, its script, its wasm and the form\'s fonts, and nothing else', () => {
  const names = load.map((f) => f.name);
  assert.deepEqual(names.filter((n) => !/\.woff2$/.test(n)).sort(), ['brikato.js', 'brikato.wasm', 'index.html']);
  // A face for each weight the form draws in, where the build found its file.
  assert.ok(names.filter((n) => /\.woff2$/.test(n)).length <= 2, `${names}`);
});

test('the wasm is at most 50 KB gzipped', () => {
  const wasm = load.find((f) => f.name === 'brikato.wasm');
  assert.ok(wasm.gzipped <= 50 * KB, `${wasm.gzipped} bytes gzipped`);
});

test('the first load is at most 64 KB gzipped in all', () => {
  const total = load.reduce((sum, f) => sum + f.gzipped, 0);
  assert.ok(total <= 64 * KB, `${total} bytes gzipped: ${load.map((f) => `${f.name} ${f.gzipped}`).join(', ')}`);
});
