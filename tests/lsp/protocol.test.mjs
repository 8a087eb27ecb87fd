// talint-lsp through the protocol's client library: every method, both
// position encodings, and the malformed input a broken client could send.
// The answers on examples/demo.src are worked out by hand from the source.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import {
  URI, frame, initializeParams, killAll, message, protocol, raw, server, start, startWith, stop,
} from './client.mjs';

after(killAll);

const example = (name) => readFileSync(fileURLToPath(new URL(`../../examples/${name}`, import.meta.url)),
  'utf8');
const demo = example('demo.src');
// The messages of the classic output, in its order.
const demoMessages = example('demo.out').split('\n').filter((l) => l.startsWith('Error '))
  .map((l) => l.replace(/^Error \S+ \d+ : /, ''));
const at = (line, character) => ({ textDocument: { uri: URI }, position: { line, character } });
const range = (line, start, endLine, end) =>
  ({ start: { line, character: start }, end: { line: endLine, character: end } });
const place = (line, start, end) => ({ uri: URI, range: range(line, start, line, end) });

async function refused(promise, code) {
  await assert.rejects(promise, (e) => {
    assert.ok(e instanceof protocol.ResponseError, `not a ResponseError: ${e}`);
    assert.equal(e.code, code, e.message);
    return true;
  });
}

describe('lifecycle', () => {
  test('requests before initialize are refused; shutdown and exit end with 0', async () => {
    const s = start();
    await refused(s.request('textDocument/hover', at(0, 0)), -32002);
    const result = await s.request('initialize', initializeParams(['utf-16', 'utf-8'],
      { rename: { prepareSupport: true } }));
    assert.equal(result.serverInfo.name, 'talint-lsp');
    const c = result.capabilities;
    assert.equal(c.positionEncoding, 'utf-8');
    assert.deepEqual(c.textDocumentSync, { openClose: true, change: 1, save: { includeText: false } });
    for (const p of ['documentSymbolProvider', 'definitionProvider', 'declarationProvider',
      'referencesProvider', 'documentHighlightProvider', 'hoverProvider']) {
      assert.equal(c[p], true, p);
    }
    assert.deepEqual(c.completionProvider, { resolveProvider: false });
    assert.deepEqual(c.signatureHelpProvider, { triggerCharacters: ['(', ','] });
    assert.equal(c.foldingRangeProvider, true);
    assert.deepEqual(c.semanticTokensProvider, {
      legend: { tokenTypes: ['keyword', 'type', 'variable', 'parameter', 'function'],
        tokenModifiers: ['declaration', 'readonly', 'defaultLibrary', 'global'] },
      full: true,
    });
    assert.deepEqual(c.renameProvider, { prepareProvider: true });
    await s.notify('initialized', {});
    await refused(s.request('initialize', initializeParams()), -32600);
    assert.equal(await stop(s), 0);
    assert.equal(s.stderr(), '');
  });

  test('without utf-8 on offer positions are utf-16; exit without shutdown ends with 1', async () => {
    for (const offered of [undefined, ['utf-16'], ['utf-32', 'utf-16']]) {
      const s = start();
      const result = await s.request('initialize', initializeParams(offered));
      assert.equal(result.capabilities.positionEncoding, 'utf-16', String(offered));
      await s.notify('exit', null);
      assert.equal(await s.exited, 1);
      s.connection.dispose();
    }
  });

  test('after shutdown requests are invalid; unknown methods are not found', async () => {
    const s = await startWith('{ }\n');
    await refused(s.request('textDocument/formatting', { textDocument: { uri: URI }, options: {} }),
      -32601);
    await s.notify('$/cancelRequest', { id: 1 });
    await s.notify('workspace/didChangeConfiguration', { settings: {} });
    await s.notify('$/unknown', {});
    assert.equal(await s.request('shutdown', null), null);
    await refused(s.request('textDocument/hover', at(0, 0)), -32600);
    await s.notify('exit', null);
    assert.equal(await s.exited, 0);
    s.connection.dispose();
  });
});

describe('command line', () => {
  // Clients that start a server on standard input and output may say so.
  test('--stdio is the only transport; --version and unknown options', () => {
    const session = Buffer.concat([message({ id: 1, method: 'initialize', params: initializeParams() }),
      message({ id: 2, method: 'shutdown' }), message({ method: 'exit' })]);
    const run = spawnSync(server, ['--stdio'], { input: session });
    assert.equal(run.status, 0);
    assert.match(run.stdout.toString(), /"id":2/);
    assert.equal(spawnSync(server, ['--version']).stdout.toString(), 'talint-lsp 1.0\n');
    const wrong = spawnSync(server, ['--tcp']);
    assert.equal(wrong.status, 1);
    assert.equal(wrong.stderr.toString(), "talint-lsp: unknown option '--tcp' (try --help)\n");
  });
});

describe('documents', () => {
  test('open, change, save and close publish as they should', async () => {
    const s = await startWith('{ }\n');
    assert.deepEqual(s.opened, { uri: URI, version: 1, diagnostics: [] });
    let next = s.published();
    await s.notify('textDocument/didChange', {
      textDocument: { uri: URI, version: 2 }, contentChanges: [{ text: demo }],
    });
    // The new text is checked; without relatedInformation the notes join the message.
    const changed = await next;
    assert.equal(changed.version, 2);
    assert.deepEqual(changed.diagnostics.map((d) => d.message),
      demoMessages.map((m) => (m.startsWith('Variable redeclaration.')
        ? `${m}\nnote: first declared here` : m)));
    await s.notify('textDocument/didSave', { textDocument: { uri: URI } });
    next = s.published();
    await s.notify('textDocument/didClose', { textDocument: { uri: URI } });
    assert.deepEqual(await next, { uri: URI, diagnostics: [] });
    assert.equal(s.diagnostics.length, 3, 'a save publishes nothing');
    await refused(s.request('textDocument/hover', at(0, 0)), -32602);
    assert.equal(await stop(s), 0);
  });

  // Every range lies in the document and ends where or after it starts.
  test('a document of random bytes is served like any other', async () => {
    const text = randomBytes(4096).toString('latin1');
    const s = await startWith(text);
    const lines = text.split(/\r\n|\r|\n/).length;
    const before = (a, b) => a.line < b.line || (a.line === b.line && a.character <= b.character);
    for (const d of s.opened.diagnostics) {
      assert.ok(before(d.range.start, d.range.end) && d.range.end.line < lines, JSON.stringify(d));
    }
    const astral = Array.from(randomBytes(512), (b) => String.fromCodePoint(0x1F600 + b)).join('');
    const next = s.published();
    await s.notify('textDocument/didChange',
      { textDocument: { uri: URI, version: 2 }, contentChanges: [{ text: astral }] });
    assert.equal((await next).version, 2);
    assert.equal(await s.request('textDocument/hover', at(0, 3)), null);
    assert.equal(await stop(s), 0);
  });
});

// A server that keeps a stale copy would keep the test waiting: each has a
// time limit.
describe('the text the client holds', () => {
  const limit = { timeout: 10000 };
  const change = (s, version, contentChanges) =>
    s.notify('textDocument/didChange', { textDocument: { uri: URI, version }, contentChanges });
  const renamed = (edit) => edit.documentChanges.map((c) =>
    [c.textDocument.version, c.edits.map((e) => [e.range.start.line, e.range.start.character,
      e.range.end.character, e.newText])]);
  const versioned = { workspace: { workspaceEdit: { documentChanges: true } } };

  // The client library writes a lone surrogate as the escape "\ud800"; the
  // server takes it as one character, so the rename lands on "yy" where the
  // editor has it, and names the version it was made for.
  test('a change holding a lone surrogate, then a rename', limit, async () => {
    const s = start();
    await s.request('initialize', { ...initializeParams(['utf-16']), capabilities: versioned });
    await s.notify('initialized', {});
    let next = s.published();
    await s.notify('textDocument/didOpen', { textDocument: { uri: URI, languageId: 'talon', version: 1,
      text: 'int yy;\n{ yy = 1; }\n' } });
    await next;
    next = s.published();
    await change(s, 2, [{ text: '/*\ud800*/ int yy; /* a comment */\n{ yy = 1; }\n' }]);
    assert.equal((await next).version, 2);
    const edit = await s.request('textDocument/rename', { ...at(1, 2), newName: 'zz' });
    assert.deepEqual(renamed(edit), [[2, [[0, 10, 12, 'zz'], [1, 2, 4, 'zz']]]]);
    assert.equal(await stop(s), 0);
    assert.equal(s.stderr(), '');
  });

  // A byte that is no UTF-8 is U+FFFD, three bytes as a UTF-8 client counts it.
  test('a change holding an invalid byte, then a rename', limit, async () => {
    const init = message({ id: 1, method: 'initialize',
      params: { ...initializeParams(['utf-8']), capabilities: { ...versioned,
        general: { positionEncodings: ['utf-8'] } } } });
    const opened = message({ method: 'textDocument/didOpen', params: { textDocument: { uri: URI,
      languageId: 'talon', version: 1, text: 'int yy;\n{ yy = 1; }\n' } } });
    const changed = frame(Buffer.concat([Buffer.from('{"jsonrpc":"2.0","method":"textDocument/didChange",'
      + `"params":{"textDocument":{"uri":"${URI}","version":2},"contentChanges":[{"text":"/*`),
    Buffer.from([0xff]), Buffer.from('*/ int yy;\\n{ yy = 1; }\\n"}]}}')]));
    const rename = message({ id: 2, method: 'textDocument/rename', params: { ...at(1, 2), newName: 'zz' } });
    const r = await raw(Buffer.concat([init, message({ method: 'initialized', params: {} }), opened,
      changed, rename, message({ id: 9, method: 'shutdown' }), message({ method: 'exit' })]));
    assert.deepEqual(r.messages.filter((m) => m.method).map((m) => m.params.version), [1, 2]);
    assert.deepEqual(renamed(r.messages.find((m) => m.id === 2).result),
      [[2, [[0, 12, 14, 'zz'], [1, 2, 4, 'zz']]]]);
    assert.equal(r.status, 0);
  });

  test('a change that cannot be applied drops the document until it is opened again', limit, async () => {
    const s = await startWith('int yy;\n{ yy = 1; }\n');
    const logged = new Promise((resolve) =>
      s.connection.onNotification(protocol.LogMessageNotification.type, resolve));
    const next = s.published();
    await change(s, 2, [{ range: range(7, 0, 7, 0), text: 'x' }]);
    assert.deepEqual(await next, { uri: URI, diagnostics: [] });
    assert.equal((await logged).type, protocol.MessageType.Error);
    await refused(s.request('textDocument/rename', { ...at(1, 2), newName: 'zz' }), -32803);
    const reopened = s.published();
    await s.notify('textDocument/didOpen',
      { textDocument: { uri: URI, languageId: 'talon', version: 3, text: 'int yy;\n{ }\n' } });
    assert.equal((await reopened).diagnostics[0].code, 'unused-global');
    assert.equal(await stop(s), 0);
    assert.match(s.stderr(), /dropped file:\/\/\/work\/prog.src after a change that could not be applied/);
  });

  // From both ends towards the middle, each "v" of the main body becomes "x":
  // then only v is never used.
  test('4,000 ranged changes', limit, async () => {
    const lines = 4000;
    const s = await startWith(`int v, x;\n{\n${'  v = 1;\n'.repeat(lines)}}\n`);
    assert.deepEqual(s.opened.diagnostics.map((d) => d.message), ['Global variable never used. (x)']);
    const changes = Array.from({ length: lines }, (_, i) => {
      const line = 2 + (i % 2 === 0 ? i / 2 : lines - 1 - (i - 1) / 2);
      return { range: range(line, 2, line, 3), text: 'x' };
    });
    const next = s.published();
    await change(s, 2, changes);
    assert.deepEqual((await next).diagnostics.map((d) => d.message),
      ['Global variable never used. (v)']);
    assert.equal(await stop(s), 0);
  });
});

describe('features where there is nothing to find', () => {
  // The "=" of "count = average(SIZE);" is no name.
  test('every method answers with an empty result of its shape', async () => {
    const s = await startWith(demo, ['utf-8'], { rename: { prepareSupport: true } });
    assert.equal(await s.request('textDocument/definition', at(16, 8)), null);
    assert.equal(await s.request('textDocument/declaration', at(16, 8)), null);
    assert.deepEqual(await s.request('textDocument/references',
      { ...at(16, 8), context: { includeDeclaration: true } }), []);
    assert.deepEqual(await s.request('textDocument/documentHighlight', at(16, 8)), []);
    assert.equal(await s.request('textDocument/hover', at(16, 8)), null);
    await refused(s.request('textDocument/prepareRename', at(16, 8)), -32803);
    await refused(s.request('textDocument/rename', { ...at(16, 8), newName: 'n' }), -32803);
    assert.equal(await stop(s), 0);
  });

  // The keyword under the cursor is found at the same place in either
  // encoding: after "é", one UTF-16 unit and two bytes.
  test('positions are read in the negotiated encoding', async () => {
    const text = '/*\u00e9*/ while\n';
    for (const [encoding, before, on] of [['utf-16', 5, 6], ['utf-8', 6, 7]]) {
      const s = await startWith(text, [encoding], { rename: { prepareSupport: true } });
      assert.equal(s.initialized.capabilities.positionEncoding, encoding);
      await assert.rejects(s.request('textDocument/prepareRename', at(0, on)),
        { message: "'while' is a keyword and cannot be renamed" });
      await assert.rejects(s.request('textDocument/prepareRename', at(0, before)),
        { message: 'There is no variable, constant or function here to rename' });
      assert.equal(await stop(s), 0);
    }
  });

  test('wrong parameter types and positions outside the document', async () => {
    const s = await startWith(demo);
    for (const params of [null, {}, { textDocument: 5 }, { ...at(0, 0), position: { line: '1' } },
      { ...at(0, 0), position: { line: -1, character: 0 } }]) {
      await refused(s.request('textDocument/hover', params), -32602);
    }
    await refused(s.request('textDocument/rename', { ...at(0, 0), newName: 3 }), -32602);
    await refused(s.request('textDocument/hover', { ...at(0, 0), textDocument: { uri: 'file:///x' } }),
      -32602);
    assert.equal(await s.request('textDocument/hover', at(5000, 0)), null);
    assert.equal(await s.request('textDocument/definition', at(2, 99999)), null);
    assert.equal(await stop(s), 0);
  });
});

describe('malformed input', () => {
  const init = message({ id: 1, method: 'initialize', params: initializeParams() });
  const shutdown = message({ id: 9, method: 'shutdown' });
  const exit = message({ method: 'exit' });

  test('a bad header is skipped and the next message answered', async () => {
    const r = await raw(Buffer.concat([Buffer.from('Content-Lenght: 3\r\n\r\n'), init,
      Buffer.from('nonsense\r\n'), shutdown, exit]));
    assert.deepEqual(r.messages.map((m) => m.id), [1, 9]);
    assert.equal(r.status, 0);
    assert.match(r.stderr, /skipped a message/);
  });

  test('invalid JSON gets a parse error', async () => {
    const r = await raw(Buffer.concat([init, frame('{"jsonrpc": "2.0", "id": 2, '),
      frame('{"jsonrpc":"2.0","method":"x","params":"\\q"}'), frame([0xff, 0x00, 0x7b]),
      shutdown, exit]));
    assert.deepEqual(r.messages.slice(1, 4).map((m) => [m.id, m.error.code]),
      [[null, -32700], [null, -32700], [null, -32700]]);
    assert.equal(r.messages[4].id, 9);
    assert.equal(r.status, 0);
    assert.match(r.stderr, /no valid JSON: an unknown escape in a string at byte/);
  });

  // Neither is waited for nor held: reading resumes at the next header.
  test('a Content-Length of 10^18, then shutdown', async () => {
    const r = await raw(Buffer.concat([init,
      Buffer.from('Content-Length: 1000000000000000000\r\n\r\n{"jsonrpc":"2.0"'), shutdown, exit]));
    assert.deepEqual(r.messages.map((m) => m.id), [1, 9]);
    assert.equal(r.status, 0);
    assert.match(r.stderr, /skipped a message with a Content-Length of 1000000000000000000 bytes, over 268435456/);
  });

  test('an endless header, then a valid message', async () => {
    const r = await raw(Buffer.concat([init, Buffer.from(`X-Junk: ${'a'.repeat(1 << 20)}`), shutdown,
      exit]));
    assert.deepEqual(r.messages.map((m) => m.id), [1, 9]);
    assert.equal(r.status, 0);
    assert.match(r.stderr, /skipped a message with a header block over 65536 bytes/);
  });

  test('messages that are no requests get invalid request', async () => {
    const r = await raw(Buffer.concat([init, frame('[]'), frame('42'),
      frame('{"id": 3, "method": "shutdown"}'), frame('{"jsonrpc":"2.0","id":[1],"method":"x"}'),
      shutdown, exit]));
    assert.deepEqual(r.messages.slice(1, 5).map((m) => [m.id, m.error.code]),
      [[null, -32600], [null, -32600], [3, -32600], [null, -32600]]);
    assert.equal(r.status, 0);
  });

  test('a Content-Length past the end leaves the server waiting until the input ends', async () => {
    const r = await raw(Buffer.concat([init, Buffer.from('Content-Length: 999\r\n\r\n{"jsonrpc"')]));
    assert.equal(r.messages.length, 1);
    assert.equal(r.status, 1);
    assert.match(r.stderr, /the input ended inside a message/);
  });

  test('random bytes never stop the server', async () => {
    for (let i = 0; i < 20; ++i) {
      const noise = randomBytes(2048);
      const r = await raw(Buffer.concat([init, noise, Buffer.from('\r\n\r\n'), shutdown, exit]));
      assert.ok(r.status === 0 || r.status === 1, `status ${r.status}`);
      assert.equal(r.messages[0].id, 1);
      for (const m of r.messages) assert.equal(m.jsonrpc, '2.0');
    }
  });
});

describe('features with the checker\'s analysis', () => {
  // examples/demo.src, lines from 0 as the client counts them.
  const real = async () => startWith(demo, ['utf-16'], {
    rename: { prepareSupport: true },
    publishDiagnostics: { relatedInformation: true },
    documentSymbol: { hierarchicalDocumentSymbolSupport: true },
  });
  const diagnostic = (line, start, end, severity, code, message, extra = {}) =>
    ({ range: range(line, start, line, end), severity, code, source: 'talint', message, ...extra });
  const edited = (edit) => edit.changes[URI].map((e) => e.range)
    .sort((a, b) => a.start.line - b.start.line || a.start.character - b.start.character);

  test('the demo\'s diagnostics, each at its fault', async () => {
    const s = await real();
    const byPlace = (a, b) => a.range.start.line - b.range.start.line
      || a.range.start.character - b.range.start.character || a.code.localeCompare(b.code);
    const unnecessary = { tags: [1] };
    assert.deepEqual(s.opened.diagnostics.sort(byPlace), [
      diagnostic(2, 25, 30, 2, 'unused-global', 'Global variable never used. (spare)', unnecessary),
      diagnostic(4, 10, 16, 1, 'undefined-function', 'Function not defined. (median)'),
      diagnostic(5, 37, 40, 2, 'unused-local', 'Local variable never used. (tmp)', unnecessary),
      diagnostic(11, 9, 14, 2, 'unused-function', 'Function never used. (reset)', unnecessary),
      // The main note joins the message too, for clients that show no related information.
      diagnostic(11, 23, 24, 1, 'redeclared', 'Variable redeclaration. (i)\nfirst declared here', {
        relatedInformation: [{ location: place(11, 20, 21), message: 'first declared here' }],
      }),
      diagnostic(11, 23, 24, 2, 'unused-local', 'Local variable never used. (i)', unnecessary),
      diagnostic(17, 2, 7, 1, 'undefined', 'Undefined variable. (total)'),
      diagnostic(18, 33, 37, 1, 'syntax', 'syntax error (near else)'),
    ].sort(byPlace));
    assert.equal(await stop(s), 0);
  });

  test('navigation, hover and rename on the demo', async () => {
    const s = await real();
    // "count" in "count = average(SIZE);" and its global declaration.
    assert.deepEqual(await s.request('textDocument/definition', at(16, 3)), place(2, 4, 9));
    assert.deepEqual(await s.request('textDocument/declaration', at(16, 11)), place(3, 10, 17));
    assert.deepEqual(await s.request('textDocument/definition', at(16, 11)), place(5, 9, 16));
    assert.deepEqual(await s.request('textDocument/references',
      { ...at(2, 5), context: { includeDeclaration: false } }),
    [place(16, 2, 7), place(17, 10, 15), place(18, 6, 11)]);
    assert.deepEqual(await s.request('textDocument/documentHighlight', at(17, 12)),
      [range(2, 4, 2, 9), range(16, 2, 16, 7), range(17, 10, 17, 15), range(18, 6, 18, 11)]
        .map((r) => ({ range: r, kind: protocol.DocumentHighlightKind.Text })));
    const hover = await s.request('textDocument/hover', at(16, 3));
    assert.equal(hover.contents.value, '`count`: global `int`, declared on line 3, used');
    const edit = await s.request('textDocument/rename', { ...at(5, 21), newName: 'length' });
    assert.deepEqual(edited(edit), [range(5, 21, 5, 22), range(8, 13, 8, 14), range(9, 15, 9, 16)]);
    await assert.rejects(s.request('textDocument/rename', { ...at(5, 21), newName: 'sum' }),
      { message: "'sum' is already declared on line 6" });
    assert.equal(await stop(s), 0);
  });

  test('the outline: each name where it is declared, a function to its closing brace', async () => {
    const s = await real();
    const symbols = await s.request('textDocument/documentSymbol', { textDocument: { uri: URI } });
    const K = protocol.SymbolKind;
    const named = (list) => list.map((x) => [x.name, x.kind, x.selectionRange]);
    assert.deepEqual(named(symbols.slice(0, 8)), [
      ['SIZE', K.Constant, range(1, 6, 1, 10)],
      ['count', K.Variable, range(2, 4, 2, 9)],
      ['scores', K.Array, range(2, 11, 2, 17)],
      ['spare', K.Variable, range(2, 25, 2, 30)],
      ['average', K.Function, range(3, 10, 3, 17)],
      ['median', K.Function, range(4, 10, 4, 16)],
      ['average', K.Function, range(5, 9, 5, 16)],
      ['reset', K.Function, range(11, 9, 11, 14)],
    ]);
    assert.deepEqual([symbols[6].range, symbols[7].range], [range(5, 0, 10, 1), range(11, 0, 14, 1)]);
    assert.deepEqual(named(symbols[6].children), [['n', K.Variable, range(5, 21, 5, 22)],
      ['sum', K.Variable, range(5, 29, 5, 32)], ['i', K.Variable, range(5, 34, 5, 35)],
      ['tmp', K.Variable, range(5, 37, 5, 40)]]);
    assert.deepEqual(named(symbols[7].children), [['i', K.Variable, range(11, 20, 11, 21)],
      ['i', K.Variable, range(11, 23, 11, 24)]]);
    assert.equal(symbols[8].name, '<<<main>>>');
    assert.equal(symbols.length, 9);
    assert.equal(await stop(s), 0);
  });

  // The main body is its block, "{" to "}", and a file that has none has none.
  test('the outline\'s main body', async () => {
    const s = await real();
    const symbols = await s.request('textDocument/documentSymbol', { textDocument: { uri: URI } });
    assert.deepEqual(symbols[8].range, range(15, 0, 20, 1));
    const none = await startWith('/* nothing */\n');
    assert.deepEqual(await none.request('textDocument/documentSymbol',
      { textDocument: { uri: URI } }), []);
    assert.equal(await stop(none), 0);
    assert.equal(await stop(s), 0);
  });

  test('completion offers what is visible where the cursor is', async () => {
    const s = await real();
    const K = protocol.CompletionItemKind;
    const offered = async (line, character) => Object.fromEntries(
      (await s.request('textDocument/completion', at(line, character))).items
        .map((i) => [i.label, i.kind]));
    const program = {
      SIZE: K.Constant, count: K.Variable, scores: K.Variable, spare: K.Variable,
      average: K.Function, median: K.Function,
    };
    // In average's body: its parameter and locals; reset comes later.
    const inAverage = await offered(7, 2);
    for (const [name, kind] of Object.entries({ ...program, n: K.Variable, sum: K.Variable,
      i: K.Variable, tmp: K.Variable })) assert.equal(inAverage[name], kind, name);
    assert.equal(inAverage.reset, undefined);
    // A statement begins there: ten of the keywords, and no func, const or proto.
    assert.equal(Object.keys(inAverage).length, 10 + 10 + 78);
    for (const word of ['func', 'const', 'proto', 'else', 'until']) assert.equal(inAverage[word], undefined);
    // In the main body: every name of the program, no function's local.
    const inMain = await offered(16, 2);
    for (const [name, kind] of Object.entries({ ...program, reset: K.Function })) {
      assert.equal(inMain[name], kind, name);
    }
    assert.equal(Object.keys(inMain).length, 7 + 10 + 78);
    assert.equal(inMain.while, K.Keyword);
    assert.equal(inMain.PRINTF, K.Function);
    // After "func" only a type fits; after "int" in a declaration, a new name.
    assert.deepEqual(Object.keys(await offered(11, 5)), ['char', 'int', 'pnt']);
    assert.deepEqual(await offered(2, 4), {});
    assert.equal(await stop(s), 0);
  });

  // Just after a comment a statement begins; inside it nothing fits.
  test('completion by context in either encoding', async () => {
    const text = 'int g;\n{ /*\u{1F600}*/ g = 1; }\n';
    for (const [encoding, after, inside] of [['utf-16', 8, 6], ['utf-8', 10, 8]]) {
      const s = await startWith(text, [encoding]);
      const labels = async (character) =>
        (await s.request('textDocument/completion', at(1, character))).items.map((i) => i.label);
      const there = await labels(after);
      assert.deepEqual(there.slice(0, 11), ['g', 'if', 'while', 'do', 'inline', 'exit', 'return',
        'break', 'char', 'int', 'pnt'], encoding);
      assert.equal(there.length, 11 + 78, encoding);
      assert.deepEqual(await labels(inside), [], encoding);
      assert.equal(await stop(s), 0);
    }
  });

  test('hover says what a name is, of what type, where declared and whether used', async () => {
    const s = await real();
    for (const [line, character, text] of [
      [2, 12, '`scores`: global `int` array, declared on line 3, used'],
      [5, 21, '`n`: parameter of `average`, `int`, declared on line 6, used'],
      [5, 38, '`tmp`: local variable of `average`, `int`, declared on line 6, never used'],
      [4, 12, '`median`: function returning `int`, declared by a prototype on line 5, never '
        + 'defined, never called'],
      [11, 10, '`reset`: function returning `int`, defined on line 12, never called'],
      [17, 3, '`total`: undefined name'],
      [18, 18, '`PRINTF`: library function'],
    ]) {
      const hover = await s.request('textDocument/hover', at(line, character));
      assert.deepEqual(hover.contents, { kind: 'markdown', value: text });
    }
    assert.equal(await stop(s), 0);
  });

  test('rename: a function everywhere; names that would break the program refused', async () => {
    const s = await real();
    assert.deepEqual(await s.request('textDocument/prepareRename', at(16, 11)),
      { range: range(16, 10, 16, 17), placeholder: 'average' });
    const edit = await s.request('textDocument/rename', { ...at(16, 11), newName: 'mean' });
    assert.deepEqual(edited(edit), [range(3, 10, 3, 17), range(5, 9, 5, 16), range(16, 10, 16, 17)]);
    await assert.rejects(s.request('textDocument/prepareRename', at(18, 18)),
      { code: -32803, message: "'printf' is a library function and cannot be renamed" });
    // The parameter n of average.
    for (const [newName, message] of [
      ['while', "'while' is a keyword"],
      ['PUTS', "'PUTS' is a library function"],
      ['9n', "'9n' is not a valid name"],
      ['SIZE', "'SIZE' is already declared on line 2"],
      // average reads the global scores, which a parameter of that name would hide.
      ['scores', "'scores' is already declared on line 3"],
    ]) {
      await assert.rejects(s.request('textDocument/rename', { ...at(5, 21), newName }),
        { code: -32803, message }, newName);
    }
    assert.equal(await stop(s), 0);
  });

  // A constant's uses scan as numbers, and are uses all the same.
  test('a constant\'s uses', async () => {
    const s = await real();
    const uses = [range(1, 6, 1, 10), range(2, 18, 2, 22), range(16, 18, 16, 22)];
    assert.deepEqual(await s.request('textDocument/references',
      { ...at(1, 7), context: { includeDeclaration: true } }), uses.map((r) => ({ uri: URI, range: r })));
    const hover = await s.request('textDocument/hover', at(1, 7));
    assert.equal(hover.contents.value, '`SIZE`: constant, declared on line 2, used');
    const edit = await s.request('textDocument/rename', { ...at(1, 7), newName: 'LENGTH' });
    assert.deepEqual(edited(edit), uses);
    assert.equal(await stop(s), 0);
  });

  // "é" (two bytes, one unit) and an astral character (four bytes, two
  // units) before the call.
  test('signature help in either encoding', async () => {
    const text = 'func int add(int a; int b): { return a; }\n{ /*\u00e9\u{1F600}*/ add(1, 2); }\n';
    const offsets = { signatureHelp: { signatureInformation:
      { parameterInformation: { labelOffsetSupport: true } } } };
    for (const [encoding, second, paren, end] of [['utf-16', 17, 14, 20], ['utf-8', 20, 17, 23]]) {
      const s = await startWith(text, [encoding], offsets);
      const help = await s.request('textDocument/signatureHelp', at(1, second));
      assert.deepEqual(help, {
        signatures: [{ label: 'int add(int a; int b)', parameters: [{ label: [8, 13] }, { label: [15, 20] }],
          activeParameter: 1 }],
        activeSignature: 0,
        activeParameter: 1,
      }, encoding);
      assert.equal((await s.request('textDocument/signatureHelp', at(1, paren))).activeParameter, 0);
      assert.equal(await s.request('textDocument/signatureHelp', at(1, end)), null, encoding);
      assert.equal(await stop(s), 0);
    }
  });

  test('folding: the demo\'s functions and main body, to the line before the brace', async () => {
    const s = await real();
    assert.deepEqual(await s.request('textDocument/foldingRange', { textDocument: { uri: URI } }),
      [{ startLine: 5, endLine: 9 }, { startLine: 11, endLine: 13 }, { startLine: 15, endLine: 19 }]);
    assert.equal(await stop(s), 0);
  });

  test('folding in either encoding, with lines that end in CR LF', async () => {
    const text = '/*\u00e9\r\n\u{1F600}*/\r\n{\r\n  x;\r\n}\r\n';
    for (const encoding of ['utf-16', 'utf-8']) {
      const s = await startWith(text, [encoding]);
      assert.deepEqual(await s.request('textDocument/foldingRange', { textDocument: { uri: URI } }),
        [{ startLine: 0, endLine: 1, kind: 'comment' }, { startLine: 2, endLine: 3 }], encoding);
      assert.equal(await stop(s), 0);
    }
  });

  // Type 1 is "type", 2 "variable"; modifiers 1 "declaration", 8 "global".
  test('semantic tokens in either encoding', async () => {
    const text = '/*\u00e9\u{1F600}*/ int a;\n{ a = 1; }\n';
    for (const [encoding, type] of [['utf-16', 8], ['utf-8', 11]]) {
      const s = await startWith(text, [encoding]);
      assert.deepEqual(await s.request('textDocument/semanticTokens/full', { textDocument: { uri: URI } }),
        { data: [0, type, 3, 1, 0, 0, 4, 1, 2, 1 | 8, 1, 2, 1, 2, 8] }, encoding);
      assert.equal(await stop(s), 0);
    }
  });

  // Before the names: an astral character (two UTF-16 units, four bytes) on
  // the first line and an "é" (one unit, two bytes) on the second.
  test('names and diagnostics in either encoding', async () => {
    const text = '/*\u{1F600}*/ int a, b;\n{ /*\u00e9*/ a = 1; }\n';
    for (const [encoding, b, a, use] of [['utf-16', 14, 11, 8], ['utf-8', 16, 13, 9]]) {
      const s = await startWith(text, [encoding]);
      assert.deepEqual(s.opened.diagnostics.map((d) => [d.code, d.range]),
        [['unused-global', range(0, b, 0, b + 1)]], encoding);
      assert.deepEqual(await s.request('textDocument/definition', at(1, use)), place(0, a, a + 1));
      assert.deepEqual(await s.request('textDocument/references',
        { ...at(0, a), context: { includeDeclaration: true } }),
      [place(0, a, a + 1), place(1, use, use + 1)], encoding);
      assert.equal(await stop(s), 0);
    }
  });

  // "totl" after an astral character: a quick fix at its diagnostic, and
  // fix-all as one edit of what changed, versioned when the client takes it.
  test('code actions in either encoding', async () => {
    const text = 'int total;\n{ /*\u{1F600}*/ total = totl; }\n';
    for (const [encoding, name] of [['utf-16', 17], ['utf-8', 19]]) {
      const s = start();
      const params = initializeParams([encoding]);
      params.capabilities.workspace = { workspaceEdit: { documentChanges: true } };
      const init = await s.request('initialize', params);
      assert.deepEqual(init.capabilities.codeActionProvider,
        { codeActionKinds: ['quickfix', 'source.fixAll.talint'] });
      await s.notify('initialized', {});
      const first = s.published();
      await s.notify('textDocument/didOpen',
        { textDocument: { uri: URI, languageId: 'talon', version: 3, text } });
      const [diagnostic] = (await first).diagnostics;
      const ask = (only) => s.request('textDocument/codeAction', {
        textDocument: { uri: URI }, range: range(1, name + 2, 1, name + 2),
        context: { diagnostics: [diagnostic], only },
      });
      const versioned = (edits) =>
        ({ documentChanges: [{ textDocument: { uri: URI, version: 3 }, edits }] });
      assert.deepEqual(await ask(['quickfix']), [{
        title: "Replace 'totl' with 'total'", kind: 'quickfix', diagnostics: [diagnostic],
        isPreferred: true,
        edit: versioned([{ range: range(1, name, 1, name + 4), newText: 'total' }]),
      }], encoding);
      assert.deepEqual(await ask(['source.fixAll']), [{
        title: 'Apply every safe talint fix', kind: 'source.fixAll.talint',
        edit: versioned([{ range: range(1, name + 3, 1, name + 3), newText: 'a' }]),
      }], encoding);
      assert.equal(await stop(s), 0);
    }
  });
});
