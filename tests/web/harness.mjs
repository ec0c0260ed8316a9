// What the page's tests and its benchmark share: the site served on
// 127.0.0.1, the browser started headless through puppeteer-core (Debian's
// Chromium, or Debian's Firefox ESR through WebDriver BiDi: BRIKATO_BROWSER
// names which), and the skip for a missing tool.
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { gzipSync, inflateSync } from 'node:zlib';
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

// The form the page's script shows: the page holds a copy of it, marked,
// painted before the script has run, that gives way to the live one.
export const liveForm = '.forms-web-form:not([data-forms-web-static])';

// The browser the run drives: BRIKATO_BROWSER, chromium (the default) or
// firefox; `executable` is the Debian package's program, found on PATH.
export function findBrowser(name = process.env.BRIKATO_BROWSER || 'chromium') {
  const packages = { chromium: ['chromium', 'chromium'], firefox: ['firefox-esr', 'firefox-esr'] };
  if (!(name in packages)) {
    console.error(`BRIKATO_BROWSER is ${name}: chromium or firefox`);
    process.exit(2);
  }
  const [program, pkg] = packages[name];
  return { name, executable: findOnPath(program) ?? missingTool(program, pkg) };
}

export function findChromium() {
  return findBrowser('chromium').executable;
}

// The browser, headless, with a profile of its own that goes when it closes.
export async function launch(puppeteer, browser) {
  if (typeof browser === 'string') browser = { name: 'chromium', executable: browser };
  if (browser.name === 'firefox') {
    // puppeteer makes the profile (and removes it); Firefox's own headless
    // mode, and no update, telemetry or first-run pages.
    const firefox = await puppeteer.launch({
      browser: 'firefox',
      executablePath: browser.executable,
      headless: true,
      // The accessibility tree is read in the browser's own (chrome) scope.
      args: ['--remote-allow-system-access'],
      extraPrefsFirefox: {
        'app.update.enabled': false,
        'datareporting.policy.dataSubmissionEnabled': false,
        'toolkit.telemetry.enabled': false,
      },
    });
    firefox.brikatoName = 'firefox';
    return firefox;
  }
  const chromium = browser.executable;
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
  // The sandbox needs user namespaces that root does not get.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  // puppeteer adds no headless flag of its own: the one above is Chromium's.
  const started = await puppeteer.launch({ executablePath: chromium, headless: false, args });
  const close = started.close.bind(started);
  started.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  started.brikatoName = 'chromium';
  return started;
}

// The page's accessibility tree as the browser builds it for assistive
// technologies (Chromium's through CDP, Firefox's from its accessibility
// service in the browser's own scope), in one vocabulary: each node
// { role, name, description, text, disabled, focusable, live, atomic, id,
// tag, className, children }. Nodes left out of the tree (aria-hidden) are
// absent; containers with no role of their own (generic, section) give their
// children to their parent; text leaves become their parent's `text`.
const roles = {
  button: 'button', pushbutton: 'button', LabelText: 'label', label: 'label', status: 'status',
  statusbar: 'status', alertdialog: 'alertdialog', dialog: 'dialog', heading: 'heading', paragraph: 'paragraph',
  RootWebArea: 'document', document: 'document', form: 'form',
};
const leaves = new Set(['StaticText', 'text leaf', 'InlineTextBox', 'whitespace']);
const generic = new Set(['generic', 'section', 'none', 'LineBreak', 'text container']);

export async function accessibilityTree(page) {
  const raw = page.browser().brikatoName === 'firefox' ? await firefoxTree(page) : await chromiumTree(page);
  const shape = (n) => {
    const children = [];
    let text = '';
    for (const c of n.children) {
      if (leaves.has(c.role)) {
        text += c.name ?? '';
        continue;
      }
      const s = shape(c);
      text += s.text;
      if (generic.has(c.role) && !s.live) children.push(...s.children);
      else children.push(s);
    }
    return {
      role: roles[n.role] ?? n.role, name: n.name || undefined, description: n.description || undefined, text,
      disabled: Boolean(n.disabled), focusable: Boolean(n.focusable), live: n.live || undefined,
      atomic: n.atomic || undefined, id: n.id || undefined, tag: n.tag, className: n.className || undefined,
      children,
    };
  };
  return shape(raw);
}

// The node of the element that `selector` ("#id", ".class" or a tag name)
// names, or { ignored: true } where the tree leaves it out.
export async function accessibleNode(page, selector) {
  const match = selector.startsWith('#') ? (n) => n.id === selector.slice(1)
    : selector.startsWith('.') ? (n) => n.className?.split(' ').includes(selector.slice(1))
    : (n) => n.tag === selector;
  const find = (n) => (match(n) ? n : n.children.map(find).find(Boolean));
  const found = find(await accessibilityTree(page));
  return found ? { ignored: false, ...found } : { ignored: true };
}

async function chromiumTree(page) {
  const cdp = await page.createCDPSession();
  const { root } = await cdp.send('DOM.getDocument', { depth: -1 });
  const elements = new Map();
  const walk = (d) => {
    if (d.nodeType === 1) {
      const a = Object.fromEntries((d.attributes ?? []).flatMap((v, i, all) => (i % 2 ? [] : [[v, all[i + 1]]])));
      elements.set(d.backendNodeId, { id: a.id, className: a.class, tag: d.localName });
    }
    (d.children ?? []).forEach(walk);
  };
  walk(root);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  // Ignored nodes give their children to their parent.
  const build = (n) => {
    const children = (n.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).flatMap((c) =>
      c.ignored ? build(c).children : [build(c)]);
    const props = Object.fromEntries((n.properties ?? []).map((p) => [p.name, p.value.value]));
    return {
      role: n.role?.value, name: n.name?.value, description: n.description?.value, disabled: props.disabled,
      focusable: props.focusable, live: props.live, atomic: props.atomic, ...elements.get(n.backendDOMNodeId),
      children,
    };
  };
  return build(nodes[0]);
}

async function firefoxTree(page) {
  // What the page changed last reaches the tree once its frame is done.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));
  const connection = page.browser().connection;
  const { result: tree } = await connection.send('browsingContext.getTree', { 'moz:scope': 'chrome' });
  const { result } = await connection.send('script.callFunction', {
    functionDeclaration: String(async (context) => {
      const shared = 'chrome://remote/content/shared/';
      let ids;
      for (const m of ['NavigableManager', 'TabManager']) {
        try {
          ids = ChromeUtils.importESModule(`${shared}${m}.sys.mjs`)[m];
          if (ids) break;
        } catch {}
      }
      const tab = gBrowser.browsers.find((b) => ids.getIdForBrowser(b) === context);
      const service = Cc['@mozilla.org/accessibilityService;1'].getService(Ci.nsIAccessibilityService);
      const read = (a) => {
        const state = {}, extra = {};
        a.getState(state, extra);
        const states = new Set(service.getStringStates(state.value, extra.value));
        const attributes = {};
        for (const p of a.attributes?.enumerate() ?? []) {
          p.QueryInterface(Ci.nsIPropertyElement);
          attributes[p.key] = p.value;
        }
        return {
          // The role the page gave, where Firefox maps it to a broader one
          // of its own (alertdialog to dialog).
          role: attributes['xml-roles'] === 'alertdialog' ? 'alertdialog' : service.getStringRole(a.role), name: a.name, description: a.description,
          disabled: states.has('unavailable'), focusable: states.has('focusable'), live: attributes.live,
          atomic: attributes.atomic === 'true' || undefined, id: attributes.id, className: attributes.class,
          tag: attributes.tag, children: Array.from({ length: a.childCount }, (_, i) => read(a.getChildAt(i))),
        };
      };
      // The content's tree reaches this process a moment after it changes:
      // read until two readings agree.
      let last = '';
      for (let i = 0; i < 40; ++i) {
        const doc = service.getAccessibleFor(tab)?.firstChild;
        const now = doc && doc.childCount ? read(doc) : null;
        const text = JSON.stringify(now);
        if (now && text === last) return text;
        last = text;
        await new Promise((r) => setTimeout(r, 50));
      }
      return last;
    }),
    arguments: [{ type: 'string', value: page.mainFrame()._id }],
    target: { context: tree.contexts[0].context },
    awaitPromise: true,
  });
  if (result.type !== 'success') throw new Error(`Firefox's accessibility tree: ${JSON.stringify(result)}`);
  return JSON.parse(result.result.value);
}

// A PNG as the browsers' screenshots write it (8 bits a channel, RGB or
// RGBA, not interlaced): { width, height, rgb(x, y) }.
export function readPng(png) {
  let at = 8, width, height, channels;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || ![2, 6].includes(body[9]) || body[12] !== 0) throw new Error('an unexpected PNG');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data)), stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y ? pixels[(y - 1) * stride + i] : 0;
      const c = y && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + i] = (line[i] + predicted) & 255;
    }
  }
  return { width, height, rgb: (x, y) => [...pixels.subarray((y * width + x) * channels, (y * width + x) * channels + 3)] };
}

// A caption's ink on its control: each pixel's distance from the control's
// own colour (its top left, inside the bevel and the focus mark), summed
// over the channels, in whole pixels' worth; and its dark pixels (under half
// the background's brightness). Text is drawn in one colour over one, so both
// grow with the area the glyphs cover.
export async function captionInk(page, selector, border = 4) {
  const element = await page.$(selector);
  const box = await element.boundingBox();
  const clip = { x: box.x + border, y: box.y + border, width: box.width - 2 * border, height: box.height - 2 * border };
  const shot = readPng(Buffer.from(await page.screenshot({ clip, encoding: 'base64' }), 'base64'));
  const back = shot.rgb(0, 0), brightness = (c) => c[0] + c[1] + c[2];
  let ink = 0, dark = 0;
  for (let y = 0; y < shot.height; ++y)
    for (let x = 0; x < shot.width; ++x) {
      const c = shot.rgb(x, y);
      ink += (Math.abs(c[0] - back[0]) + Math.abs(c[1] - back[1]) + Math.abs(c[2] - back[2])) / 255;
      if (brightness(c) < brightness(back) / 2) ++dark;
    }
  return { ink, dark };
}

// What the page's first load fetches before the board can show: the page and
// what it names (its script, its wasm, its preloaded fonts), each with its
// size raw and gzipped (level 9, as a server would send it).
export function firstLoad(siteDir) {
  const html = readFileSync(join(siteDir, 'index.html'), 'utf8');
  const named = [...html.matchAll(/(?:src|href)="([^"]+\.(?:js|wasm|woff2|ttf))"|fetch\("([^"]+)"\)/g)].map((m) => m[1] ?? m[2]);
  const present = new Set(readdirSync(siteDir));
  return ['index.html', ...new Set(named)].filter((name) => present.has(name)).map((name) => {
    const body = readFileSync(join(siteDir, name));
    return { name, raw: body.length, gzipped: gzipSync(body, { level: 9 }).length };
  });
}
