// The page's form as its script first shows it, written out as HTML at build
// time, so that the page paints the board before its script and wasm have
// loaded (the script then puts its own elements in that copy's place):
//   node prerender.mjs <site folder>
// The page's own program (brikato.js and brikato.wasm) runs here under node,
// on a document that only records what the script makes of it.
import { webcrypto } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createContext, runInContext } from 'node:vm';

const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node prerender.mjs <site folder>');
  process.exit(2);
}

const kebab = (name) => name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
const escapeText = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeAttribute = (text) => escapeText(text).replace(/"/g, '&quot;');
const voidTags = new Set(['br', 'img', 'input', 'link', 'meta']);

// An inline style as the browser keeps it: the properties in the order set.
function styleOf() {
  const properties = new Map();
  return new Proxy({}, {
    set(_, name, value) {
      if (value === '' || value == null) properties.delete(kebab(name));
      else properties.set(kebab(name), String(value));
      return true;
    },
    get(_, name) {
      if (name === 'cssText') return [...properties].map(([k, v]) => `${k}: ${v};`).join(' ');
      return properties.get(kebab(String(name))) ?? '';
    },
  });
}

class Element {
  constructor(tag) {
    this.localName = tag;
    this.attributes = new Map();
    this.children = [];
    this.parentElement = null;
    this.style = styleOf();
    this.text = '';
  }
  setAttribute(name, value) { this.attributes.set(name, String(value)); }
  getAttribute(name) { return this.attributes.get(name) ?? null; }
  removeAttribute(name) { this.attributes.delete(name); }
  set id(value) { this.setAttribute('id', value); }
  get id() { return this.getAttribute('id') ?? ''; }
  set className(value) { this.setAttribute('class', value); }
  get className() { return this.getAttribute('class') ?? ''; }
  set type(value) { this.setAttribute('type', value); }
  set method(value) { this.setAttribute('method', value); }
  set disabled(value) {
    if (value) this.setAttribute('disabled', '');
    else this.removeAttribute('disabled');
  }
  get disabled() { return this.attributes.has('disabled'); }
  set textContent(value) {
    this.children = [];
    this.text = String(value);
  }
  get textContent() { return this.text + this.children.map((c) => c.textContent).join(''); }
  appendChild(child) {
    child.parentElement = this;
    this.children.push(child);
    return child;
  }
  append(...children) { children.forEach((c) => this.appendChild(c)); }
  replaceChildren(...children) {
    this.children = [];
    this.text = '';
    this.append(...children);
  }
  remove() {
    if (this.parentElement) this.parentElement.children = this.parentElement.children.filter((c) => c !== this);
    this.parentElement = null;
  }
  contains(other) {
    for (let e = other; e; e = e.parentElement) if (e === this) return true;
    return false;
  }
  addEventListener() {}
  focus() { document.activeElement = this; }
  blur() { if (document.activeElement === this) document.activeElement = null; }
  showModal() {}
  get outerHTML() {
    const attributes = new Map(this.attributes);
    const style = this.style.cssText;
    if (style) attributes.set('style', style);
    // The control the form gives the focus as it opens has it as the page
    // opens, too.
    if (document.activeElement === this) attributes.set('autofocus', '');
    const open = `<${this.localName}${[...attributes].map(([k, v]) => (v === '' ? ` ${k}` : ` ${k}="${escapeAttribute(v)}"`)).join('')}>`;
    if (voidTags.has(this.localName)) return open;
    return `${open}${escapeText(this.text)}${this.children.map((c) => c.outerHTML).join('')}</${this.localName}>`;
  }
}

const document = {
  title: '',
  activeElement: null,
  body: new Element('body'),
  createElement: (tag) => new Element(tag),
  querySelectorAll: () => [],
};

const wasm = readFileSync(join(site, 'brikato.wasm'));
let shown;
const done = new Promise((resolve) => { shown = resolve; });
const context = createContext({
  document,
  window: { addEventListener() {} },
  performance: { now: () => 0, mark: () => shown() },
  // Node 18 (Debian 12's) has Web Crypto only as node:crypto's, not as a global.
  crypto: globalThis.crypto ?? webcrypto,
  WebAssembly,
  TextDecoder,
  console,
  setTimeout,
  clearTimeout,
  Module: {
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((result) => receive(result.instance));
      return {};
    },
  },
});
context.self = context;
runInContext(readFileSync(join(site, 'brikato.js'), 'utf8'), context);
await done;

// The copy is marked, for the script to find and replace; its colours are
// the form's, on the body too.
for (const child of document.body.children) child.setAttribute('data-forms-web-static', '');
const body = document.body.style.cssText;
console.log(JSON.stringify({
  title: document.title,
  bodyStyle: body,
  html: document.body.children.map((c) => c.outerHTML).join('\n'),
}));
