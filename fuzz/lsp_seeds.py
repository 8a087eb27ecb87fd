#!/usr/bin/env python3
"""Writes seed sessions for the language server's fuzzer: for each source
given, a whole session (in both position encodings) that opens it, asks for
every feature at a few positions, changes it and closes it."""
import json
import os
import sys

URI = "file:///fuzz/prog.src"


def frame(message):
    body = json.dumps(message, separators=(",", ":")).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def session(text, encoding):
    lines = text.split("\n")
    out = [
        {"jsonrpc": "2.0", "id": 1, "method": "initialize",
         "params": {"capabilities": {
             "general": {"positionEncodings": [encoding]},
             "workspace": {"workspaceEdit": {"documentChanges": True}},
             "textDocument": {"rename": {"prepareSupport": True},
                              "foldingRange": {"rangeLimit": 50},
                              "signatureHelp": {"signatureInformation": {
                                  "parameterInformation": {"labelOffsetSupport": True}}},
                              "publishDiagnostics": {"relatedInformation": True},
                              "documentSymbol": {"hierarchicalDocumentSymbolSupport": True}}}}},
        {"jsonrpc": "2.0", "method": "initialized", "params": {}},
        {"jsonrpc": "2.0", "method": "textDocument/didOpen",
         "params": {"textDocument": {"uri": URI, "languageId": "talon", "version": 1,
                                     "text": text}}},
        {"jsonrpc": "2.0", "id": 2, "method": "textDocument/documentSymbol",
         "params": {"textDocument": {"uri": URI}}},
        {"jsonrpc": "2.0", "id": 3, "method": "textDocument/semanticTokens/full",
         "params": {"textDocument": {"uri": URI}}},
        {"jsonrpc": "2.0", "id": 4, "method": "textDocument/foldingRange",
         "params": {"textDocument": {"uri": URI}}},
    ]
    next_id = 5
    # A few positions only: long sessions would slow every run of the fuzzer.
    for line in range(0, len(lines), max(1, len(lines) // 2)):
        for character in (2, 9):
            where = {"textDocument": {"uri": URI},
                     "position": {"line": line, "character": character}}
            for method, extra in (("definition", {}), ("declaration", {}),
                                  ("references", {"context": {"includeDeclaration": True}}),
                                  ("documentHighlight", {}), ("hover", {}), ("completion", {}),
                                  ("prepareRename", {}), ("rename", {"newName": "renamed"}),
                                  ("signatureHelp", {})):
                out.append({"jsonrpc": "2.0", "id": next_id, "method": "textDocument/" + method,
                            "params": dict(where, **extra)})
                next_id += 1
            # The fixes at the position, and every safe one at once.
            at = where["position"]
            for only in (["quickfix"], ["source.fixAll"]):
                out.append({"jsonrpc": "2.0", "id": next_id, "method": "textDocument/codeAction",
                            "params": {"textDocument": where["textDocument"],
                                       "range": {"start": at, "end": at},
                                       "context": {"diagnostics": [], "only": only}}})
                next_id += 1
    out += [
        {"jsonrpc": "2.0", "method": "textDocument/didChange",
         "params": {"textDocument": {"uri": URI, "version": 2},
                    "contentChanges": [{"range": {"start": {"line": 0, "character": 0},
                                                  "end": {"line": 0, "character": 3}},
                                        "text": "x"}, {"text": text[::-1]}]}},
        # Where the client holds a lone surrogate, which it writes as an escape.
        {"jsonrpc": "2.0", "method": "textDocument/didChange",
         "params": {"textDocument": {"uri": URI, "version": 3},
                    "contentChanges": [{"range": {"start": {"line": 0, "character": 1},
                                                  "end": {"line": 0, "character": 1}},
                                        "text": "\ud800"}]}},
        {"jsonrpc": "2.0", "id": next_id + 1, "method": "textDocument/rename",
         "params": {"textDocument": {"uri": URI}, "position": {"line": 0, "character": 2},
                    "newName": "renamed"}},
        {"jsonrpc": "2.0", "method": "textDocument/didClose",
         "params": {"textDocument": {"uri": URI}}},
        {"jsonrpc": "2.0", "id": next_id + 2, "method": "shutdown"},
        {"jsonrpc": "2.0", "method": "exit"},
    ]
    return b"".join(frame(m) for m in out)


def main():
    corpus = sys.argv[1]
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        base = os.path.splitext(os.path.basename(path))[0]
        for encoding in ("utf-8", "utf-16"):
            with open(os.path.join(corpus, "lsp-%s-%s" % (base, encoding)), "wb") as f:
                f.write(session(text, encoding))


main()
