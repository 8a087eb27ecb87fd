// Starts talint-lsp for TALON-- documents, starts it anew on request or when
// talint.serverPath changes, and stops it with the editor.
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

const defaultServer = 'talint-lsp';

let output;
let client;
let startedWith;
// Starts and stops run one after the other, so that a quick second change of
// the setting never leaves two servers running.
let pending = Promise.resolve();

function serverPath() {
  const value = vscode.workspace.getConfiguration('talint').get('serverPath', defaultServer);
  return (typeof value === 'string' && value.trim()) || defaultServer;
}

// The rules reported, as talint's --select and --ignore choose them. The
// server reads them at its start, and again from each change of the
// settings, which the client sends it.
function ruleChoice() {
  const settings = vscode.workspace.getConfiguration('talint');
  const list = (key) => {
    const value = settings.get(key, []);
    return Array.isArray(value) ? value.filter((rule) => typeof rule === 'string') : [];
  };
  return { select: list('select'), ignore: list('ignore') };
}

async function start() {
  const command = serverPath();
  startedWith = command;
  client = new LanguageClient(
    'talint',
    'talint',
    { command, transport: TransportKind.stdio },
    {
      documentSelector: [{ language: 'talon' }],
      outputChannel: output,
      initializationOptions: ruleChoice(),
      synchronize: { configurationSection: 'talint' },
    },
  );
  try {
    await client.start();
  } catch (error) {
    // Not awaited: the message stays up without holding back a restart.
    vscode.window
      .showErrorMessage(
        `talint-lsp could not be started as "${command}" (${error?.message ?? error}). ` +
          'Set talint.serverPath to the full path of talint-lsp.',
        'Open Settings',
      )
      .then((choice) => {
        if (choice) vscode.commands.executeCommand('workbench.action.openSettings', 'talint.serverPath');
      });
  }
}

async function stop() {
  const old = client;
  client = undefined;
  if (!old) return;
  try {
    await old.dispose();
  } catch {
    // A client whose server never started cannot be stopped; it is let go.
  }
}

function queue(step) {
  const next = pending.then(step);
  // A step that failed does not hold back the ones after it.
  pending = next.catch(() => {});
  return next;
}

// A restart asked for while another waits to begin is the same restart: it
// reads the setting when it begins.
let restartWaiting;
function restart() {
  restartWaiting ??= queue(async () => {
    restartWaiting = undefined;
    await stop();
    await start();
  });
  return restartWaiting;
}

function activate(context) {
  output = vscode.window.createOutputChannel('talint');
  context.subscriptions.push(
    output,
    vscode.commands.registerCommand('talint.restartServer', restart),
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (event.affectsConfiguration('talint.serverPath')) restart();
    }),
    // An untrusted workspace's own serverPath is ignored; trusting it may
    // change the program.
    vscode.workspace.onDidGrantWorkspaceTrust(() => {
      if (serverPath() !== startedWith) restart();
    }),
  );
  return queue(start);
}

function deactivate() {
  return queue(stop);
}

module.exports = { activate, deactivate };
