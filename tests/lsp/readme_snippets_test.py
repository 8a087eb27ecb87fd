#!/usr/bin/env python3
"""The editor setups of the README: each starts talint-lsp for .src files;
the Helix one is valid TOML and the Emacs one balanced Lisp."""
import re
import sys
import tomllib

readme = open(sys.argv[1], encoding="utf-8").read()


def block_after(marker):
    found = re.search(r"<!-- %s -->\n```\w*\n(.*?)\n```" % re.escape(marker), readme, re.S)
    if not found:
        sys.exit("README.md has no block after <!-- %s -->" % marker)
    return found.group(1)


def fail(text):
    sys.exit("FAIL: " + text)


neovim = block_after("neovim snippet")
if "cmd = { 'talint-lsp' }" not in neovim or "src = 'talon'" not in neovim:
    fail("the Neovim setup does not start talint-lsp for .src files")

emacs = block_after("emacs snippet")
depth = 0
for c in re.sub(r'"(?:\\.|[^"\\])*"', '""', emacs):
    depth += {"(": 1, ")": -1}.get(c, 0)
    if depth < 0:
        break
if depth != 0:
    fail("the Emacs setup's parentheses do not balance")
if '(talon-mode "talint-lsp")' not in emacs or '"\\\\.src\\\\\'"' not in emacs:
    fail("the Emacs setup does not start talint-lsp for .src files")

helix = tomllib.loads(block_after("helix snippet"))
language = helix["language"][0]
if helix["language-server"]["talint"]["command"] != "talint-lsp" or \
        language["file-types"] != ["src"] or language["language-servers"] != ["talint"]:
    fail("the Helix setup does not start talint-lsp for .src files")
print("the Neovim, Emacs and Helix setups start talint-lsp for .src files")
