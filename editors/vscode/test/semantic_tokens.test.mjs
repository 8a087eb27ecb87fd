// The extension's share of semantic highlighting: the manifest declares every
// token type and modifier of the server's legend that the protocol does not
// define, and maps only selectors made of the legend's names.
// Usage: [TALINT=path/to/talint] node --test semantic_tokens.test.mjs
// (talint-lsp is taken from beside talint; without TALINT, from build/)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const extension = fileURLToPath(new URL('..', import.meta.url));
const root = join(extension, '../..');
const server = join(dirname(process.env.TALINT || join(root, 'build/talint')), 'talint-lsp');
// A build without the server (-DTALINT_LSP=OFF) has nothing to compare; CI builds it.
const skip = !existsSync(server) && !process.env.CI && `no talint-lsp at ${server}`;
const manifest = JSON.parse(readFileSync(join(extension, 'package.json'), 'utf8'));

const standardTypes = ['namespace', 'type', 'class', 'enum', 'interface', 'struct',
  'typeParameter', 'parameter', 'variable', 'property', 'enumMember', 'event', 'function',
  'method', 'macro', 'keyword', 'modifier', 'comment', 'string', 'number', 'regexp', 'operator',
  'decorator'];
const standardModifiers = ['declaration', 'definition', 'readonly', 'static', 'deprecated',
  'abstract', 'async', 'modification', 'documentation', 'defaultLibrary'];

// The legend of the server's answer to initialize.
async function legend() {
  const child = spawn(server, [], { stdio: ['pipe', 'pipe', 'inherit'] });
  const body = JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'initialize',
    params: { processId: null, capabilities: {} } });
  child.stdin.write(`Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`);
  let received = Buffer.alloc(0);
  const answer = await new Promise((resolve, reject) => {
    child.on('error', reject);
    child.stdout.on('data', (chunk) => {
      received = Buffer.concat([received, chunk]);
      const text = received.toString('utf8');
      const start = text.indexOf('\r\n\r\n');
      const length = Number(/Content-Length: (\d+)/.exec(text)?.[1]);
      if (start >= 0 && received.length >= start + 4 + length) {
        resolve(JSON.parse(received.subarray(start + 4, start + 4 + length).toString('utf8')));
      }
    });
  });
  child.kill();
  return answer.result.capabilities.semanticTokensProvider.legend;
}

async function legendIsMapped() {
  const { tokenTypes, tokenModifiers } = await legend();
  const contributed = (list) => (manifest.contributes[list] || []).map((x) => x.id);
  assert.deepEqual(contributed('semanticTokenTypes'),
    tokenTypes.filter((t) => !standardTypes.includes(t)));
  assert.deepEqual(contributed('semanticTokenModifiers'),
    tokenModifiers.filter((m) => !standardModifiers.includes(m)));
  const [mapping] = manifest.contributes.semanticTokenScopes;
  assert.equal(mapping.language, manifest.contributes.languages[0].id);
  for (const selector of Object.keys(mapping.scopes)) {
    const [type, ...modifiers] = selector.split('.');
    assert.ok(tokenTypes.includes(type), selector);
    for (const m of modifiers) assert.ok(tokenModifiers.includes(m), selector);
  }
  // The custom modifier has a scope, so that a theme without semantic colours shows it.
  for (const m of contributed('semanticTokenModifiers')) {
    assert.ok(Object.keys(mapping.scopes).some((s) => s.split('.').includes(m)), m);
  }
}

test('the legend\'s types and modifiers are known to the editor, its mappings use them', { skip },
  legendIsMapped);
