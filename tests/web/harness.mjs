// What the page's tests and its benchmark share: the site served on
// 127.0.0.1, Debian's Chromium (found on PATH) started headless through
// puppeteer-core, and the skip for a missing tool.
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, extname, join } from 'node:path';

// A tool that is not installed: skipped (77, CTest's SKIP_RETURN_CODE) naming
// the package, or failed when BRIKATO_REQUIRE_ALL_TOOLS is set.
export function missingTool(what, pkg) {
  if (process.env.BRIKATO_REQUIRE_ALL_TOOLS) {
    console.error(`failed: needs ${pkg} (${what} was not found, and BRIKATO_REQUIRE_ALL_TOOLS is set)`);
    process.exit(1);
  }
  console.log(`skipped: needs ${pkg} (${what} was not found)`);
  process.exit(77);
}

export function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const file = join(dir, name);
    if (dir && existsSync(file)) return file;
  }
  return null;
}

export async function loadPuppeteer() {
  try {
    return (await import('puppeteer-core')).default;
  } catch {
    missingTool('puppeteer-core', 'puppeteer-core from npm (npm ci in tests/web; scripts/setup does it)');
  }
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.css': 'text/css',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the files of `root` (read once, as the server starts: a busy disk
// or thread pool is no part of the page's figures) on 127.0.0.1 at a free
// port, and `extra` (path: page text, looked up at each request) beside them;
// resolves to { url, close }. Once closed it answers nothing, not even on a
// connection the browser keeps open: the network is gone.
export function serve(root, extra = {}) {
  const files = new Map(
    readdirSync(root).map((name) => [`/${name}`, readFileSync(join(root, name))]),
  );
  const server = createServer((request, response) => {
    let path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const body = extra[path] ?? files.get(path);
    if (body === undefined) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => {
        server.close();
        server.closeAllConnections();
      } });
    });
  });
}

// Debian's Chromium, headless, with a profile of its own that goes when it
// closes. The sandbox needs user namespaces that root does not get.
export function findChromium() {
  return findOnPath('chromium') ?? missingTool('chromium', 'chromium');
}

export async function launch(puppeteer, chromium) {
  const profile = mkdtempSync(join(tmpdir(), 'brikato-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  // puppeteer adds no headless flag of its own: the one above is Chromium's.
  const browser = await puppeteer.launch({ executablePath: chromium, headless: false, args });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}
