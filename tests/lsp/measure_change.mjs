// Measures, and does not judge: the time from a didChange of a 10,000-line
// document to its publishDiagnostics, end to end through the client library
// (the client's writing of the text included), and the server's memory.
// Usage: TALINT_LSP=build/talint-lsp node tests/lsp/measure_change.mjs [CHANGES]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { URI, startWith, stop } from './client.mjs';

const changes = Number(process.argv[2] ?? 50);
const root = new URL('../../', import.meta.url).pathname;
const work = mkdtempSync(`${tmpdir()}/talint-lsp-`);
execFileSync('python3', [`${root}bench/gen_source.py`, 'program', '1', `${work}/program.src`]);
const program = readFileSync(`${work}/program.src`, 'utf8');
rmSync(work, { recursive: true });
const text = `${program.split('\n').slice(0, 10000).join('\n')}\n`;

function memory(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  const field = (name) => Number(new RegExp(`${name}:\\s+(\\d+) kB`).exec(status)[1]);
  return { rss: field('VmRSS'), peak: field('VmHWM') };
}

for (const encoding of ['utf-8', 'utf-16']) {
  const s = await startWith(text, [encoding]);
  const times = [];
  for (let i = 0; i < changes; ++i) {
    const changed = `${text}/* change ${i} */\n`;
    const published = s.published(URI);
    const start = process.hrtime.bigint();
    await s.notify('textDocument/didChange',
      { textDocument: { uri: URI, version: i + 2 }, contentChanges: [{ text: changed }] });
    await published;
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  const m = memory(s.child.pid);
  await stop(s);
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(2);
  console.log(`${encoding}: ${text.split('\n').length - 1} lines, ${text.length} bytes; `
    + `didChange to publishDiagnostics over ${changes} changes: median ${at(0.5)} ms, `
    + `90th percentile ${at(0.9)} ms, max ${at(1)} ms; server memory ${(m.rss / 1024).toFixed(1)} MB `
    + `resident, ${(m.peak / 1024).toFixed(1)} MB at peak`);
}
