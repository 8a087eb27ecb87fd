// The playground's benchmark: sizes gzipped, the first diagnostics after
// navigation and the time from a keystroke to its squiggles in headless
// Chromium, and a check in WebAssembly beside the native binary. It prints
// figures; it asserts nothing.
// Usage: node web/bench.mjs BUILD_DIR   (after `cmake --build BUILD_DIR --target playground`)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { loadTalint } from './src/talint_module.js';
import { serveFolder } from './test/static_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = path.resolve(process.argv[2] ?? path.join(here, '../build'));
const web = path.join(build, 'web');
const talintBinary = path.join(build, 'talint');
const scratch = mkdtempSync(path.join(tmpdir(), 'talint-playground-bench-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const best = (xs) => Math.min(...xs);
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const ms = (t) => `${t.toFixed(1)} ms`;

function generated(shape, size) {
  const file = path.join(scratch, `${shape}-${size}.src`);
  const run = spawnSync('python3', [path.join(here, '../bench/gen_source.py'), shape, size, file]);
  if (run.status !== 0) throw new Error(String(run.stderr));
  return readFileSync(file);
}
const lineCount = (bytes) => bytes.toString('latin1').split('\n').length - 1;

// --- Sizes -----------------------------------------------------------------
const gz = (file) => gzipSync(readFileSync(path.join(web, file)), { level: 9 }).length;
// What a served page loads; a copy on disk loads talint_wasm.js instead of talint.wasm.
const pageFiles = ['index.html', 'style.css', 'checker.js', 'playground.js', 'talint.wasm'];
console.log(`wasm: ${kb(readFileSync(path.join(web, 'talint.wasm')).length)}, ` +
            `${kb(gz('talint.wasm'))} gzipped (target 100 KB)`);
console.log(`page (${pageFiles.join(', ')}): ` +
            `${kb(pageFiles.reduce((sum, f) => sum + gz(f), 0))} gzipped (target 300 KB)`);

// --- WebAssembly beside native -----------------------------------------------
const big = generated('program', '0.75');
const bigFile = path.join(scratch, 'big.src');
spawnSync('cp', [path.join(scratch, 'program-0.75.src'), bigFile]);
const nativeTimes = [];
for (let i = 0; i < 15; i++) {
  const start = process.hrtime.bigint();
  spawnSync(talintBinary, ['--format=json', '--no-listing', bigFile], { stdio: 'ignore' });
  nativeTimes.push(Number(process.hrtime.bigint() - start) / 1e6);
}
const talint = await loadTalint(readFileSync(path.join(web, 'talint.wasm')));
const wasmTimes = [];
for (let i = 0; i < 15; i++) {
  const start = performance.now();
  talint.checkBytes(big, 'big.src', ['json']);
  wasmTimes.push(performance.now() - start);
}
const editorTimes = [];
for (let i = 0; i < 15; i++) {
  const start = performance.now();
  talint.checkBytes(big, 'big.src', ['editor']);
  editorTimes.push(performance.now() - start);
}

// --- In the browser ----------------------------------------------------------
const server = await serveFolder(web);
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu'],
});

async function openPage(context) {
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.talint && window.talint.shown > 0);
  return page;
}

// The first diagnostics, in a fresh profile each time: nothing cached.
const firsts = [];
for (let i = 0; i < 7; i++) {
  const context = await browser.createBrowserContext();
  const page = await openPage(context);
  firsts.push(await page.evaluate(() => window.talint.firstShown));
  await context.close();
}

// Keystrokes in a program of about 1,000 lines: from the key's event to the
// frame after its diagnostics were shown.
const thousand = generated('program', '0.07').toString('latin1').split('\n');
const source = thousand.slice(0, 1000).join('\n') + '\n';
const page = await openPage(browser.defaultBrowserContext());
await page.evaluate((s) => window.talint.setSource(s), source);
await page.waitForFunction((s) => window.talint.source() === s, {}, source);
await page.evaluate(() => window.talint.idle);
await page.evaluate(() => {
  document.addEventListener('keydown', (e) => (window.keyAt = e.timeStamp), true);
});
await page.click('.cm-content');
await page.keyboard.press('End');
const keystrokes = [];
const updates = [];
for (let i = 0; i < 20; i++) {
  const shownBefore = await page.evaluate(() => window.talint.shown);
  await page.keyboard.press(i % 2 === 0 ? 'x' : 'Backspace');
  await page.waitForFunction((n) => window.talint.shown > n && window.talint.lastPainted >
                                      window.talint.lastShown, {}, shownBefore);
  const [shown, painted] = await page.evaluate(() => [window.talint.lastShown - window.keyAt,
                                                      window.talint.lastPainted - window.keyAt]);
  updates.push(shown);
  keystrokes.push(painted);
}
const diagnostics = await page.evaluate(() => window.talint.diagnostics().length);

// The worker's round trip with the 10,000-line program, through the hook.
const bigText = big.toString('latin1');
const hookTimes = [];
for (let i = 0; i < 10; i++) {
  hookTimes.push(await page.evaluate(async (s) => {
    const start = performance.now();
    await window.talint.check(s, 'big.src');
    return performance.now() - start;
  }, bigText));
}
await browser.close();
server.close();

console.log(`first diagnostics after navigation: median ${ms(median(firsts))}, ` +
            `best ${ms(best(firsts))} of ${firsts.length} (target 300 ms)`);
console.log(`keystroke to squiggles, ${lineCount(Buffer.from(source))} lines with ${diagnostics} ` +
            `diagnostics: median ${ms(median(keystrokes))}, worst ${ms(Math.max(...keystrokes))} ` +
            `to the frame after (target 50 ms); the page updated after ${ms(median(updates))}`);
console.log(`check of ${lineCount(big)} lines (${kb(big.length)}), best of 15:`);
console.log(`  native talint --format=json --no-listing (whole process): ${ms(best(nativeTimes))}`);
console.log(`  module in node, json: ${ms(best(wasmTimes))} ` +
            `(${(best(wasmTimes) / best(nativeTimes)).toFixed(2)}x native; target 1.5x)`);
console.log(`  module in node, the editor's answer: ${ms(best(editorTimes))}`);
console.log(`  page hook in Chromium, json through the worker: ${ms(best(hookTimes))}`);
