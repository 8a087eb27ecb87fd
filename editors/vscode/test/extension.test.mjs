// The extension's life cycle against stand-ins for the editor and the client
// library: which talint-lsp it starts, when it starts it anew, and that two
// servers never run at once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import Module, { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const source = require.resolve('../src/extension.js');

// An editor with settings, events and commands, and a client library whose
// clients take a few milliseconds to start and stop; "missing" never starts.
function makeEditor(serverPath) {
  const editor = {
    settings: { serverPath },
    trusted: [],
    changed: [],
    commands: new Map(),
    errors: [],
    log: [],
    running: 0,
    busy: 0,
  };
  const listen = (list) => (fn) => {
    list.push(fn);
    return { dispose() {} };
  };
  const later = async (step) => {
    editor.busy++;
    await new Promise((resolve) => setTimeout(resolve, 3));
    editor.busy--;
    step();
  };
  editor.vscode = {
    workspace: {
      getConfiguration: (section) => ({
        get: (key, fallback) => (section === 'talint' && key in editor.settings ? editor.settings[key] : fallback),
      }),
      onDidChangeConfiguration: listen(editor.changed),
      onDidGrantWorkspaceTrust: listen(editor.trusted),
    },
    window: {
      createOutputChannel: () => ({ dispose() {} }),
      showErrorMessage: (message) => {
        editor.errors.push(message);
        return Promise.resolve(undefined);
      },
    },
    commands: {
      registerCommand: (id, fn) => {
        editor.commands.set(id, fn);
        return { dispose() {} };
      },
      executeCommand: async () => {},
    },
  };
  class LanguageClient {
    constructor(id, name, server, options) {
      assert.deepEqual(options.documentSelector, [{ language: 'talon' }]);
      // Settings changes reach the server as didChangeConfiguration.
      assert.deepEqual(options.synchronize, { configurationSection: 'talint' });
      editor.initializationOptions = options.initializationOptions;
      this.command = server.command;
      this.started = false;
    }
    start() {
      return later(() => {
        if (this.command === 'missing') throw new Error('spawn missing ENOENT');
        assert.equal(editor.running, 0, 'a second server started while one runs');
        editor.running++;
        this.started = true;
        editor.log.push(`start ${this.command}`);
      });
    }
    dispose() {
      return later(() => {
        if (!this.started) throw new Error('Client is not running and cannot be stopped');
        editor.running--;
        editor.log.push(`stop ${this.command}`);
      });
    }
  }
  editor.library = { LanguageClient, TransportKind: { stdio: 0 } };
  // Until every start and stop has finished: they all go through timers.
  editor.settle = async () => {
    do await new Promise((resolve) => setTimeout(resolve, 1));
    while (editor.busy > 0);
  };
  editor.change = async (setting, value) => {
    editor.settings[setting] = value;
    for (const fn of editor.changed) fn({ affectsConfiguration: (name) => name === `talint.${setting}` });
    await editor.settle();
  };
  return editor;
}

// Loads a fresh copy of the extension against the editor's stand-ins.
async function activate(editor) {
  const load = Module._load;
  Module._load = function (request, ...rest) {
    if (request === 'vscode') return editor.vscode;
    if (request === 'vscode-languageclient/node') return editor.library;
    return load.call(this, request, ...rest);
  };
  delete require.cache[source];
  try {
    editor.extension = require(source);
  } finally {
    Module._load = load;
  }
  const subscriptions = [];
  await editor.extension.activate({ subscriptions });
  return subscriptions;
}

test('starts talint.serverPath, and starts it anew when that setting changes', async () => {
  const editor = makeEditor(' /opt/talint/bin/talint-lsp ');
  await activate(editor);
  assert.deepEqual(editor.log, ['start /opt/talint/bin/talint-lsp']);

  await editor.change('other', 1);
  assert.equal(editor.log.length, 1, 'another setting restarted the server');

  await editor.change('serverPath', '/usr/bin/talint-lsp');
  assert.deepEqual(editor.log.slice(1), ['stop /opt/talint/bin/talint-lsp', 'start /usr/bin/talint-lsp']);

  // Two changes in quick succession: one restart, with the last value.
  editor.log.length = 0;
  editor.settings.serverPath = 'a';
  for (const fn of editor.changed) fn({ affectsConfiguration: (name) => name === 'talint.serverPath' });
  await editor.change('serverPath', '');
  assert.deepEqual(editor.log, ['stop /usr/bin/talint-lsp', 'start talint-lsp']);

  await editor.extension.deactivate();
  assert.equal(editor.running, 0);
});

test('a server that cannot start is reported, and the restart command tries again', async () => {
  const editor = makeEditor('missing');
  await activate(editor);
  assert.equal(editor.running, 0);
  assert.equal(editor.errors.length, 1);
  assert.match(editor.errors[0], /"missing".*ENOENT.*talint\.serverPath/);

  editor.settings.serverPath = 'talint-lsp';
  await editor.commands.get('talint.restartServer')();
  assert.deepEqual(editor.log, ['start talint-lsp']);
  await editor.commands.get('talint.restartServer')();
  assert.deepEqual(editor.log, ['start talint-lsp', 'stop talint-lsp', 'start talint-lsp']);
  assert.equal(editor.running, 1);
});

test('trusting the workspace starts the server anew only when that changes the program', async () => {
  const editor = makeEditor('talint-lsp');
  await activate(editor);
  for (const fn of editor.trusted) fn();
  await editor.settle();
  assert.deepEqual(editor.log, ['start talint-lsp']);

  editor.settings.serverPath = './tools/talint-lsp';
  for (const fn of editor.trusted) fn();
  await editor.settle();
  assert.deepEqual(editor.log, ['start talint-lsp', 'stop talint-lsp', 'start ./tools/talint-lsp']);
});

test('the manifest has the restart command, and untrusted workspaces cannot choose the server', () => {
  const manifest = require('../package.json');
  assert.ok(manifest.contributes.commands.some((c) => c.command === 'talint.restartServer'));
  assert.deepEqual(manifest.capabilities.untrustedWorkspaces.restrictedConfigurations, ['talint.serverPath']);
  assert.equal(manifest.contributes.languages[0].id, 'talon');
});

test('the rules chosen in the settings are the server\'s initialization options', async () => {
  const editor = makeEditor('talint-lsp');
  editor.settings.select = ['warning', 3];
  editor.settings.ignore = 'unused-local';
  await activate(editor);
  assert.deepEqual(editor.initializationOptions, { select: ['warning'], ignore: [] });
  await editor.extension.deactivate();
});
