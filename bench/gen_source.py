#!/usr/bin/env python3
"""Writes large valid TALON-- programs for the benchmark.

  gen_source.py program SIZE_MB OUT   a realistic program of about SIZE_MB megabytes
  gen_source.py names N OUT           N distinct globals, each used once in the main body
  gen_source.py tables SIZE_MB OUT    mostly declarations: long names, literal tables, comments
  gen_source.py colliding N OUT       N distinct globals with names that all had one hash
                                      before the hash was seeded (see colliding_names)
  gen_source.py uses N OUT            N distinct names used once and never declared:
                                      they take room in the name pool and nowhere else
  gen_source.py class N OUT           N small programs, OUT/sNNNNN/prog.src, as a class
                                      hands them in: about 350 bytes each, four in nine with one of
                                      the mistakes learners make

The program mixes constants, globals with bounds and initialisers, prototypes,
functions with parameters and locals, nested blocks of every statement kind,
long expressions with every operator, calls of program and library functions,
comments, strings, character and numeric literals in all their forms, and
keywords and names written now and then in another letter case. Every name it
uses is declared, every local, global and function is used and every
prototype is defined, so a correct checker reports no error on it. The output
depends only on the arguments.

The generator bounds the statements per block, the block nesting, the bracket
nesting inside expressions and the number of functions, and gets its volume
from many nested blocks and long (left-recursive) expressions. The bounds were
set to fit a parser stack of 200 states, which the parser no longer has; they
stay as they are so that the benchmark input, and with it every figure
measured on it, stays the same.
"""

import argparse
import random
import sys

# Stack budget: 32 function definitions hold one state each until the main
# body; an open block holds 2 states per earlier statement and up to 6 for the
# if/else head around it; an expression about 11 per bracket level. That is at
# most 32 + 5 * (2 * 5 + 7) + 3 * 11 + 10 = 160 states.
FUNCTIONS = 32
PROTOTYPES = 16
STATEMENTS_PER_BLOCK = 6
MAX_BLOCK_DEPTH = 5
MAX_EXPRESSION_DEPTH = 2
LEAF_BYTES = 120  # a block whose share per statement is under 2 * LEAF_BYTES holds leaves

LIBRARY = ["printf", "strlen", "strcmp", "puts", "getc", "putc", "abs", "rand", "atof",
           "strcpy", "fopen", "fclose", "fread", "fwrite", "sprintf", "isdigit", "move",
           "locate", "pset", "box", "line", "width", "free", "sbrk", "itof", "ftoi"]
ASSIGNMENT_OPERATORS = ["=", "=", "=", "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "#=",
                        "<<=", ">>="]
RELATIONAL_OPERATORS = ["==", "!=", "<", ">", "<=", ">="]
ADDITIVE_OPERATORS = ["+", "-", "|", "#", "<<", ">>", "+", "-", "+"]
MULTIPLICATIVE_OPERATORS = ["*", "/", "%", "&", "*"]
UNARY_OPERATORS = ["-", "!", "~", "+", "&", "char ", "int ", "pnt "]
LOCATION_PREFIXES = ["*", "@", "^"]
TYPES = ["int", "int", "char", "pnt"]
STRING_WORDS = ["total", "count", "value", "done", "error in line %d", "next", "ready",
                "%d items", "name", "file", "open", "closed", "result: %s", "^n"]
COMMENTS = ["advance to the next entry", "keep the running total in range",
            "the table is full: start again from the first slot", "skip blanks",
            "remember where the field began", "no more input", "scale by the unit size",
            "fold the carry into the low word", "update the cursor position",
            "the caller owns the buffer", "check the bounds before the copy"]
# Every name ends in a number, so none equals a keyword or a library name.
GLOBAL_WORDS = ["total", "count", "index", "buffer", "limit", "offset", "result", "status",
                "cursor", "flags", "length", "position", "table", "state", "mode", "score",
                "line_count", "error_code", "next_slot", "base_addr"]
LOCAL_WORDS = ["i", "j", "k", "n", "len", "tmp", "ptr", "idx", "ch", "acc", "left", "right",
               "src", "dst", "step", "key"]
FUNCTION_WORDS = ["read_block", "update_table", "find_entry", "copy_field", "scan_line",
                  "check_range", "emit_code", "next_token", "hash_key", "draw_box"]
CONSTANT_WORDS = ["MAX_SIZE", "BUF_LEN", "LIMIT", "MASK", "UNIT", "BASE"]


class Writer:
    """Collects the text in chunks and hands them to the file."""

    def __init__(self, out):
        self.out = out
        self.parts = []
        self.size = 0
        self.pending = 0

    def write(self, text):
        self.parts.append(text)
        self.size += len(text)
        self.pending += len(text)
        if self.pending > 1 << 20:
            self.flush()

    def flush(self):
        self.out.write("".join(self.parts))
        self.parts = []
        self.pending = 0


def spell(rng, name):
    """Names and keywords ignore letter case: now and then write one differently."""
    r = rng.random()
    if r < 0.03:
        return name.upper()
    if r < 0.05:
        return name[:1].upper() + name[1:]
    return name


class Program:
    def __init__(self, rng, w):
        self.rng = rng
        self.w = w
        self.constants = []
        self.globals = []
        self.functions = []
        self.arrays = set()
        self.scope = []     # names usable as variables here: locals, parameters, globals
        self.callable = []  # functions that scan as FUNCTION_NAME here
        self.depth = 0      # bracket nesting inside the current expression

    # ---- expressions -------------------------------------------------------

    def number(self):
        rng = self.rng
        r = rng.random()
        if r < 0.55:
            return str(rng.randrange(0, 1000))
        if r < 0.68:
            return "0x%x" % rng.randrange(0, 65536)
        if r < 0.76:
            return "0b" + "".join(rng.choice("01") for _ in range(rng.randrange(1, 9)))
        if r < 0.84:
            return "$%X" % rng.randrange(0, 4096)
        if r < 0.95 and self.constants:
            return spell(rng, rng.choice(self.constants))
        return "0%d" % rng.randrange(0, 100)

    def string(self):
        rng = self.rng
        words = " ".join(rng.choice(STRING_WORDS) for _ in range(rng.randrange(1, 5)))
        if rng.random() < 0.2:
            words += ' ^"quoted^"'
        return '"' + words + '"'

    def character(self):
        return self.rng.choice(["'a'", "'Z'", "'^''", "'0'", "' '", "'ab'", "''", "'^^'"])

    def subscripted(self, name, chance):
        if name in self.arrays and self.depth < MAX_EXPRESSION_DEPTH and self.rng.random() < chance:
            return "[" + self.expression(self.rng.randrange(1, 3)) + "]"
        return ""

    def variable(self):
        name = self.rng.choice(self.scope)
        return spell(self.rng, name) + self.subscripted(name, 0.6)

    def call(self):
        rng = self.rng
        if self.callable and rng.random() < 0.5:
            name = spell(rng, rng.choice(self.callable))
        else:
            name = spell(rng, rng.choice(LIBRARY))
        if self.depth >= MAX_EXPRESSION_DEPTH or rng.random() < 0.15:
            return name  # a call without arguments
        args = []
        for _ in range(rng.randrange(1, 4)):
            args.append(self.string() if rng.random() < 0.2 else self.expression(rng.randrange(1, 4)))
        return name + "(" + ", ".join(args) + ")"

    def operand(self):
        rng = self.rng
        r = rng.random()
        if r < 0.48:
            return self.variable()
        if r < 0.64:
            return self.number()
        if r < 0.67:
            return self.string()
        if r < 0.70:
            return self.character()
        if r < 0.77 and self.depth < MAX_EXPRESSION_DEPTH:
            return "(" + self.expression(rng.randrange(2, 6)) + ")"
        if r < 0.86:
            return self.call()
        if r < 0.93:
            # A prefixed location; its operand is a primary.
            name = rng.choice(self.scope)
            return rng.choice(LOCATION_PREFIXES) + spell(rng, name) + self.subscripted(name, 0.5)
        return rng.choice(UNARY_OPERATORS) + self.operand()

    def binary_operator(self):
        rng = self.rng
        r = rng.random()
        if r < 0.15:
            return rng.choice(RELATIONAL_OPERATORS)
        if r < 0.6:
            return rng.choice(ADDITIVE_OPERATORS)
        return rng.choice(MULTIPLICATIVE_OPERATORS)

    def expression(self, operands):
        """A chain of operands joined by binary operators of every layer."""
        self.depth += 1
        parts = [self.operand()]
        for _ in range(operands - 1):
            parts.append(self.binary_operator())
            parts.append(self.operand())
        self.depth -= 1
        return " ".join(parts)

    # ---- statements --------------------------------------------------------

    def comment(self, pad):
        rng = self.rng
        if rng.random() < 0.3:
            self.w.write("%s/* %s\n%s   %s. */\n" % (pad, rng.choice(COMMENTS), pad, rng.choice(COMMENTS)))
        else:
            self.w.write("%s/* %s */\n" % (pad, rng.choice(COMMENTS)))

    def leaf(self, budget, pad):
        """One simple statement with its ";", of about `budget` bytes."""
        rng = self.rng
        w = self.w
        r = rng.random()
        if r < 0.08:
            w.write(self.call())
        elif r < 0.10:
            w.write(spell(rng, "return") + " " + self.expression(rng.randrange(1, 5)))
        elif r < 0.11:
            w.write(spell(rng, rng.choice(["exit", "break"])))
        elif r < 0.13:
            w.write(spell(rng, "inline") + "(" + ", ".join(self.number() for _ in range(rng.randrange(1, 6))) + ")")
        else:
            start = w.size
            line_start = w.size
            w.write(self.variable() + " " + rng.choice(ASSIGNMENT_OPERATORS) + " ")
            # Long right-hand sides, broken into lines, carry much of the volume.
            while True:
                w.write(self.expression(rng.randrange(1, 4)))
                if w.size - start >= budget:
                    break
                w.write(" " + self.binary_operator())
                if w.size - line_start > 64:
                    w.write("\n" + pad + "    ")
                    line_start = w.size
                else:
                    w.write(" ")
        w.write(";")
        if rng.random() < 0.2:
            w.write("  /* %s */" % rng.choice(COMMENTS))

    def condition(self):
        rng = self.rng
        return (self.expression(rng.randrange(1, 3)) + " " + rng.choice(RELATIONAL_OPERATORS)
                + " " + self.expression(rng.randrange(1, 3)))

    def block(self, budget, indent, level):
        """ "{" STATEMENTS_PER_BLOCK statements "}" of about `budget` bytes in all."""
        rng = self.rng
        w = self.w
        pad = "  " * (indent + 1)
        w.write("{\n")
        per = budget // STATEMENTS_PER_BLOCK
        for _ in range(STATEMENTS_PER_BLOCK):
            if per < 2 * LEAF_BYTES or level >= MAX_BLOCK_DEPTH or rng.random() < 0.2:
                if rng.random() < 0.3:
                    self.comment(pad)
                w.write(pad)
                self.leaf(max(per, 24), pad)
            else:
                if rng.random() < 0.6:
                    self.comment(pad)
                w.write(pad)
                self.compound(per, indent + 1, level + 1)
            w.write("\n")
        w.write("  " * indent + "}")

    def compound(self, budget, indent, level):
        """A statement holding a block, followed by its ";"."""
        rng = self.rng
        w = self.w
        r = rng.random()
        if r < 0.3:
            w.write(spell(rng, "while") + " (" + self.condition() + ") ")
            self.block(budget, indent, level)
        elif r < 0.55:
            w.write(spell(rng, "if") + " (" + self.condition() + ") ")
            self.block(budget // 2, indent, level)
            w.write(" " + spell(rng, "else") + " ")
            self.block(budget // 2, indent, level)
        elif r < 0.65:
            w.write(spell(rng, "if") + " (" + self.condition() + ") ")
            self.block(budget, indent, level)
        elif r < 0.8:
            w.write(spell(rng, "do") + " ")
            self.block(budget, indent, level)
            w.write(" " + spell(rng, "until") + " (" + self.condition() + ")")
        elif r < 0.92:
            self.block(budget, indent, level)
        else:
            # "[" statement_list "]" holding a few simple statements.
            w.write("[ ")
            for _ in range(rng.randrange(1, 4)):
                self.leaf(40, "  " * indent)
                w.write(" ")
            w.write("]")
        w.write(";")

    # ---- sections ----------------------------------------------------------

    def declarations(self, globals_count):
        rng = self.rng
        w = self.w
        w.write("/* Generated benchmark program: constants, globals, prototypes,\n"
                "   function definitions and the main body. */\n")
        for i in range(12):
            name = "%s%d" % (CONSTANT_WORDS[i % len(CONSTANT_WORDS)], i)
            if self.constants and rng.random() < 0.5:
                value = "%s * 2 + %d" % (rng.choice(self.constants), i)
            else:
                value = self.number()
            w.write("const %s %s;\n" % (name, value))
            self.constants.append(name)
        self.scope = []
        while len(self.globals) < globals_count:
            parts = []
            for _ in range(rng.randrange(1, 6)):
                if len(self.globals) >= globals_count:
                    break
                name = "%s%d" % (rng.choice(GLOBAL_WORDS), len(self.globals))
                r = rng.random()
                if r < 0.3:
                    parts.append("%s[%s]" % (name, rng.choice(self.constants)))
                    self.arrays.add(name)
                elif r < 0.4 and self.scope:
                    parts.append("%s[4] = {%s, %s}" % (name, self.number(), rng.choice(self.scope)))
                    self.arrays.add(name)
                elif r < 0.5:
                    parts.append("%s = %s" % (name, self.number()))
                else:
                    parts.append(name)
                self.globals.append(name)
                self.scope.append(name)
            w.write("%s %s;\n" % (rng.choice(TYPES), ", ".join(parts)))
        self.functions = ["%s%d" % (FUNCTION_WORDS[i % len(FUNCTION_WORDS)], i) for i in range(FUNCTIONS)]
        for name in self.functions[:PROTOTYPES]:
            w.write("proto %s %s:\n" % (rng.choice(TYPES), name))
        self.callable = self.functions[:PROTOTYPES]

    def function(self, index, budget):
        rng = self.rng
        w = self.w
        name = self.functions[index]
        w.write("\n/* %s: %s.\n   %s. */\n" % (name, rng.choice(COMMENTS), rng.choice(COMMENTS)))
        head = "func %s %s" % (rng.choice(TYPES), name)
        locals_ = []

        def new_local():
            v = "%s%d" % (rng.choice(LOCAL_WORDS), len(locals_))
            locals_.append(v)
            return v

        if rng.random() < 0.8:
            groups = []
            for _ in range(rng.randrange(1, 3)):
                names = []
                for _ in range(rng.randrange(1, 4)):
                    v = new_local()
                    if rng.random() < 0.2:
                        names.append(v + "[" + self.constants[0] + "]")
                        self.arrays.add(v)
                    else:
                        names.append(v)
                groups.append(rng.choice(TYPES) + " " + ", ".join(names))
            head += "(" + "; ".join(groups) + ")"
        w.write(head + ":")
        declarations = []
        for _ in range(rng.randrange(0, 3)):
            names = []
            for _ in range(rng.randrange(1, 4)):
                v = new_local()
                if rng.random() < 0.25:
                    names.append("%s[%d]" % (v, rng.randrange(2, 64)))
                    self.arrays.add(v)
                else:
                    names.append(v)
            prefix = "const " if rng.random() < 0.2 else ""
            declarations.append(prefix + rng.choice(TYPES) + " " + ", ".join(names))
        if declarations:
            w.write(" " + "; ".join(declarations) + ";")
        w.write("\n")
        if name not in self.callable:
            self.callable.append(name)  # from its head on, a function may call itself
        self.scope = locals_ + self.globals
        if locals_:
            # Every parameter and local is used.
            w.write("{\n  " + " + ".join(locals_) + ";\n  ")
            self.block(budget, 1, 1)
            w.write(";\n}\n")
        else:
            self.block(budget, 0, 1)
            w.write("\n")
        for v in locals_:
            self.arrays.discard(v)

    def main_body(self, budget):
        w = self.w
        self.scope = list(self.globals)
        w.write("\n/* The main body. */\n{\n")
        # Every global is used and every function called.
        for start in range(0, len(self.globals), 12):
            w.write("  " + " + ".join(self.globals[start:start + 12]) + ";\n")
        w.write("  " + " + ".join(self.functions) + ";\n")
        # Blocks fill a little less than their budget: add blocks until the size is reached.
        target = w.size + budget
        for _ in range(STATEMENTS_PER_BLOCK):
            if w.size >= target:
                break
            w.write("  ")
            self.block(target - w.size, 1, 1)
            w.write(";\n")
        w.write("}\n")


def write_program(out, size, seed):
    rng = random.Random(seed)
    w = Writer(out)
    p = Program(rng, w)
    p.declarations(48)
    for i in range(FUNCTIONS):
        # Each body takes its share of what is left, so the total stays on target.
        p.function(i, max(size - w.size, 0) // (FUNCTIONS + 1 - i))
    p.main_body(max(size - w.size, 0))
    w.flush()


# The name hash before it was seeded: the name folded (each byte ANDed with
# 0xDF) into two little-endian words w0 and w1 of 8 bytes, then
# finish(w0 ^ (w1 * K2)) with finish(h) = ((h ^ (h >> 32)) * K) >> 32 in 64 bits.
OLD_K = 0x9E3779B97F4A7C15
OLD_K2 = 0xC2B2AE3D27D4EB4F
WORD = (1 << 64) - 1
FOLDED_NAME_BYTES = list(range(0x41, 0x5B)) + list(range(0x10, 0x1A)) + [0x5F]  # letters, digits, "_"
FOLDED_FIRST_BYTES = set(range(0x41, 0x5B)) | {0x5F}


def old_hash(name):
    folded = bytes(b & 0xDF for b in name.encode()).ljust(16, b"\0")
    w0 = int.from_bytes(folded[:8], "little")
    w1 = int.from_bytes(folded[8:], "little")
    h = w0 ^ ((w1 * OLD_K2) & WORD)
    return ((((h ^ (h >> 32)) * OLD_K) & WORD) >> 32)


def unfold(b):
    return "_" if b == 0x5F else chr(b | 0x20)  # a letter in lower case, or a digit


def colliding_names(count):
    """COUNT distinct names of 16 characters on which the old hash agrees in all
    32 bits: every name had one probe cluster to itself.

    All names share h = w0 ^ (w1 * K2). Byte j of the product depends only on
    bytes 0..j of w1, so a depth-first search picks w1 byte by byte and takes
    the byte of w0 that keeps h; about one choice in five gives a name byte.
    One target h has about 500,000 such names."""
    target = 0x91B7584A2265B1F5
    names = []
    stack = [(0, 0, 0)]  # bytes done, w1 so far, w0 so far
    while stack and len(names) < count:
        j, w1, w0 = stack.pop()
        if j == 8:
            text = (w0.to_bytes(8, "little") + w1.to_bytes(8, "little"))
            names.append("".join(unfold(b) for b in text))
            continue
        wanted = (target >> (8 * j)) & 0xFF
        allowed = FOLDED_FIRST_BYTES if j == 0 else FOLDED_NAME_BYTES
        for b1 in reversed(FOLDED_NAME_BYTES):
            x = w1 | (b1 << (8 * j))
            b0 = wanted ^ (((x * OLD_K2) >> (8 * j)) & 0xFF)
            if b0 in allowed:
                stack.append((j + 1, x, w0 | (b0 << (8 * j))))
    if len(names) < count:
        sys.exit("only %d colliding names for this hash" % len(names))
    return names


def write_names(out, names):
    """The globals declared in lines of 16, then one expression using them all."""
    w = Writer(out)
    for start in range(0, len(names), 16):
        w.write("int " + ", ".join(names[start:start + 16]) + ";\n")
    w.write("{\n  ")
    for i, name in enumerate(names):
        if i:
            w.write(" +\n  " if i % 16 == 0 else " + ")
        w.write(name)
    w.write(";\n}\n")
    w.flush()


def write_uses(out, names):
    """One expression using each name, in a main body that declares nothing."""
    w = Writer(out)
    w.write("{\n  ")
    for i, name in enumerate(names):
        if i:
            w.write(" +\n  " if i % 16 == 0 else " + ")
        w.write(name)
    w.write(";\n}\n")
    w.flush()


NAME_PARTS = ["Max", "Buf", "Len", "Table", "Entry", "Cursor", "Pos", "Col", "Row", "Flag",
              "Mask", "Shift", "Base", "Addr", "Msg", "Text", "Key", "Code", "Unit", "Scale"]


def long_name(rng, serial):
    """A name of 10 to 20 characters in mixed case with digits, unique by its serial:
    its letters end where its digits begin."""
    tail = "%d" % serial
    length = rng.randrange(10, 21)
    parts = []
    while len("_".join(parts)) + len(tail) < length:
        part = rng.choice(NAME_PARTS)
        parts.append(part.upper() if rng.random() < 0.2 else part)
    return "_".join(parts)[:max(1, length - len(tail))] + tail


def write_tables(out, size, seed):
    """Large constant and global sections, then a main body that uses every global.

    Constants have hexadecimal, binary and decimal values or expressions of
    earlier constants; globals carry initialiser lists of strings and
    literals; long comment blocks stand between the groups."""
    rng = random.Random(seed)
    w = Writer(out)
    p = Program(rng, w)
    serial = 0

    def comment_block():
        lines = rng.randrange(4, 14)
        w.write("/*\n" + "".join(" * %s.\n" % rng.choice(COMMENTS) for _ in range(lines)) + " */\n")

    def literal():
        r = rng.random()
        if r < 0.35:
            return "0x%X" % rng.randrange(0, 65536)
        if r < 0.6:
            return "0b" + "".join(rng.choice("01") for _ in range(rng.randrange(4, 17)))
        if r < 0.7:
            return "$%x" % rng.randrange(0, 4096)
        if r < 0.85 and p.constants:
            return spell(rng, rng.choice(p.constants))
        return str(rng.randrange(0, 30000))

    while w.size < size * 2 // 5:
        if rng.random() < 0.08:
            comment_block()
        name = long_name(rng, serial)
        serial += 1
        value = literal()
        if p.constants and rng.random() < 0.3:
            value = "%s %s %s" % (value, rng.choice(["+", "|", "<<", "*"]), literal())
        w.write("const %s %s;\n" % (name, value))
        p.constants.append(name)
    while w.size < size * 17 // 20:
        if rng.random() < 0.08:
            comment_block()
        parts = []
        for _ in range(rng.randrange(1, 4)):
            name = long_name(rng, serial)
            serial += 1
            r = rng.random()
            if r < 0.45:
                items = [p.string() if rng.random() < 0.6 else literal()
                         for _ in range(rng.randrange(2, 7))]
                parts.append("%s[%d] = {%s}" % (name, len(items), ", ".join(items)))
            elif r < 0.75:
                parts.append("%s = %s" % (name, literal()))
            else:
                parts.append(name)
            p.globals.append(name)
        w.write("%s %s;\n" % (rng.choice(TYPES), ", ".join(parts)))
    # One long sum uses every global: a left-recursive expression holds no stack.
    w.write("\n/* The main body uses every global once. */\n{\n  ")
    for i, name in enumerate(p.globals):
        if i:
            w.write(" +\n  " if i % 6 == 0 else " + ")
        w.write(spell(rng, name))
    w.write(";\n}\n")
    w.flush()


def write_class(folder, count, seed):
    """Small programs of a few functions, some with an unused variable, a
    misspelt name or a missing ';'."""
    import os
    rng = random.Random(seed)
    for n in range(count):
        path = os.path.join(folder, "s%05d" % n)
        os.makedirs(path, exist_ok=True)
        fault = rng.randrange(9)
        lines = ["const SIZE %d;" % rng.randrange(4, 64),
                 "int total, table[SIZE]%s;" % (", spare" if fault == 0 else ""),
                 "proto int sum:",
                 "func int sum(int n): int i, acc%s; {" % (", tmp" if fault == 1 else ""),
                 "  acc = 0; i = 0;",
                 "  while (i < n) { acc += table[i]; i += 1; };",
                 "  return acc;",
                 "}",
                 "func int fill(int step): int i; {",
                 "  i = 0;",
                 "  while (i < SIZE) { table[i] = i * step; i += 1; };",
                 "  return %s;" % ("stpe" if fault == 2 else "step"),
                 "}",
                 "{",
                 "  fill(%d);" % rng.randrange(1, 9),
                 "  total = sum(SIZE)%s" % ("" if fault == 3 else ";"),
                 '  printf("%d^n", total);',
                 "}"]
        with open(os.path.join(path, "prog.src"), "w", newline="\n") as out:
            out.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="kind", required=True)
    prog = sub.add_parser("program", help="a realistic program of about SIZE_MB megabytes")
    prog.add_argument("size_mb", type=float)
    prog.add_argument("out")
    prog.add_argument("--seed", type=int, default=1)
    tables = sub.add_parser("tables", help="mostly declarations, of about SIZE_MB megabytes")
    tables.add_argument("size_mb", type=float)
    tables.add_argument("out")
    tables.add_argument("--seed", type=int, default=1)
    for kind, what in (("names", "N distinct globals, each used in the main body"),
                       ("colliding", "the same, with names that collided in the old hash"),
                       ("uses", "N distinct names used once and never declared")):
        names = sub.add_parser(kind, help=what)
        names.add_argument("count", type=int)
        names.add_argument("out")
    klass = sub.add_parser("class", help="N small programs in OUT/sNNNNN/prog.src")
    klass.add_argument("count", type=int)
    klass.add_argument("out")
    klass.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    if args.kind == "class":
        write_class(args.out, args.count, args.seed)
        return 0
    with open(args.out, "w", newline="\n") as out:
        if args.kind == "program":
            write_program(out, int(args.size_mb * 1e6), args.seed)
        elif args.kind == "tables":
            write_tables(out, int(args.size_mb * 1e6), args.seed)
        elif args.kind == "names":
            write_names(out, ["name%d" % i for i in range(args.count)])
        elif args.kind == "colliding":
            write_names(out, colliding_names(args.count))
        else:
            write_uses(out, ["name%d" % i for i in range(args.count)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
