// The module renders exactly what the native binary writes for the same
// bytes read from standard input: json, pretty, gnu, classic and the listing,
// on the golden cases, the examples, generated programs with faults cut into
// them, and bytes that are not plain ASCII.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { loadTalint } from '../src/talint_module.js';

const talintBinary = process.env.TALINT;
const root = process.env.TALINT_SOURCE;
const talint = await loadTalint(readFileSync(path.join(process.env.TALINT_WEB, 'talint.wasm')));
const scratch = mkdtempSync(path.join(tmpdir(), 'talint-module-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));

// What `talint ARGS... -` writes with `bytes` on standard input.
function native(args, bytes) {
  const run = spawnSync(talintBinary, [...args, '-'], { input: bytes, maxBuffer: 1 << 28 });
  assert.ok(run.status === 0 || run.status === 2, `talint ${args.join(' ')}: ${run.stderr}`);
  return run.stdout;
}

const ALL = ['json', 'pretty', 'gnu', 'classic', 'listing'];

// The outputs of the module against the command line's, for one source.
function compare(name, bytes, outputs = ALL) {
  const got = talint.checkBytes(bytes, name, outputs);
  const stdinName = `--stdin-name=${name}`;
  const listing = path.join(scratch, 'out.lst');
  const run = {
    json: () => native(['--format=json', stdinName], bytes),
    pretty: () => native(['--format=pretty', '--color=never', stdinName], bytes),
    gnu: () => native(['--format=gnu', stdinName], bytes),
    classic: () => native([stdinName, `--listing=${listing}`], bytes),
    listing: () => {
      native([stdinName, `--listing=${listing}`], bytes);
      return readFileSync(listing);
    },
  };
  for (const output of outputs) {
    const want = run[output]();
    assert.equal(Buffer.from(got[output]).toString('latin1'), want.toString('latin1'),
                 `${name}: ${output}`);
  }
}

function sourcesIn(folder) {
  return readdirSync(folder)
    .filter((file) => file.endsWith('.src'))
    .sort()
    .map((file) => [file, readFileSync(path.join(folder, file))]);
}

test('the golden cases and the examples', () => {
  for (const folder of ['tests/cases', 'tests/format_cases', 'examples']) {
    const sources = sourcesIn(path.join(root, folder));
    assert.ok(sources.length > 0, folder);
    for (const [name, bytes] of sources) compare(name, bytes);
  }
});

// A generated program, and the same with every 37th line cut out, which
// leaves syntax errors, undefined names and names never used all through it.
test('generated programs, whole and cut', () => {
  const shapes = [['program', '0.05'], ['tables', '0.02'], ['names', '300'], ['uses', '200']];
  for (const [shape, size] of shapes) {
    const file = path.join(scratch, `${shape}.src`);
    const made = spawnSync('python3', [path.join(root, 'bench/gen_source.py'), shape, size, file]);
    assert.equal(made.status, 0, String(made.stderr));
    const whole = readFileSync(file);
    compare(`${shape}.src`, whole);
    const lines = whole.toString('latin1').split('\n');
    const cut = lines.filter((_, i) => i % 37 !== 36).join('\n');
    compare(`${shape}-cut.src`, Buffer.from(cut, 'latin1'));
  }
});

test('bytes that are not plain ASCII, and names to escape', () => {
  const cases = [
    ['utf8.src', '{ café = 1; /* ü */ s = "naïve"; }\n'],
    ['bad-utf8.src', Buffer.from([0x69, 0x6e, 0x74, 0x20, 0xff, 0x78, 0x3b, 0x0a, 0x7b, 0x7d])],
    ['crlf.src', 'int x;\r\n{ y = 1; }\r\n'],
    ['nul-and-26.src', Buffer.from('int a;\n{ a = 1; \0 }\x1a{ b }', 'latin1')],
    ['quote"back\\slash.src', 'int x;\n{ }\n'],
    ['empty.src', ''],
  ];
  for (const [name, text] of cases) {
    compare(name, typeof text === 'string' ? Buffer.from(text) : text);
  }
});

// The module's stack is 1 MiB and ends in a trap: shapes that would take
// stack in proportion to their size run as natively.
test('hostile shapes within the module\'s stack', () => {
  const shapes = [
    ['braces', '{'.repeat(1000000)],
    ['parentheses', '{ ' + '('.repeat(1000000)],
    ['deep', 'int x; ' + '{ '.repeat(193) + 'x;' + ' };'.repeat(192) + ' }\n'],
    ['syntax-errors', 'int x; {' + ' x = ;'.repeat(50000) + ' }\n'],
    ['undefined', '{ ' + Array.from({ length: 50000 }, (_, i) => `u${i}`).join(' + ') + '; }\n'],
    ['long-name', 'int ' + 'n'.repeat(1000000) + '; { ' + 'N'.repeat(1000000) + ' = 1; }\n'],
    ['unclosed-comment', '{ } /*' + 'x\n'.repeat(500000)],
  ];
  for (const [name, text] of shapes) compare(`${name}.src`, Buffer.from(text), ['json', 'classic']);
});

// The safe fixes leave the text as `talint --fix` leaves the file.
test('the safe fixes, as --fix applies them', () => {
  const utf8 = new TextDecoder('utf-8', { fatal: true });
  const sources = ['tests/cases', 'tests/format_cases', 'examples']
    .flatMap((folder) => sourcesIn(path.join(root, folder)))
    .filter(([, bytes]) => {
      try {
        utf8.decode(bytes);
        return true;
      } catch {
        return false;  // the answer is json, whose text is UTF-8
      }
    });
  sources.push(['spelling.src', Buffer.from('int total;\n{ /* é */ totl = 1; tottal = 2; }\n')]);
  let applied = 0;
  for (const [name, bytes] of sources) {
    const file = path.join(scratch, name);
    writeFileSync(file, bytes);
    spawnSync(talintBinary, ['--fix', '--no-listing', file]);
    const fixed = JSON.parse(talint.check(bytes, name, ['fixed']).fixed);
    assert.equal(fixed.text, readFileSync(file, 'utf8'), name);
    applied += fixed.applied;
  }
  assert.ok(applied > 0, 'some fixes were applied');
});

test('a check leaves nothing behind for the next one', () => {
  const first = talint.check('int unused;\n{ }\n', 'a.src', ['json', 'listing']);
  const again = talint.check('{ }\n', 'b.src', ['json', 'listing']);
  assert.equal(again.json, native(['--format=json', '--stdin-name=b.src'], '{ }\n').toString());
  assert.equal(JSON.parse(first.json).sources[0].diagnostics[0].rule, 'unused-global');
  assert.doesNotMatch(again.listing, /unused/);
});

// The editor's answer is the json's records in a compact shape.
test('the editor answer carries the records, notes and fixes in byte columns', () => {
  const flat = (r) => r && [r.start.line, r.start.column, r.end.line, r.end.column];
  const sources = [
    '/* été */ int total;\n{ x = 1; /* ü */ totl = 2; }\n',  // a spelling, after non-ASCII
    'func int f: { g; }\nfunc int g: { f; }\n{ g; }\n',      // a prototype to insert
  ];
  for (const source of sources) {
    const editor = JSON.parse(talint.check(source, 'e.src', ['editor']).editor);
    const json = JSON.parse(native(['--format=json', '--stdin-name=e.src'], source));
    const records = json.sources[0].diagnostics;
    assert.ok(records.some((r) => r.fixes.length > 0), 'a case with fixes');
    assert.equal(editor.errors, records.length);
    assert.deepEqual(editor.diagnostics, records.map((r) => ({
      rule: r.rule,
      severity: r.severity,
      message: r.message,
      range: flat(r.range),
      notes: r.notes.map((n) => ({ message: n.message, range: flat(n.range) })),
      fixes: r.fixes.map((f) => ({
        title: f.title,
        safe: f.safe,
        edits: f.edits.map((e) => ({ range: flat(e.range), new_text: e.new_text })),
      })),
    })));
  }
});
