#!/usr/bin/env python3
"""Measures talint-lsp on one large document, and judges nothing:

  bench/lsp.py [TALINT_LSP] [--lines N] [--changes N] [--encoding utf-16|utf-8]

prints, for a generated program cut to N lines (default 100,000):
- the time from writing a didChange (the whole text, as clients of full sync
  send it) to reading its publishDiagnostics, median and worst of --changes,
  and the processor time the server took for each (which a loaded machine
  disturbs less than the wall time);
- hover, definition and references round trips, median and worst over names
  spread through the document; completion and signature help at the same
  places; semantic tokens and folding ranges of the whole document;
- the server's resident memory after opening and after the changes.

Times are wall times through the pipes, from the first byte the client
writes to the last byte of the answer it reads (its parse of the answer left
out: for references of a name used 6,000 times that takes this script longer
than the server's answer). Without TALINT_LSP it builds the release binary in build-bench/,
as bench/run.sh does.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
URI = "file:///bench/program.src"


def build():
    build_dir = os.environ.get("BUILD_DIR", os.path.join(ROOT, "build-bench"))
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release", "-DTALINT_TESTS=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "talint-lsp"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "talint-lsp")


def program(lines):
    """A generated program cut after `lines` lines."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "program.src")
        size_mb = max(1, lines // 13000 + 1)
        subprocess.run([sys.executable, os.path.join(ROOT, "bench", "gen_source.py"), "program",
                        str(size_mb), out], check=True)
        with open(out, encoding="utf-8") as f:
            text = f.read()
    return "".join(text.splitlines(keepends=True)[:lines])


def frame(message):
    body = json.dumps(message, separators=(",", ":")).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


class Server:
    def __init__(self, binary):
        self.process = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.next_id = 1

    def send(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def read(self):
        """The next message, and when its last byte was read."""
        length = None
        while True:
            line = self.process.stdout.readline()
            if line in (b"\r\n", b""):
                break
            name, _, value = line.decode().partition(":")
            if name.lower() == "content-length":
                length = int(value)
        body = self.process.stdout.read(length)
        end = time.perf_counter()
        return json.loads(body), end

    def request(self, method, params):
        """The round trip of a request, in seconds, and its result."""
        ident = self.next_id
        self.next_id += 1
        data = frame({"jsonrpc": "2.0", "id": ident, "method": method, "params": params})
        start = time.perf_counter()
        self.send(data)
        while True:
            message, end = self.read()
            if message.get("id") == ident:
                return end - start, message.get("result")

    def notify_until_published(self, method, params):
        data = frame({"jsonrpc": "2.0", "method": method, "params": params})
        start = time.perf_counter()
        self.send(data)
        while True:
            message, end = self.read()
            if message.get("method") == "textDocument/publishDiagnostics":
                return end - start, message["params"]

    def cpu_seconds(self):
        """The server's processor time so far, user and system."""
        with open("/proc/%d/stat" % self.process.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def resident_mb(self):
        with open("/proc/%d/status" % self.process.pid) as f:
            return int(re.search(r"VmRSS:\s+(\d+) kB", f.read()).group(1)) / 1024

    def stop(self):
        self.request("shutdown", None)
        self.send(frame({"jsonrpc": "2.0", "method": "exit"}))
        self.process.wait()


def name_positions(text, count):
    """Positions (line, character from 0) inside names spread through the text."""
    lines = text.split("\n")
    found = []
    step = max(1, len(lines) // count)
    word = re.compile(r"\b[a-z_][a-z_0-9]*\b")
    for number in range(0, len(lines), step):
        for match in word.finditer(lines[number]):
            if match.group(0) not in ("int", "char", "pnt", "if", "else", "while", "for",
                                      "return", "func", "const", "do", "switch", "case",
                                      "break", "default", "continue", "printf", "puts"):
                found.append((number, match.start() + 1))
                break
    return found[:count]


def summary(seconds):
    ms = sorted(s * 1000 for s in seconds)
    return "median %.2f ms, worst %.2f ms over %d" % (statistics.median(ms), ms[-1], len(ms))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=os.environ.get("TALINT_LSP"))
    parser.add_argument("--lines", type=int, default=100000)
    parser.add_argument("--changes", type=int, default=20)
    parser.add_argument("--encoding", default="utf-16")
    args = parser.parse_args()
    binary = args.binary or build()
    text = program(args.lines)
    server = Server(binary)
    server.request("initialize", {"processId": None, "capabilities": {
        "general": {"positionEncodings": [args.encoding]}}})
    server.send(frame({"jsonrpc": "2.0", "method": "initialized", "params": {}}))
    opened, _ = server.notify_until_published("textDocument/didOpen", {"textDocument": {
        "uri": URI, "languageId": "talon", "version": 1, "text": text}})
    after_open = server.resident_mb()
    print("talint-lsp on %d lines, %d bytes, positions in %s" %
          (text.count("\n"), len(text.encode()), args.encoding))
    print("  didOpen to publishDiagnostics: %.1f ms" % (opened * 1000))
    changes = []
    cpu_before = server.cpu_seconds()
    for i in range(args.changes):
        seconds, _ = server.notify_until_published("textDocument/didChange", {
            "textDocument": {"uri": URI, "version": i + 2},
            "contentChanges": [{"text": text + "/* change %d */\n" % i}]})
        changes.append(seconds)
    cpu = (server.cpu_seconds() - cpu_before) / args.changes
    print("  didChange to publishDiagnostics: %s; the server's processor time %.1f ms a change"
          % (summary(changes), cpu * 1000))
    positions = name_positions(text, 200)
    for method, extra in (("hover", {}), ("definition", {}),
                          ("references", {"context": {"includeDeclaration": True}})):
        times = []
        found = []
        for line, character in positions:
            seconds, result = server.request("textDocument/" + method, dict(
                {"textDocument": {"uri": URI}, "position": {"line": line, "character": character}},
                **extra))
            times.append(seconds)
            found.append(len(result) if isinstance(result, list) else 0)
        print("  %s: %s%s" % (method, summary(times), "" if method != "references" else
                              ", %d locations at most" % max(found)))
    # Completion and signature help where the names stand: each parses the
    # text before the position again, so later positions cost more.
    for method in ("completion", "signatureHelp"):
        times = [server.request("textDocument/" + method, {
            "textDocument": {"uri": URI}, "position": {"line": line, "character": character}})[0]
            for line, character in positions]
        print("  %s: %s" % (method, summary(times)))
    for method in ("semanticTokens/full", "foldingRange"):
        times = []
        for _ in range(10):
            seconds, result = server.request("textDocument/" + method, {"textDocument": {"uri": URI}})
            times.append(seconds)
        count = len(result["data"]) // 5 if method.startswith("semantic") else len(result)
        print("  %s: %s, %d %s" % (method, summary(times), count,
                                   "tokens" if method.startswith("semantic") else "ranges"))
    after_changes = server.resident_mb()
    print("  resident memory: %.1f MB after opening, %.1f MB after %d changes (%.2f times)" %
          (after_open, after_changes, args.changes, after_changes / after_open))
    server.stop()


main()
