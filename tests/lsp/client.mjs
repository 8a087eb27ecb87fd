// Starts talint-lsp and talks to it: through the protocol's own client
// library, or byte for byte for what no well-behaved client would send.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
export const protocol = require('vscode-languageserver-protocol/node');

export const server = process.env.TALINT_LSP;
if (!server) throw new Error('set TALINT_LSP to the talint-lsp binary');

export const URI = 'file:///work/prog.src';

// Every server still running; a failed test leaves its session open, and the
// suite would wait for it forever.
const running = new Set();
function spawnServer() {
  const child = spawn(server, [], { stdio: ['pipe', 'pipe', 'pipe'] });
  running.add(child);
  child.on('exit', () => running.delete(child));
  return child;
}
export function killAll() {
  for (const child of running) child.kill('SIGKILL');
}

// A session through the client library; every notification the server
// sends is kept, and `published(uri)` waits for the next diagnostics of uri.
export function start() {
  const child = spawnServer();
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const connection = protocol.createProtocolConnection(
    new protocol.StreamMessageReader(child.stdout), new protocol.StreamMessageWriter(child.stdin));
  const waiting = [];
  const diagnostics = [];
  connection.onNotification(protocol.PublishDiagnosticsNotification.type, (params) => {
    diagnostics.push(params);
    const at = waiting.findIndex((w) => w.uri === params.uri);
    if (at >= 0) waiting.splice(at, 1)[0].resolve(params);
  });
  connection.listen();
  return {
    child, connection, diagnostics, exited,
    stderr: () => stderr,
    published: (uri = URI) => new Promise((resolve) => waiting.push({ uri, resolve })),
    request: (method, params) => connection.sendRequest(method, params),
    notify: (method, params) => connection.sendNotification(method, params),
  };
}

export function initializeParams(encodings, textDocument = {}) {
  const capabilities = { textDocument };
  if (encodings) capabilities.general = { positionEncodings: encodings };
  return { processId: process.pid, rootUri: null, capabilities };
}

// A session that starts, initializes with these encodings and opens `text`.
export async function startWith(text, encodings = ['utf-8', 'utf-16'], textDocument = {}) {
  const s = start();
  s.initialized = await s.request('initialize', initializeParams(encodings, textDocument));
  await s.notify('initialized', {});
  const first = s.published();
  await s.notify('textDocument/didOpen',
    { textDocument: { uri: URI, languageId: 'talon', version: 1, text } });
  s.opened = await first;
  return s;
}

export async function stop(s) {
  await s.request('shutdown', null);
  await s.notify('exit', null);
  s.connection.dispose();
  return s.exited;
}

export function frame(body) {
  const bytes = Buffer.isBuffer(body) ? body : Buffer.from(body);
  return Buffer.concat([Buffer.from(`Content-Length: ${bytes.length}\r\n\r\n`), bytes]);
}

export function message(object) {
  return frame(JSON.stringify({ jsonrpc: '2.0', ...object }));
}

// Feeds the bytes to a fresh server, closes its input and reads every
// message it wrote, with its exit status and what it logged.
export function raw(bytes) {
  return new Promise((resolve, reject) => {
    const child = spawnServer();
    const out = [];
    let stderr = '';
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => { stderr += d; });
    child.on('error', reject);
    child.on('exit', (status) => {
      const all = Buffer.concat(out);
      const messages = [];
      for (let at = 0; at < all.length;) {
        const end = all.indexOf('\r\n\r\n', at);
        const header = all.subarray(at, end).toString();
        const length = Number(/^Content-Length: (\d+)$/.exec(header)[1]);
        messages.push(JSON.parse(all.subarray(end + 4, end + 4 + length).toString()));
        at = end + 4 + length;
      }
      resolve({ status, messages, stderr });
    });
    child.stdin.end(bytes);
  });
}
