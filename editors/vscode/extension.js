// Starts talint-lsp for every TALON-- document and stops it with the editor.
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const command = vscode.workspace.getConfiguration('talint').get('serverPath', 'talint-lsp');
  client = new LanguageClient(
    'talint',
    'talint',
    { command, transport: TransportKind.stdio },
    { documentSelector: [{ language: 'talon' }] },
  );
  context.subscriptions.push(client);
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
