// The extension's $talint problem matcher on what the built talint prints in
// the gnu format: every diagnostic, and nothing else, gives a problem whose
// file, line, column, severity, message and code are the ones the json format
// reports for it.
// Usage: [TALINT=path/to/talint] node --test problem_matcher.test.mjs
// (without TALINT, the talint of the source tree's build/ folder)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const extension = fileURLToPath(new URL('..', import.meta.url));
const root = join(extension, '../..');
const talint = process.env.TALINT || join(root, 'build/talint');
assert.ok(existsSync(talint), `no talint at ${talint}: build it, or set TALINT`);
const manifest = JSON.parse(readFileSync(join(extension, 'package.json'), 'utf8'));
const matcher = manifest.contributes.problemMatchers.find((m) => m.name === 'talint');
const { pattern } = matcher;
// The editor reads the pattern as a JavaScript regular expression, one line at a time.
const regexp = new RegExp(pattern.regexp);

function problem(line) {
  const m = regexp.exec(line);
  if (!m) return null;
  return {
    file: m[pattern.file],
    line: Number(m[pattern.line]),
    column: Number(m[pattern.column]),
    severity: m[pattern.severity],
    message: m[pattern.message],
    code: m[pattern.code],
  };
}

function run(args, cwd) {
  const r = spawnSync(talint, ['--no-listing', ...args], { cwd, encoding: 'utf8' });
  assert.ok(r.status === 0 || r.status === 2, `talint ${args.join(' ')}: status ${r.status}: ${r.stderr}`);
  return r.stdout;
}

// The problems that the json format describes for the same run.
function expectedProblems(sources, cwd) {
  const log = JSON.parse(run(['-f', 'json', ...sources], cwd));
  return log.sources.flatMap((source) =>
    source.diagnostics.map((d) => ({
      file: source.name,
      line: d.range.start.line,
      column: d.range.start.column,
      severity: d.severity,
      message: d.message,
      code: d.rule,
    })),
  );
}

function checkRun(sources, cwd) {
  const lines = run(['-f', 'gnu', ...sources], cwd).split('\n').filter((l) => l !== '');
  const matched = lines.map(problem);
  assert.deepEqual(matched.filter(Boolean), expectedProblems(sources, cwd));
  // What is left are the notes, each after its diagnostic.
  lines.forEach((line, i) => {
    if (matched[i]) return;
    assert.match(line, /^.+:\d+:\d+: note: /, 'a line that is neither a diagnostic nor a note');
    assert.ok(i > 0, `a note before any diagnostic: ${line}`);
  });
  return lines;
}

test('every diagnostic of the examples and the golden cases, with its place, severity, message and rule', () => {
  const sources = ['examples', 'tests/cases'].flatMap((folder) =>
    readdirSync(join(root, folder))
      .filter((name) => name.endsWith('.src'))
      .sort()
      .map((name) => `${folder}/${name}`),
  );
  const lines = checkRun(sources, root);
  const severities = new Set(lines.map(problem).filter(Boolean).map((p) => p.severity));
  assert.deepEqual([...severities].sort(), ['error', 'warning']);
  assert.ok(lines.some((l) => !problem(l)), 'the cases hold notes too');
});

test('names with blanks, colons and digits, and messages with brackets', () => {
  const work = mkdtempSync(join(tmpdir(), 'talint-matcher-'));
  // A syntax error near "[", another near "]", and a name with a colon and
  // digits that a pattern looking for the first ":N:" would cut short.
  const sources = {
    'two words.src': '{\n  puts(1 [2]);\n}\n',
    'at:12:3.src': 'int x;\n{\n  x = ];\n}\n',
  };
  for (const [name, text] of Object.entries(sources)) writeFileSync(join(work, name), text);
  const lines = checkRun(Object.keys(sources), work);
  assert.ok(lines.some((l) => problem(l)?.message.includes('[')));
  assert.ok(lines.some((l) => problem(l)?.message.includes(']')));
});

test('a source that cannot be checked gives no problem', () => {
  const r = spawnSync(talint, ['-f', 'gnu', '--no-listing', 'missing.src'], {
    cwd: tmpdir(),
    encoding: 'utf8',
  });
  assert.equal(r.status, 1);
  assert.notEqual(r.stderr, '');
  for (const line of (r.stdout + r.stderr).split('\n')) assert.equal(problem(line), null, line);
});

test("the README's task runs talint so that the matcher reads every diagnostic", () => {
  const readme = readFileSync(join(extension, 'README.md'), 'utf8');
  const block = readme.split('<!-- vscode task -->\n```json\n')[1]?.split('\n```')[0];
  assert.ok(block, 'README.md shows no task after <!-- vscode task -->');
  const [task] = JSON.parse(block).tasks;
  assert.equal(task.command, 'talint');
  assert.equal(task.problemMatcher, `$${matcher.name}`);
  const args = task.args.map((a) => a.replace('${relativeFile}', 'examples/demo.src'));
  assert.deepEqual(args.slice(-1), ['examples/demo.src'], 'the task checks the file being edited');
  const lines = run(args, root).split('\n').filter(Boolean);
  assert.deepEqual(lines.map(problem).filter(Boolean), expectedProblems(['examples/demo.src'], root));
});
