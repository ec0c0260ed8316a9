// The page in a headless browser (BRIKATO_BROWSER: Debian's Chromium, or
// Firefox ESR), driven as a player drives it:
//   node page_test.mjs <site folder> <any_form folder>
// (the second: a form of no game's, which the forms layer shows as well).
// Each case loads the page afresh and reads back what the page shows and what
// the browser's accessibility tree tells.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { accessibleNode as axNode, accessibilityTree, captionInk, findBrowser, liveForm, serve, launch, loadPuppeteer } from './harness.mjs';

const [siteDir, anyFormDir] = process.argv.slice(2);
if (!siteDir || !anyFormDir) {
  console.error('usage: node page_test.mjs <site folder> <any_form folder>');
  process.exit(2);
}
const puppeteer = await loadPuppeteer();
const browserToUse = findBrowser();
// The main Enter key: WebDriver BiDi's "Enter" (U+E007) is the keypad's, its
// main one U+E006.
const enterKey = browserToUse.name === 'firefox' ? '\uE006' : 'Enter';
console.log(`# in ${browserToUse.name} (${browserToUse.executable})`);
let site, anyForm, browser;

before(async () => {
  site = await serve(siteDir);
  anyForm = await serve(anyFormDir);
  browser = await launch(puppeteer, browserToUse);
  console.log(`# ${await browser.version()}`);
});
after(async () => {
  await browser?.close();
  site?.close();
  anyForm?.close();
});

const tiles = Array.from({ length: 15 }, (_, i) => `B${i + 1}`);
// The designed board: the empty cell top left, then 1 to 15 in reading order.
const designed = `
   .  1  2  3
   4  5  6  7
   8  9 10 11
  12 13 14 15`;

// A fresh page with the board shown; what the live region says is logged,
// each announcement once.
async function open(url = site.url, shown = `${liveForm} #shuf`) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
  });
  await page.evaluateOnNewDocument(() => {
    // The clock the game counts by is the browser's monotonic one; the test
    // moves it on by hand.
    const now = performance.now.bind(performance);
    window.clockShift = 0;
    performance.now = () => now() + window.clockShift;
    window.said = [];
    new MutationObserver((records) => {
      for (const r of records)
        for (const n of r.addedNodes)
          if (n.nodeType === 1 && n.parentElement?.matches('.forms-web-live')) window.said.push(n.textContent);
    }).observe(document, { childList: true, subtree: true });
  });
  await page.goto(url);
  await page.waitForSelector(shown);
  page.problems = problems;
  return page;
}

// Where each control is drawn, in points from the form's top left (of the
// form as designed, where a touch screen scales it).
function places(page) {
  return page.evaluate(() => {
    const element = document.querySelector('.forms-web-form');
    const form = element.getBoundingClientRect();
    const scale = new DOMMatrix(getComputedStyle(element).transform).a;
    const pt = (px) => Math.round((px / scale) * 0.75 * 100) / 100;
    return Object.fromEntries(
      [...document.querySelectorAll('.forms-web-form > *')].map((e) => {
        const r = e.getBoundingClientRect();
        return [e.id, [pt(r.left - form.left), pt(r.top - form.top), pt(r.width), pt(r.height)]];
      }),
    );
  });
}

// The board as drawn, as a small grid like `designed`.
async function board(page) {
  const at = await places(page);
  const rows = [0, 1, 2, 3].map(() => ['?', '?', '?', '?']);
  for (let n = 1; n <= 16; ++n) {
    const [left, top] = at[`B${n}`];
    const column = Math.round((left - 72) / 24), row = Math.round((top - 42) / 24);
    rows[row][column] = n === 16 ? '.' : String(n);
  }
  return rows;
}
const grid = (text) => text.trim().split('\n').map((line) => line.trim().split(/\s+/));

// The live region's words come a moment after the click (web/page.js).
const said = async (page) => {
  await new Promise((done) => setTimeout(done, 400));
  return page.evaluate(() => window.said.splice(0));
};
const label = (page) => page.$eval('#TIM', (e) => e.textContent);
const focused = (page) => page.evaluate(() => document.activeElement?.id);

test('the page shows the form: its title, its 19 controls at their places, centred, in Tahoma', async () => {
  const page = await open();
  assert.equal(await page.title(), 'Пятнашки');
  const at = await places(page);
  // In the form's order, which is also the stacking order.
  assert.deepEqual(Object.keys(at), ['B0', 'B1', 'B3', 'B2', 'B5', 'B8', 'B9', 'B11', 'B10', 'B4', 'B7', 'B6',
    'B12', 'B13', 'B15', 'B14', 'B16', 'TIM', 'shuf']);
  assert.deepEqual(at.B0, [72, 42, 96, 96]);
  assert.deepEqual(at.B16, [72, 42, 24, 24]);
  assert.deepEqual(at.B7, [144, 66, 24, 24]);
  assert.deepEqual(at.TIM, [102, 150, 60, 18]);
  assert.deepEqual(at.shuf, [90, 6, 48, 18]);
  assert.deepEqual(await board(page), grid(designed));
  const kinds = await page.$$eval('.forms-web-form > *', (all) => all.map((e) => e.tagName).join(' '));
  assert.equal(kinds, `${'BUTTON '.repeat(17)}LABEL BUTTON`);

  const looks = await page.evaluate(() => {
    const form = document.querySelector('.forms-web-form').getBoundingClientRect();
    const style = (id) => getComputedStyle(document.getElementById(id));
    return {
      offCentre: [form.left + form.width / 2 - innerWidth / 2, form.top + form.height / 2 - innerHeight / 2],
      size: [form.width, form.height],
      page: getComputedStyle(document.body).backgroundColor,
      tile: style('B1').backgroundColor,
      empty: style('B16').backgroundColor,
      shuffle: style('shuf').backgroundColor,
      label: style('TIM').backgroundColor,
      // Firefox writes the family in quotes, as the page set it.
      font: [style('B1').fontFamily.replaceAll('"', ''), style('B1').fontSize, style('B1').fontWeight],
    };
  });
  assert.ok(Math.abs(looks.offCentre[0]) <= 1 && Math.abs(looks.offCentre[1]) <= 1, `${looks.offCentre}`);
  assert.deepEqual(looks.size.map((px) => Math.round(px * 0.75 * 10) / 10), [242.4, 180.6]);
  assert.equal(looks.page, 'rgb(146, 169, 197)');
  assert.equal(looks.tile, 'rgb(255, 192, 192)');
  assert.equal(looks.empty, 'rgb(128, 128, 128)');
  assert.equal(looks.shuffle, 'rgb(255, 192, 128)');
  assert.equal(looks.label, 'rgb(146, 169, 197)');
  // 8.25 pt is 11 px.
  assert.deepEqual(looks.font, ['Tahoma, sans-serif', '11px', '700']);
  // Served with the page (fonts-wine's, cut; the bold face made from it),
  // and loaded once drawn: the regular face's first text is the clock's.
  await page.click('#B1');
  await page.click('#B1');
  const tahoma = await page.evaluate(async () => {
    await document.fonts.ready;
    return [...document.fonts].filter((f) => f.family.replaceAll('"', '') === 'Tahoma').map((f) => `${f.weight} ${f.status}`);
  });
  assert.deepEqual(tahoma, ['normal loaded', 'bold loaded']);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('bold captions drawn bold: each tile\'s leaves a quarter more ink than in the regular face', async () => {
  const page = await open();
  // No focus mark in the picture.
  await page.evaluate(() => document.activeElement.blur());
  const weights = async (weight) => {
    await page.evaluate((w) => document.querySelectorAll('.forms-web-form > button').forEach((b) => {
      b.style.fontWeight = w;
    }), weight);
    await page.evaluate(() => document.fonts.ready);
    const ink = {};
    for (const n of tiles) ink[n] = (await captionInk(page, `#${n}`)).ink;
    return ink;
  };
  const bold = await weights('bold');
  const regular = await weights('normal');
  const total = (ink) => Object.values(ink).reduce((a, b) => a + b, 0);
  console.log(`# ${browser.brikatoName}: the tiles' ink, bold ${total(bold).toFixed(0)}, regular ${total(regular).toFixed(0)}`);
  for (const n of tiles)
    assert.ok(bold[n] >= 1.25 * regular[n], `${n}: bold ${bold[n].toFixed(1)}, regular ${regular[n].toFixed(1)}`);
  await page.close();
});

test('the page as first painted, before its script runs, is the form as the script shows it', async () => {
  const page = await open();
  const [copy, live] = await page.evaluate(async () => {
    // Each element's tag, attributes, style (as this browser reads it) and
    // own text; the focus the form gives as the page opens, as autofocus.
    const outline = (e) => ({
      tag: e.localName,
      attributes: [...e.attributes].filter((a) => !['style', 'data-forms-web-static', 'autofocus'].includes(a.name))
        .map((a) => `${a.name}=${a.value}`).sort(),
      style: [...e.style].map((p) => `${p}: ${e.style.getPropertyValue(p)}`).sort(),
      text: [...e.childNodes].filter((n) => n.nodeType === 3).map((n) => n.data).join(''),
      children: [...e.children].map(outline),
    });
    const built = new DOMParser().parseFromString(await (await fetch('index.html')).text(), 'text/html');
    const copy = built.querySelector('.forms-web-form[data-forms-web-static]');
    return [
      { form: outline(copy), focused: copy.querySelector('[autofocus]')?.id, title: built.title,
        body: built.body.style.backgroundColor },
      { form: outline(document.querySelector('.forms-web-form')), focused: document.activeElement.id,
        title: document.title, body: document.body.style.backgroundColor },
    ];
  });
  assert.deepEqual(copy, live);
  // Gone once the live form is there.
  assert.equal(await page.$$eval('[data-forms-web-static]', (all) => all.length), 0);
  await page.close();
});

test('by ear: tiles named with their places, the empty cell, the label, no backdrop, the form a toolbar', async () => {
  const page = await open();
  // The place in the name, which screen readers read afresh (and Orca 43
  // speaks, where it speaks a description instead of a one-character name);
  // no description.
  const cases = [
    ['#B1', 'button', '1, ряд 1, столбец 2', undefined],
    ['#B4', 'button', '4, ряд 2, столбец 1', undefined],
    ['#B15', 'button', '15, ряд 4, столбец 4', undefined],
    ['#shuf', 'button', 'Смешать', undefined],
  ];
  for (const n of tiles) {
    const ax = await axNode(page, `#${n}`);
    assert.equal(ax.ignored, false, n);
    assert.equal(ax.role, 'button', n);
    assert.match(ax.name, new RegExp(`^${n.slice(1)}, ряд [1-4], столбец [1-4]$`), n);
    assert.equal(ax.description, undefined, n);
    assert.equal(ax.focusable, true, n);
  }
  for (const [selector, role, name, description] of cases) {
    const ax = await axNode(page, selector);
    assert.deepEqual([ax.role, ax.name, ax.description], [role, name, description], selector);
  }
  // The caption drawn stays the number.
  assert.equal(await page.$eval('#B1', (b) => b.textContent), '1');
  const empty = await axNode(page, '#B16');
  assert.deepEqual([empty.role, empty.name, empty.description, empty.disabled], ['button',
    'пустая клетка, ряд 1, столбец 1', undefined, true]);
  // A toolbar named by the title: a screen reader's own keys give way to
  // the page's arrows in it (Orca switches to focus mode by itself).
  const form = await axNode(page, '.forms-web-form');
  assert.deepEqual([form.role, form.name], ['toolbar', 'Пятнашки']);
  // Left out of the tree, as hidden from it.
  assert.equal((await axNode(page, '#B0')).ignored, true);
  assert.equal(await page.$eval('#B0', (e) => e.getAttribute('aria-hidden')), 'true');
  const live = await axNode(page, '.forms-web-live');
  assert.deepEqual([live.role, live.live, live.atomic], ['status', 'polite', true]);
  // The focus on the first tile in tab order as the page opens.
  assert.equal(await focused(page), 'B1');

  assert.equal((await axNode(page, '#TIM')).role, 'label');
  await page.click('#B1');
  const clock = await axNode(page, '#TIM');
  assert.equal(clock.ignored, false);
  assert.match(clock.text, /^Сек\.: \d+$/);
  // The places follow the moves.
  assert.equal((await axNode(page, '#B1')).name, '1, ряд 1, столбец 1');
  assert.equal((await axNode(page, '#B16')).name, 'пустая клетка, ряд 1, столбец 2');
  await page.close();
});

test('the accessibility tree: the form a toolbar of the tiles in its order, the label, "Смешать"; the live region', async () => {
  const page = await open();
  await page.click('#B1');
  await said(page);
  const tree = await accessibilityTree(page);
  assert.equal(tree.role, 'document');
  assert.equal(tree.name, 'Пятнашки');
  // A label's name is its text in Firefox and none in Chromium: what is read
  // out of it is its text in both.
  const [bar, status] = tree.children;
  assert.deepEqual([tree.children.length, bar.role, bar.name], [2, 'toolbar', 'Пятнашки']);
  const outline = [...bar.children, status].map((n) => [n.role, n.role === 'label' ? n.text.replace(/\d+$/, 'N') : n.name, n.description,
    n.disabled && 'disabled', n.focusable && 'focusable', n.live, n.atomic && 'atomic'].filter(Boolean).join(' | '));
  const place = (n) => `ряд ${Math.floor(n / 4) + 1}, столбец ${(n % 4) + 1}`;
  // After the click on 1: 1 on the first cell, the empty cell on the second.
  const cells = { 1: 0, 16: 1 };
  const tile = (name) => {
    const n = Number(name.slice(1));
    return `button | ${n}, ${place(cells[n] ?? n)} | focusable`;
  };
  assert.deepEqual(outline, [
    ...['B1', 'B3', 'B2', 'B5', 'B8', 'B9', 'B11', 'B10', 'B4', 'B7', 'B6', 'B12', 'B13', 'B15', 'B14'].map(tile),
    `button | пустая клетка, ${place(1)} | disabled`,
    'label | Сек.: N',
    'button | Смешать | focusable',
    'status | polite | atomic',
  ]);
  assert.match(tree.children.at(-1).text, /^Сек\.: \d+\. 1: ряд 1, столбец 1\.$/);
  await page.close();
});

test('clicks slide the tiles in line with the empty cell; the label shows the clock; each move said once', async () => {
  const page = await open();
  // Along the top row, three at once; then down the last column.
  await page.click('#B3');
  assert.deepEqual(await board(page), grid(`
     1  2  3  .
     4  5  6  7
     8  9 10 11
    12 13 14 15`));
  assert.match(await label(page), /^Сек\.: \d+$/);
  assert.deepEqual(await said(page), [`${await label(page)}. 3: ряд 1, столбец 3.`]);
  await page.click('#B15');
  assert.deepEqual(await board(page), grid(`
     1  2  3  7
     4  5  6 11
     8  9 10 15
    12 13 14  .`));
  assert.deepEqual(await said(page), [`${await label(page)}. 15: ряд 3, столбец 4.`]);
  // Out of line: nothing moves, and that is said; twice, twice.
  await page.click('#B5');
  await page.click('#B5');
  assert.deepEqual(await said(page), ['Не двигается', 'Не двигается']);
  assert.equal((await board(page))[3][3], '.');
  // The empty cell does nothing, and keeps the focus where it was.
  await page.click('#B16');
  assert.deepEqual(await said(page), []);
  assert.equal(await focused(page), 'B5');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the label shows the seconds from the deal to the move', async () => {
  const page = await open();
  await page.click('#shuf');
  assert.equal(await label(page), '');
  await page.evaluate(() => { window.clockShift += 42_000; });
  // A tile in line with the empty cell, wherever the deal put it.
  const rows = await board(page);
  const row = rows.find((r) => r.includes('.'));
  const tile = row.find((c) => c !== '.');
  await page.click(`#B${tile}`);
  assert.equal(await label(page), 'Сек.: 42');
  await page.evaluate(() => { window.clockShift += 61_000; });
  const again = (await board(page)).find((r) => r.includes('.')).find((c) => c !== '.');
  await page.click(`#B${again}`);
  assert.equal(await label(page), 'Сек.: 103');
  await page.close();
});

test('a tap moves a tile as a click does', async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: 400, height: 300, hasTouch: true, isMobile: true });
  await page.goto(site.url);
  await page.waitForSelector(`${liveForm} #B1`);
  await page.tap('#B4');
  assert.deepEqual((await board(page)).map((row) => row[0]), ['4', '.', '8', '12']);
  await page.close();
});

test('the board back in order is said as the win', async () => {
  const page = await open();
  await page.click('#B1');
  await page.click('#B1');
  assert.deepEqual(await board(page), grid(designed));
  const words = await said(page);
  assert.equal(words.length, 2);
  assert.equal(words[1], `${await label(page)}. Собрано!`);
  await page.close();
});

test('"Смешать" deals a solvable game, empties the label and says the deal row by row', async () => {
  const page = await open();
  await page.click('#B1');
  await said(page);
  for (let deal = 0; deal < 3; ++deal) {
    await page.click('#shuf');
    const rows = await board(page);
    const cells = rows.flat();
    assert.deepEqual([...cells].sort(), ['.', ...tiles.map((n) => n.slice(1))].sort());
    const numbers = cells.map((c) => (c === '.' ? 0 : Number(c)));
    let inversions = 0;
    numbers.forEach((a, i) => numbers.slice(i + 1).forEach((b) => { if (a && b && b < a) ++inversions; }));
    assert.equal((inversions + Math.floor(numbers.indexOf(0) / 4)) % 2, 0, 'solvable');
    assert.equal(await label(page), '');
    const rowsSaid = rows.map((row, i) => `ряд ${i + 1}: ${row.map((c) => (c === '.' ? 'пусто' : c)).join(', ')}`);
    assert.deepEqual(await said(page), [`Новая игра. ${rowsSaid.join('; ')}.`]);
  }
  await page.close();
});

test('the keyboard: Tab order, arrows on the board, Space and Enter', async () => {
  const page = await open();
  const order = [];
  for (let i = 0; i < 16; ++i) {
    order.push(await focused(page));
    await page.keyboard.press('Tab');
  }
  order.push(await focused(page));
  // The tab order is the form's, whatever the places; "Смешать" last, then round.
  assert.deepEqual(order, ['B1', 'B3', 'B2', 'B5', 'B8', 'B9', 'B11', 'B10', 'B4', 'B7', 'B6', 'B12', 'B13', 'B15',
    'B14', 'shuf', 'B1']);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(page), 'shuf');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'B1');

  // Arrows move on the grid; past the edge, or onto the empty cell there, the focus stays.
  const walk = [['ArrowRight', 'B2'], ['ArrowDown', 'B6'], ['ArrowLeft', 'B5'], ['ArrowUp', 'B1']];
  for (const [key, to] of walk) {
    await page.keyboard.press(key);
    assert.equal(await focused(page), to, key);
  }
  await said(page);
  await page.keyboard.press('ArrowUp');
  assert.equal(await focused(page), 'B1');
  assert.deepEqual(await said(page), ['Край доски']);
  // The keypad is the screen reader's: its Enter and arrows (Orca's Where
  // Am I and flat review; the arrows as a keypad without Num Lock sends
  // them) neither click nor move the focus, the browser's own action (a
  // click, a scroll) cancelled.
  const kept = await page.evaluate(() => [['Enter', 'NumpadEnter'], ['ArrowDown', 'Numpad2'], ['ArrowRight', 'Numpad6']].map(
    ([key, code]) => document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key, code, bubbles: true, cancelable: true }))));
  assert.deepEqual(kept, [false, false, false]);
  assert.equal(await focused(page), 'B1');
  assert.equal((await board(page))[0][0], '.');
  assert.deepEqual(await said(page), []);
  // Space and Enter click the focused tile: there and back, the win.
  await page.keyboard.press(' ');
  assert.equal((await board(page))[0][0], '1');
  await page.keyboard.press(enterKey);
  assert.deepEqual(await board(page), grid(designed));
  const words = await said(page);
  assert.equal(words.length, 2);
  assert.match(words[0], /^Сек\.: \d+\. 1: ряд 1, столбец 1\.$/);
  assert.match(words[1], /^Сек\.: \d+\. Собрано!$/);
  // Space on "Смешать" deals.
  for (let i = 0; i < 15; ++i) await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'shuf');
  await page.keyboard.press(' ');
  assert.match((await said(page))[0], /^Новая игра\. ряд 1: /);
  await page.close();
});

test('a failure is shown in a dialog, and play goes on once it is closed', async () => {
  const page = await open();
  await page.evaluate(() => Module._brikato_web_fail_next_write());
  await page.click('#B1');
  const dialog = await page.waitForSelector('dialog[open]');
  const shown = await dialog.evaluate((d) => ({
    title: d.querySelector('h2').textContent,
    text: d.querySelector('p').textContent,
    modal: d.matches(':modal'),
  }));
  assert.deepEqual(shown, { title: 'Пятнашки — ошибка', text: 'Действие не выполнено.\nСбой для проверки.', modal: true });
  const ax = await axNode(page, 'dialog');
  // Its lines run together when read out.
  assert.deepEqual([ax.role, ax.name, ax.description], ['alertdialog', 'Пятнашки — ошибка',
    'Действие не выполнено. Сбой для проверки.']);
  // The move stopped before it changed anything, and said nothing.
  assert.deepEqual(await board(page), grid(designed));
  assert.deepEqual(await said(page), []);
  await page.keyboard.press('Enter');
  await page.waitForSelector('dialog', { hidden: true });
  assert.equal(await focused(page), 'B1');
  await page.keyboard.press(' ');
  assert.equal((await board(page))[0][0], '1');
  assert.equal((await said(page)).length, 1);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('any form: its own title, controls, colours, tab order, words and failures', async () => {
  const page = await open(anyForm.url, '.forms-web-form #said');
  assert.equal(await page.title(), 'Две кнопки');
  assert.deepEqual(await places(page), {
    on: [6, 6, 48, 18], off: [60, 6, 54, 18], fail: [6, 42, 108, 18], said: [6, 24, 108, 18],
  });
  const looks = await page.evaluate(() => ({
    page: getComputedStyle(document.body).backgroundColor,
    on: getComputedStyle(document.getElementById('on')).backgroundColor,
    align: getComputedStyle(document.getElementById('said')).textAlign,
  }));
  assert.deepEqual(looks, { page: 'rgb(16, 32, 48)', on: 'rgb(200, 230, 200)', align: 'center' });
  // A disabled button with a caption has something to tell: it stays.
  const off = await axNode(page, '#off');
  assert.deepEqual([off.ignored, off.name, off.disabled], [false, 'Выкл.', true]);
  // Its own tab order, the disabled button passed over.
  await page.focus('#on');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'fail');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'on');
  await page.click('#on');
  assert.equal(await page.$eval('#said', (e) => e.textContent), 'включено');
  assert.deepEqual(await said(page), ['включено']);
  // A form that words no failure shows its title and the failure's own text.
  await page.click('#fail');
  const dialog = await page.waitForSelector('dialog[open]');
  assert.deepEqual(await dialog.evaluate((d) => [d.querySelector('h2').textContent, d.querySelector('p').textContent]),
    ['Две кнопки', 'нарочно']);
  assert.deepEqual(page.problems, []);
  await page.close();
});
