// The editor grammar under the tokenizer that editors use: the examples and
// every form of token get the scopes a reader expects.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const textmate = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const root = fileURLToPath(new URL('../../', import.meta.url));
const extension = JSON.parse(readFileSync(`${root}editors/vscode/package.json`, 'utf8'));
const contributed = extension.contributes.grammars[0];
const grammarPath = `${root}editors/vscode/${contributed.path}`;

async function loadGrammar() {
  const wasm = readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (s) => new oniguruma.OnigString(s),
    }),
    loadGrammar: async (scopeName) => (scopeName === contributed.scopeName
      ? textmate.parseRawGrammar(readFileSync(grammarPath, 'utf8'), grammarPath) : null),
  });
  return registry.loadGrammar(contributed.scopeName);
}
const grammar = await loadGrammar();

// Per line, each token as [text, its innermost scope] without the blanks
// around it, and plain text ('' for its scope) name by name and sign by
// sign; and the state
// after the last line.
function tokenize(text) {
  let state = textmate.INITIAL;
  const lines = text.split('\n').map((line) => {
    const r = grammar.tokenizeLine(line, state);
    state = r.ruleStack;
    return r.tokens.flatMap((t) => {
      const text = line.slice(t.startIndex, t.endIndex);
      const scope = t.scopes.length > 1 ? t.scopes.at(-1) : '';
      const words = scope === '' ? text.match(/[A-Za-z0-9_$]+|\S/g) ?? [] : [text.trim()];
      return words.map((w) => [w, scope]);
    });
  });
  return { lines, state };
}

const example = (name) => tokenize(readFileSync(`${root}examples/${name}.src`, 'utf8')).lines;
const scopeOf = (line, text) => {
  const found = line.find(([t]) => t === text);
  assert.ok(found, `no token ${JSON.stringify(text)} in ${JSON.stringify(line)}`);
  return found[1];
};

const kw = 'keyword.control.talon';
const type = 'storage.type.talon';
const decl = 'keyword.other.declaration.talon';
const lib = 'support.function.library.talon';
const dec = 'constant.numeric.decimal.talon';
const hex = 'constant.numeric.hex.talon';
const bin = 'constant.numeric.binary.talon';
const esc = 'constant.character.escape.talon';
const cmt = 'comment.block.talon';
const cmtMark = 'punctuation.definition.comment.talon';
const dq = 'string.quoted.double.talon';
const open = 'punctuation.definition.string.begin.talon';
const close = 'punctuation.definition.string.end.talon';

test('the extension contributes this grammar and a language configuration', () => {
  assert.equal(contributed.language, extension.contributes.languages[0].id);
  const config = JSON.parse(readFileSync(`${root}editors/vscode/language-configuration.json`, 'utf8'));
  assert.deepEqual(config.comments, { blockComment: ['/*', '*/'] });
  assert.deepEqual(config.brackets, [['{', '}'], ['[', ']'], ['(', ')']]);
});

test('chosen tokens of the examples', () => {
  const demo = example('demo');
  assert.deepEqual(demo[0].map(([, s]) => s), [cmtMark, cmt, cmtMark]);
  assert.deepEqual(demo[1], [['const', decl], ['SIZE', ''], ['10', dec],
    [';', 'punctuation.terminator.statement.talon']]);
  assert.equal(scopeOf(demo[5], 'func'), decl);
  assert.equal(scopeOf(demo[5], 'int'), type);
  assert.equal(scopeOf(demo[5], 'average'), '');
  assert.equal(scopeOf(demo[5], ':'), 'punctuation.separator.colon.talon');
  assert.equal(scopeOf(demo[8], 'while'), kw);
  assert.equal(scopeOf(demo[8], '<'), 'keyword.operator.comparison.talon');
  assert.equal(scopeOf(demo[8], '+='), 'keyword.operator.assignment.compound.talon');
  assert.equal(scopeOf(demo[18], 'printf'), lib);
  assert.equal(scopeOf(demo[18], 'high'), dq);
  assert.equal(scopeOf(demo[18], 'else'), kw);
  assert.equal(scopeOf(demo[19], 'puts'), lib);
  const clean = example('clean');
  assert.deepEqual(clean[4], [['char', type], ['title', ''], ['[', ''], ['16', dec], [']', ''],
    ['=', 'keyword.operator.assignment.talon'], ['"', open], ['totals', dq], ['"', close],
    [';', 'punctuation.terminator.statement.talon']]);
  assert.equal(scopeOf(clean[21], '%s: %d'), dq);
  assert.equal(scopeOf(example('syntax')[9], '=='), 'keyword.operator.comparison.talon');
  assert.equal(scopeOf(example('stops')[1], 'LIMIT'), '');
});

test('a comment left open runs to the end of the source', () => {
  const { lines, state } = tokenize(`${readFileSync(`${root}examples/diagnostics.src`, 'utf8')}int x;`);
  assert.equal(scopeOf(lines[17], 'a comment that is never closed'), cmt);
  assert.deepEqual(lines.at(-1), [['int x;', cmt]]);
  assert.ok(state !== textmate.INITIAL);
});

test('every form of token', () => {
  const cases = [
    ['0x1F 0b101 $ff 007 0x $', [['0x1F', hex], ['0b101', bin], ['$ff', hex], ['007', dec],
      ['0x', hex], ['$', hex]]],
    // A prefix only after a lone 0 and in lower case; digits never begin a name.
    ['0X1F 00x5 0b2', [['0', dec], ['X1F', ''], ['00', dec], ['x5', ''], ['0b', bin], ['2', dec]]],
    ['0b12while', [['0b1', bin], ['2', dec], ['while', kw]]],
    ['1while x1while _int 0xdo $fwhile 2PUTS', [['1', dec], ['while', kw], ['x1while', ''],
      ['_int', ''], ['0xd', hex], ['o', ''], ['$f', hex], ['while', kw], ['2', dec], ['PUTS', lib]]],
    ['While WHILE proto PNT', [['While', kw], ['WHILE', kw], ['proto', decl], ['PNT', type]]],
    ['"a^"b" \'^\'\' \'\'', [['"', open], ['a', dq], ['^"', esc], ['b', dq], ['"', close],
      ["'", open], ["^'", esc], ["'", close], ["'", open], ["'", close]]],
    ['a<<=b<<c< <d==e=f!=g>>h', [['a', ''], ['<<=', 'keyword.operator.assignment.compound.talon'],
      ['b', ''], ['<<', 'keyword.operator.bitwise.shift.talon'], ['c', ''],
      ['<', 'keyword.operator.comparison.talon'], ['<', 'keyword.operator.comparison.talon'],
      ['d', ''], ['==', 'keyword.operator.comparison.talon'], ['e', ''],
      ['=', 'keyword.operator.assignment.talon'], ['f', ''],
      ['!=', 'keyword.operator.comparison.talon'], ['g', ''],
      ['>>', 'keyword.operator.bitwise.shift.talon'], ['h', '']]],
    ['x#=-*@p/q', [['x', ''], ['#=', 'keyword.operator.assignment.compound.talon'],
      ['-', 'keyword.operator.talon'], ['*', 'keyword.operator.talon'],
      ['@', 'keyword.operator.talon'], ['p', ''], ['/', 'keyword.operator.talon'], ['q', '']]],
    ['/*/ a **/b', [['/*', cmtMark], ['/ a *', cmt], ['*/', cmtMark], ['b', '']]],
  ];
  for (const [text, expected] of cases) assert.deepEqual(tokenize(text).lines[0], expected, text);
});

// "^" before a line end keeps the string open, as any line end does.
test('strings, characters and comments over several lines', () => {
  assert.deepEqual(tokenize('"a^\nb" x').lines, [[['"', open], ['a', dq], ['^', esc]],
    [['b', dq], ['"', close], ['x', '']]]);
  assert.deepEqual(tokenize("'\n' /* a\nb */ int").lines, [[["'", open]],
    [["'", close], ['/*', cmtMark], ['a', cmt]], [['b', cmt], ['*/', cmtMark], ['int', type]]]);
});

test('every keyword and library function of the checker, in any case', () => {
  const header = readFileSync(`${root}src/scanner/keywords.h`, 'utf8');
  const keywords = [...header.matchAll(/\{"([a-z]+)", [A-Z]+\}/g)].map((m) => m[1]);
  const names = readFileSync(`${root}src/scanner/library_names.h`, 'utf8');
  const library = names.slice(names.indexOf('LIBRARY_NAMES ='), names.indexOf('};',
    names.indexOf('LIBRARY_NAMES ='))).match(/"[A-Z0-9_]+"/g).map((s) => s.slice(1, -1));
  assert.equal(keywords.length, 15);
  assert.equal(library.length, 78);
  for (const name of [...library, ...library.map((n) => n.toLowerCase())]) {
    assert.deepEqual(tokenize(`${name}(x)`).lines[0][0], [name, lib], name);
  }
  for (const word of [...keywords, ...keywords.map((k) => k.toUpperCase())]) {
    assert.notEqual(tokenize(word).lines[0][0][1], '', word);
  }
});
