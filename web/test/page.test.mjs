// The page in Debian's Chromium: a faulty program typed with real key events
// shows the native binary's records at the right places (also after
// non-ASCII text), in the hover, the list and the output panel; the test hook
// answers the native json; a share link opens the same source in a new page;
// and a copy on disk runs as served.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { serveFolder } from './static_server.mjs';

const web = process.env.TALINT_WEB;
const root = process.env.TALINT_SOURCE;

function native(args, source) {
  const run = spawnSync(process.env.TALINT, [...args, '-'], { input: source, maxBuffer: 1 << 28 });
  assert.ok(run.status === 0 || run.status === 2, String(run.stderr));
  return run.stdout.toString();
}
const nativeJson = (source, name = 'prog.src') =>
  native(['--format=json', `--stdin-name=${name}`], source);

// The editor offset (UTF-16 units) of a byte position (line, column) of `source`.
function offsetOf(source, { line, column }) {
  const bytes = Buffer.from(source);
  let at = 0;
  for (let l = 1; l < line; l++) at = bytes.indexOf(0x0a, at) + 1;
  return bytes.subarray(0, at + column - 1).toString().length;
}

let server;
let browser;
let base;

before(async () => {
  server = await serveFolder(web);
  base = server.url;
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function openPage(url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => window.talint && window.talint.shown > 0);
  await page.evaluate(() => window.talint.idle);
  page.errors = errors;
  return page;
}

// Selects all and types `text` key by key (characters off the keyboard, as é,
// go in as text input).
async function typeInEditor(page, text) {
  await page.click('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
  await page.waitForFunction((t) => window.talint.source() === t, {}, text);
  await page.evaluate(() => window.talint.idle);
}

const faulty = [
  '/* café: a program with faults */',
  'int total, spare;',
  'func int twice(int n): int r; {',
  'r = n * 2;',
  'return r;',
  '}',
  '{',
  'puts("naïve ünïcode 𝄞"); totl = twice(3);',
  'total = 1 +;',
  '}',
  '',
].join('\n');

test('typed source: squiggles, gutter, hover, list and outputs as the native records', async () => {
  const page = await openPage(base);
  await typeInEditor(page, faulty);

  const records = JSON.parse(nativeJson(faulty)).sources[0].diagnostics;
  assert.ok(records.length >= 3, 'the program has faults of several kinds');
  const shown = await page.evaluate(() => window.talint.diagnostics());
  const expected = records.map((r) => ({
    from: offsetOf(faulty, r.range.start),
    to: offsetOf(faulty, r.range.end),
    severity: r.severity,
    message: r.message,
  }));
  // The editor keeps them in the order of the text.
  expected.sort((a, b) => a.from - b.from || a.to - b.to);
  assert.deepEqual(shown, expected);

  // The marks in the text cover exactly the records' text.
  const marked = await page.$$eval('.cm-lintRange', (spans) => spans.map((s) => s.textContent));
  const covered = expected.filter((e) => e.to > e.from).map((e) => faulty.slice(e.from, e.to));
  assert.deepEqual(marked.join(''), covered.join(''));
  assert.ok(covered.includes('totl'), 'the misspelt name is underlined');
  const gutterMarks = await page.$$eval('.cm-lint-marker', (marks) => marks.length);
  assert.equal(gutterMarks, new Set(records.map((r) => r.range.start.line)).size);

  // The hover shows the message and the notes.
  const undefinedUse = records.find((r) => r.rule === 'undefined');
  let hovered = false;
  for (const span of await page.$$('.cm-lintRange-error')) {
    if ((await span.evaluate((n) => n.textContent)) === 'totl') {
      await span.hover();
      hovered = true;
      break;
    }
  }
  assert.ok(hovered, 'the misspelt name has a mark to hover');
  await page.waitForSelector('.cm-tooltip-hover .talint-tip');
  const tip = await page.$eval('.cm-tooltip-hover .talint-tip', (n) => n.textContent);
  assert.ok(tip.includes(undefinedUse.message), tip);
  for (const note of undefinedUse.notes) assert.ok(tip.includes(note.message), tip);
  const fix = undefinedUse.fixes[0];
  assert.equal(fix.title, "Replace 'totl' with 'total'");
  const actions = await page.$$eval('.cm-tooltip-hover .cm-diagnosticAction', (b) =>
    b.map((n) => n.textContent));
  assert.ok(actions.includes(fix.title), actions.join());

  // The list, one entry a record, in order.
  const listed = await page.$$eval('#diagnostics .message', (items) => items.map((i) => i.textContent));
  assert.deepEqual(listed, records.map((r) => r.message));

  // The output panel shows what the command line writes.
  const listingFile = path.join(mkdtempSync(path.join(tmpdir(), 'talint-page-')), 'prog.lst');
  native(['--stdin-name=prog.src', `--listing=${listingFile}`], faulty);
  const outputs = {
    listing: readFileSync(listingFile, 'utf8'),
    gnu: native(['--format=gnu', '--stdin-name=prog.src'], faulty),
    pretty: native(['--format=pretty', '--color=never', '--stdin-name=prog.src'], faulty),
    classic: native(['--stdin-name=prog.src'], faulty),
  };
  for (const [kind, want] of Object.entries(outputs)) {
    await page.select('#output-kind', kind);
    await page.evaluate(() => window.talint.idle);
    assert.equal(await page.$eval('#output', (n) => n.textContent), want, kind);
  }
  rmSync(path.dirname(listingFile), { recursive: true });

  // The fix, from the list with the keyboard, makes the edit the record carries.
  const fixButton = await page.$('#diagnostics button.fix');
  assert.equal(await fixButton.evaluate((n) => n.textContent), `Fix: ${fix.title}`);
  await fixButton.focus();
  await page.keyboard.press('Enter');
  const fixed = faulty.replace('totl', 'total');
  await page.waitForFunction((t) => window.talint.source() === t, {}, fixed);
  await page.evaluate(() => window.talint.idle);
  const after = await page.evaluate(() => window.talint.diagnostics().map((d) => d.message));
  const want = JSON.parse(nativeJson(fixed)).sources[0].diagnostics.map((r) => r.message);
  assert.deepEqual(after.sort(), want.sort());
  assert.ok(!want.includes(undefinedUse.message));

  assert.deepEqual(page.errors, []);
  await page.close();
});

test('all the safe fixes at once, as talint --fix applies them', async () => {
  const page = await openPage(base);
  const source = 'int total, count;\n{ /* ü */ totl = 1; cont = totl; }\n';
  await typeInEditor(page, source);
  const file = path.join(mkdtempSync(path.join(tmpdir(), 'talint-page-')), 'prog.src');
  writeFileSync(file, source);
  spawnSync(process.env.TALINT, ['--fix', '--no-listing', file]);
  const fixed = readFileSync(file, 'utf8');
  rmSync(path.dirname(file), { recursive: true });
  assert.notEqual(fixed, source);
  await page.focus('#fix-all');
  await page.keyboard.press('Enter');
  await page.waitForFunction((t) => window.talint.source() === t, {}, fixed);
  assert.match(await page.$eval('#fix-status', (n) => n.textContent), /^\d+ fix(es)? applied\.$/);
  await page.evaluate(() => window.talint.idle);
  assert.equal(await page.$eval('#fix-all', (n) => n.disabled), true);
  await page.close();
});

test('the keyboard reaches the diagnostics, and one moves the cursor to its place', async () => {
  const page = await openPage(base);
  await typeInEditor(page, 'int unused;\n{ x = 1; }\n');
  // Tab leaves the editor for the first entry of the list.
  await page.keyboard.press('Tab');
  const focused = await page.evaluate(() => document.activeElement.closest('#diagnostics') !== null);
  assert.ok(focused, 'the list is next after the editor');
  const [first] = JSON.parse(nativeJson('int unused;\n{ x = 1; }\n')).sources[0].diagnostics;
  const spoken = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
  assert.equal(spoken, `line ${first.range.start.line}, column ${first.range.start.column}, ` +
                       `${first.severity}: ${first.message} [${first.rule}]`);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  const selection = await page.evaluate(() => {
    const s = window.getSelection();
    return { text: s.toString(), inEditor: document.activeElement.classList.contains('cm-content') };
  });
  const second = JSON.parse(nativeJson('int unused;\n{ x = 1; }\n')).sources[0].diagnostics[1];
  assert.ok(selection.inEditor);
  assert.equal(selection.text, second.name);
  const label = await page.$eval('.cm-content', (n) => n.getAttribute('aria-label'));
  assert.equal(label, 'TALON-- source');
  await page.close();
});

test('the examples menu opens each example, and edits make it "your program"', async () => {
  const page = await openPage(base);
  const names = await page.$$eval('#examples option', (o) => o.map((n) => n.value).filter(Boolean));
  const files = readdirSync(path.join(root, 'examples')).filter((f) => f.endsWith('.src')).sort();
  assert.deepEqual(names, files);
  assert.equal(await page.$eval('#examples', (n) => n.value), 'demo.src');
  await page.select('#examples', 'syntax.src');
  const syntax = readFileSync(path.join(root, 'examples/syntax.src'), 'utf8');
  await page.waitForFunction((t) => window.talint.source() === t, {}, syntax);
  await page.evaluate(() => window.talint.idle);
  const shown = await page.$$eval('#diagnostics .message', (m) => m.map((n) => n.textContent));
  assert.deepEqual(shown, JSON.parse(nativeJson(syntax)).sources[0].diagnostics.map((r) => r.message));
  await page.click('.cm-content');
  await page.keyboard.type(' ');
  assert.equal(await page.$eval('#examples', (n) => n.value), '');
  await page.close();
});

test('highlighting: keywords, library names, numbers, comments, literals over lines', async () => {
  const page = await openPage(base);
  await typeInEditor(page, '/* note */ int x;\n{ WHILE (x) x = 0x1F; puts("two\nlines ^" on"); }\n');
  const colours = await page.evaluate(() => {
    const colourOf = (value) => {
      const probe = document.body.appendChild(document.createElement('span'));
      probe.style.color = value;
      const c = getComputedStyle(probe).color;
      probe.remove();
      return c;
    };
    const token = (text) => {
      const spans = [...document.querySelectorAll('.cm-line span')];
      const span = spans.find((s) => s.textContent === text);
      return span ? getComputedStyle(span).color : `no token "${text}"`;
    };
    const kinds = { keyword: 'WHILE', type: 'int', library: 'puts', number: '0x1F',
                    comment: '/* note */', string: 'lines ^" on"' };
    return Object.entries(kinds).map(([kind, text]) =>
      [kind, token(text), colourOf(`var(--syntax-${kind})`)]);
  });
  for (const [kind, got, want] of colours) assert.equal(got, want, kind);
  await page.close();
});

// Every text on the page, the highlighted source included, against the
// background it stands on: at least 4.5:1 (WCAG AA) in either theme.
test('text contrast in the light and the dark theme', async () => {
  const page = await openPage(base);
  await typeInEditor(page, '/* c */ const N 1;\nint x;\n{ x = "s"; puts(x); y; }\n');
  for (const scheme of ['light', 'dark']) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    const poor = await page.evaluate(() => {
      const rgba = (text) => text.match(/[\d.]+/g).map(Number);
      const luminance = ([r, g, b]) => {
        const c = [r, g, b].map((v) => {
          const s = v / 255;
          return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
      };
      const background = (node) => {
        for (let n = node; n; n = n.parentElement) {
          const c = rgba(getComputedStyle(n).backgroundColor);
          if (c.length < 4 || c[3] > 0) return c;
        }
        return [255, 255, 255];
      };
      const found = [];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let t = walker.nextNode(); t; t = walker.nextNode()) {
        const node = t.parentElement;
        if (!t.textContent.trim() || node.closest('[hidden], option')) continue;
        const fg = luminance(rgba(getComputedStyle(node).color));
        const bg = luminance(background(node));
        const ratio = (Math.max(fg, bg) + 0.05) / (Math.min(fg, bg) + 0.05);
        if (ratio < 4.5) found.push(`${node.className || node.tagName} "${t.textContent.slice(0, 20)}" ${ratio.toFixed(2)}`);
      }
      return found;
    });
    assert.deepEqual(poor, [], scheme);
  }
  await page.close();
});

test('thousands of diagnostics: every one marked, the list cut short', async () => {
  const page = await openPage(base);
  const source = 'int x; {' + ' x = ;\n'.repeat(2500) + ' }\n';
  await page.evaluate((s) => window.talint.setSource(s), source);
  await page.waitForFunction((n) => window.talint.source().length === n, {}, source.length);
  await page.evaluate(() => window.talint.idle);
  const count = JSON.parse(nativeJson(source)).sources[0].diagnostics.length;
  assert.equal(await page.evaluate(() => window.talint.diagnostics().length), count);
  const items = await page.$$eval('#diagnostics > li', (l) => l.map((n) => n.textContent));
  assert.equal(items.length, 1001);
  assert.equal(items[1000], `and ${count - 1000} more, marked in the text`);
  await page.close();
});

test('the test hook answers what talint --format=json --stdin-name=NAME - writes', async () => {
  const page = await openPage(base);
  const sources = readdirSync(path.join(root, 'examples'))
    .filter((f) => f.endsWith('.src'))
    .map((f) => [f, readFileSync(path.join(root, 'examples', f), 'utf8')]);
  sources.push(['ü.src', 'int größe;\n{ grösse = "€"; }\n'], ['empty.src', '']);
  for (const [name, source] of sources) {
    const got = await page.evaluate((s, n) => window.talint.check(s, n), source, name);
    assert.equal(got, nativeJson(source, name), name);
  }
  await page.close();
});

test('a share link opens the same source in a new page', async () => {
  const page = await openPage(base);
  const source = 'int x; /* ünïcode ✓ 𝄞 */\n{ y = x; }\n';
  await typeInEditor(page, source);
  await page.click('#share');
  await page.waitForFunction(() => !document.getElementById('share-link').hidden);
  const link = await page.$eval('#share-link', (n) => n.value);
  assert.match(link, /#code=[A-Za-z0-9_-]+$/);
  const opened = await openPage(link);
  assert.equal(await opened.evaluate(() => window.talint.source()), source);
  const diagnostics = await opened.evaluate(() => window.talint.diagnostics());
  assert.equal(diagnostics.length, JSON.parse(nativeJson(source)).sources[0].diagnostics.length);
  await opened.close();
  await page.close();
});

test('a copy on disk runs as the served page does', async () => {
  const page = await openPage(`file://${path.join(web, 'index.html')}`);
  const count = await page.evaluate(() => window.talint.diagnostics().length);
  const demo = readFileSync(path.join(root, 'examples/demo.src'), 'latin1');
  assert.equal(count, JSON.parse(nativeJson(demo)).sources[0].diagnostics.length);
  assert.deepEqual(page.errors, []);
  await page.close();
});
