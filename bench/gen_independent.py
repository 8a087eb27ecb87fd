#!/usr/bin/env python3
"""A TALON-- program of about SIZE_MB megabytes, written as a course would.

    gen_independent.py SIZE_MB OUT [--seed N]

This generator is written from the language's definition alone (its grammar,
its scanner and its declaration rules), not from the checker or from the other
generator here, so that the benchmark has one shape the checker was never
tuned for. The program is what a teacher hands out and a class extends: a few
constants and tables, globals that hold the state of the exercise, a prototype
for every function, small functions with parameters, locals and comments that
count, search, sort and print, and a main body that calls each of them.

It is clean: every global, parameter, local and function is used, every
prototype has its definition, no name is declared twice, and no name is a
keyword or a library function's. The output depends only on the arguments.
"""

import argparse
import random

KEYWORDS = {
    "FUNC", "IF", "ELSE", "WHILE", "DO", "UNTIL", "INLINE", "EXIT", "RETURN", "BREAK", "CHAR",
    "INT", "PNT", "CONST", "PROTO",
}
LIBRARY = {
    "FPRINTF", "PRINTF", "SPRINTF", "STRCMP", "STRLEN", "STRUP", "STRDOWN", "STRCHR", "STRRCHR",
    "ISDIGIT", "ISALPHA", "UPCASE", "GETC", "PUTC", "FGETC", "FPUTC", "GETS", "PUTS", "FGETS",
    "FPUTS", "FSCANF", "SSCANF", "SCANF", "ATOD", "ATOX", "STRCPY", "STRCAT", "STDFNAM", "_FNAME",
    "FCREAT", "FOPEN", "FCLOSE", "FSEEK", "FREAD", "FWRITE", "REMOVE", "FCNTL", "IOCS", "SBRK",
    "RAND", "SRAND", "GETCH", "KSCAN", "ERRNUM", "FREE", "GETRAM", "SETRAM", "ABS", "SGN",
    "LOCATE", "ATOF", "FTOA", "_MATH1", "_MATH2", "MATH1", "MATH2", "ITOF", "FTOI", "MOVE",
    "MOVEZ", "ARGP", "CBREAK", "EXEC", "SETJMP", "NEARJMP", "WIDTHA", "WIDTHK", "ARGPF", "CLSCRN",
    "TCCHK", "TCSCAN", "WIDTH", "LINE", "PSET", "PRESET", "BOX", "POINT", "BASCMD",
}

VERBS = ["count", "sum", "find", "show", "check", "fill", "copy", "scale", "shift", "sort", "swap",
         "add", "take", "mark", "read", "send", "clear", "test", "keep", "pick", "grade", "rank",
         "mix", "turn", "step", "walk", "draw", "load", "save", "fold"]
NOUNS = ["score", "total", "marks", "digits", "bits", "row", "col", "grid", "table", "list",
         "queue", "stack", "word", "text", "item", "price", "stock", "coins", "day", "month",
         "year", "hour", "speed", "level", "lives", "cell", "key", "code", "sign", "flag"]
LOCALS = ["i", "j", "k", "n", "m", "acc", "tmp", "best", "low", "high", "mid", "left", "right",
          "pos", "cnt", "res", "ch", "diff", "prev", "next_", "rest", "part", "seen", "odd"]
STATE = ["score", "round", "player", "turns", "errors", "passed", "failed", "cursor", "head",
         "tail", "money", "steps", "moves", "bonus", "target", "answer", "guess", "tries",
         "column", "lines", "pages", "volume", "hits", "misses", "seed", "count", "total"]
LIB_CALLS = ['printf("%s: %d", {t}, {v})', "puts({t})", "putc({c})", "printf({t})"]
# Arithmetic mostly, and now and then the bit operators of the exercises on bits.
OPERATORS = ["+"] * 6 + ["-"] * 4 + ["*"] * 3 + ["/", "%", "&", "|", "#", "<<", ">>"]
TEXTS = ["done", "total", "result", "score", "too many", "not found", "ok", "step", "sorted",
         "round over", "try again", "well done", "value", "error in input", "end of list"]


class Names:
    """Distinct names, compared without regard to case, none a keyword or library name."""

    def __init__(self):
        self.taken = set(KEYWORDS) | set(LIBRARY)

    def take(self, name):
        if name.upper() in self.taken or len(name) > 24:
            return None
        self.taken.add(name.upper())
        return name

    def make(self, rnd, parts, number):
        while True:
            name = "_".join(rnd.choice(p) for p in parts)
            if self.take(name):
                return name
            name = f"{name}{number}"
            if self.take(name):
                return name
            number += 1


class Writer:
    def __init__(self, rnd):
        self.rnd = rnd
        self.out = []
        self.size = 0

    def line(self, depth, text):
        s = "  " * depth + text + "\n"
        self.out.append(s)
        self.size += len(s)


class Function:
    def __init__(self, name, kind, params, locals_, arrays):
        self.name = name
        self.kind = kind  # "int" or "char"
        self.params = params  # [(type, name, is_array)]
        self.locals = locals_  # [(type, name, is_array)]
        self.arrays = arrays  # names of the arrays among them
        self.globals = []  # globals this function must use


def literal(rnd, consts):
    r = rnd.random()
    if r < 0.45:
        return str(rnd.randint(0, 99))
    if r < 0.6 and consts:
        return rnd.choice(consts)
    if r < 0.7:
        return f"0x{rnd.randint(0, 255):02X}"
    if r < 0.75:
        return f"${rnd.randint(0, 255):x}"
    if r < 0.8:
        return "0b" + "".join(rnd.choice("01") for _ in range(rnd.randint(2, 6)))
    if r < 0.9:
        return "'" + rnd.choice("abcxyz0123 .") + "'"
    return str(rnd.randint(100, 9999))


class Body:
    """Statements of one function or of the main body over the names in scope."""

    def __init__(self, rnd, w, scalars, arrays, consts, functions, pending):
        self.rnd = rnd
        self.w = w
        self.scalars = scalars  # variables that may be read and assigned
        self.arrays = arrays  # arrays, indexed by a scalar or a literal
        self.consts = consts
        self.functions = functions  # functions that may be called here
        self.pending = list(pending)  # names that must still be used

    def variable(self):
        if self.pending and self.rnd.random() < 0.6:
            name = self.pending.pop()
            if name in self.arrays:
                return f"{name}[{self.index()}]"
            return name
        if self.arrays and self.rnd.random() < 0.2:
            return f"{self.rnd.choice(self.arrays)}[{self.index()}]"
        return self.rnd.choice(self.scalars)

    def index(self):
        if self.rnd.random() < 0.5:
            return self.rnd.choice(self.scalars)
        return str(self.rnd.randint(0, 7))

    def operand(self, depth):
        r = self.rnd.random()
        if r < 0.55:
            return self.variable()
        if r < 0.8:
            return literal(self.rnd, self.consts)
        if r < 0.88 and depth < 2:
            return "(" + self.expression(depth + 1) + ")"
        if r < 0.94 and self.functions and depth < 2:
            return self.call(depth + 1)
        if r < 0.97:
            return self.rnd.choice(["-", "!", "~"]) + self.variable()
        return "strlen(" + self.quoted() + ")"

    def expression(self, depth=0):
        terms = [self.operand(depth)]
        for _ in range(self.rnd.choice([0, 0, 0, 1, 1, 1, 2, 3])):
            terms.append(self.rnd.choice(OPERATORS))
            terms.append(self.operand(depth))
        return " ".join(terms)

    def condition(self):
        op = self.rnd.choice(["<", ">", "<=", ">=", "==", "!="])
        return f"{self.variable()} {op} {self.expression(1)}"

    def quoted(self):
        text = self.rnd.choice(TEXTS)
        if self.rnd.random() < 0.2:
            text += "^n"  # the caret escapes: a line end in the output
        return '"' + text + '"'

    def call(self, depth):
        f = self.rnd.choice(self.functions)
        args = [self.expression(depth) for _ in f.params]
        return f.name + ("(" + ", ".join(args) + ")" if args else "")

    def statement(self, depth, room):
        rnd, w = self.rnd, self.w
        r = rnd.random()
        if r < 0.34 or room <= 1:
            op = rnd.choice(["=", "=", "=", "+=", "-=", "*=", "|=", "&=", "<<=", ">>=", "#=", "%=", "/="])
            w.line(depth, f"{self.variable()} {op} {self.expression()};")
            return 1
        if r < 0.46:
            template = rnd.choice(LIB_CALLS)
            v = self.variable() if "{v}" in template else ""
            text = template.format(t=self.quoted(), v=v, c=literal(rnd, []))
            w.line(depth, text + ";")
            return 1
        if r < 0.56 and self.functions:
            w.line(depth, f"{self.variable()} = {self.call(1)};")
            return 1
        if r < 0.70:
            w.line(depth, f"if ({self.condition()}) {{")
            used = self.block(depth + 1, min(room - 1, rnd.randint(1, 3)))
            if rnd.random() < 0.4:
                w.line(depth, "} else {")
                used += self.block(depth + 1, rnd.randint(1, 2))
            w.line(depth, "};")
            return used + 1
        if r < 0.82:
            counter = rnd.choice(self.scalars)
            w.line(depth, f"{counter} = 0;")
            w.line(depth, f"while ({counter} < {literal(rnd, self.consts)}) {{")
            used = self.block(depth + 1, min(room - 1, rnd.randint(1, 3)))
            w.line(depth + 1, f"{counter} += 1;")
            w.line(depth, "};")
            return used + 3
        if r < 0.88:
            counter = rnd.choice(self.scalars)
            w.line(depth, "do {")
            used = self.block(depth + 1, min(room - 1, rnd.randint(1, 2)))
            w.line(depth + 1, f"{counter} -= 1;")
            w.line(depth, f"}} until ({counter} <= 0);")
            return used + 2
        if r < 0.92:
            w.line(depth, f"if ({self.condition()}) {self.variable()} = {self.expression(1)} "
                          f"else {self.variable()} = {literal(rnd, self.consts)};")
            return 1
        if r < 0.95:
            w.line(depth, f"/* {rnd.choice(TEXTS)} */")
            return 0
        w.line(depth, f"inline({literal(rnd, [])}, {literal(rnd, [])});")
        return 1

    def block(self, depth, statements):
        used = 0
        while statements > 0:
            statements -= max(1, self.statement(depth, statements))
            used += 1
        return used


def program(function_count, seed):
    rnd = random.Random(seed)
    names = Names()
    w = Writer(rnd)
    global_count = max(3, function_count // 3)
    const_count = max(2, min(200, function_count // 20))

    w.line(0, "/* Exercises of the week: scores, tables and text. */")
    consts = []
    for k in range(const_count):
        name = names.make(rnd, [["MAX", "MIN", "SIZE", "LIMIT", "STEP", "BASE"],
                                 ["SCORE", "ROWS", "COLS", "LEN", "DAYS", "COINS"]], k)
        consts.append(name)
        value = str(rnd.randint(2, 64)) if k == 0 or rnd.random() < 0.6 else f"{consts[0]} * 2"
        w.line(0, f"const {name} {value};")
    w.line(0, "")

    w.line(0, "/* The state of the game. */")
    globals_, global_arrays = [], []
    written = 0
    while written < global_count:
        kind = rnd.choice(["int", "int", "char", "pnt"])
        items = []
        for _ in range(min(global_count - written, rnd.randint(1, 4))):
            name = names.make(rnd, [STATE], written)
            written += 1
            globals_.append(name)
            r = rnd.random()
            if r < 0.15:
                global_arrays.append(name)
                bound = rnd.choice(consts)
                if rnd.random() < 0.5:
                    values = ", ".join(str(rnd.randint(0, 9)) for _ in range(rnd.randint(2, 5)))
                    items.append(f"{name}[{bound}] = {{{values}}}")
                else:
                    items.append(f"{name}[{bound}]")
            elif r < 0.35:
                items.append(f"{name} = {literal(rnd, consts)}")
            else:
                items.append(name)
        w.line(0, f"{kind} {', '.join(items)};")
    w.line(0, "")

    functions = []
    for k in range(function_count):
        name = names.make(rnd, [VERBS, NOUNS], k)
        taken = set()

        def declarator(kind):
            while True:
                n = rnd.choice(LOCALS)
                if n not in taken:
                    taken.add(n)
                    return (kind, n, rnd.random() < 0.1)

        params = [declarator(rnd.choice(["int", "int", "char", "pnt"]))
                  for _ in range(rnd.choice([0, 1, 1, 2, 2, 3]))]
        locals_ = [declarator(rnd.choice(["int", "int", "char"]))
                   for _ in range(rnd.randint(1, 4))]
        # A local name must differ from the globals' and functions' names too.
        arrays = [n for _, n, a in params + locals_ if a]
        functions.append(Function(name, rnd.choice(["int", "int", "char"]), params, locals_, arrays))
    for k, g in enumerate(globals_):
        functions[k % function_count].globals.append(g)

    w.line(0, "/* Every function is announced first, so that any of them may call any other. */")
    for f in functions:
        w.line(0, f"proto {f.kind} {f.name}:")
    w.line(0, "")

    for k, f in enumerate(functions):
        w.line(0, f"/* {f.name}: {rnd.choice(TEXTS)} */")
        head = f"func {f.kind} {f.name}"
        if f.params:
            groups, current = [], None
            for kind, n, is_array in f.params:
                decl = f"{n}[{rnd.choice(consts)}]" if is_array else n
                if current and current[0] == kind:
                    current[1].append(decl)
                else:
                    current = (kind, [decl])
                    groups.append(current)
            head += "(" + "; ".join(f"{kind} {', '.join(ds)}" for kind, ds in groups) + ")"
        w.line(0, head + ":")
        for kind, n, is_array in f.locals:
            decl = f"{n}[{rnd.choice(consts)}]" if is_array else n
            w.line(1, f"{kind} {decl};")
        scalars = [n for _, n, a in f.params + f.locals if not a]
        if not scalars:
            scalars = [n for _, n, _ in f.locals]
        own = [n for _, n, _ in f.params + f.locals]
        callees = [functions[j] for j in rnd.sample(range(k), min(k, rnd.randint(0, 3)))]
        body = Body(rnd, w, scalars, f.arrays + [g for g in f.globals if g in global_arrays],
                    consts, callees, own + f.globals)
        w.line(0, "{")
        body.block(1, rnd.randint(3, 9))
        while body.pending:  # each name this function owns is used at least once
            name = body.pending.pop()
            target = f"{name}[0]" if name in body.arrays else name
            w.line(1, f"{target} += {literal(rnd, consts)};")
        w.line(1, f"return {body.expression()};")
        w.line(0, "}")
        w.line(0, "")

    w.line(0, "/* The main body runs each exercise once. */")
    w.line(0, "{")
    scalars = [g for g in globals_ if g not in global_arrays]
    main = Body(rnd, w, scalars, [g for g in global_arrays], consts, [], [])
    for f in functions:
        main.functions = [f]
        w.line(1, f"{rnd.choice(scalars)} = {main.call(1)};")
    w.line(1, 'puts("bye");')
    w.line(0, "}")
    return "".join(w.out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("size_mb", type=float)
    parser.add_argument("out")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    size = int(args.size_mb * 1_000_000)
    # As many functions as make the size: a first guess, then one correction.
    count = max(4, size // 600)
    text = program(count, args.seed)
    count = max(4, round(count * size / len(text)))
    text = program(count, args.seed)
    with open(args.out, "w", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
