#!/usr/bin/env python3
"""Fails when a road out of a program could take the toolkit down under a
page's proof that still runs. A proof abandoned inside one call of the
toolkit runs on, and exit() destroys the toolkit's globals (a font engine,
the shaper's tables) from under it. So every program of the client's code
that makes a Qt application, and every call of the C library's exit()
(`exit`, `::exit`, `std::exit`), goes through PageProof::EndWorkersOrLeave
first: in the same file, directly or through RunApplicationBenchmarks. Only
code counts: a comment or a string that names the gate is no gate. The one
program let off is the start-up benchmark's bare Qt window, which links none
of the client's libraries.

    scripts/check-program-ends.py [source-dir]
"""

import os
import pathlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clangsource  # noqa: E402

ROOTS = ("library", "product", "tests", "benchmarks", "fuzz")
GATE = re.compile(r"\b(EndWorkersOrLeave|RunApplicationBenchmarks)\b")
MAKING = re.compile(r"\b(?:new|make_unique\s*<|make_shared\s*<)\s*Q(?:Gui)?Application\s*>?\s*[({]"
                    r"|(?<![\w:])Q(?:Gui)?Application\s+\w+\s*[({]")
EXIT = re.compile(r"\bexit\s*\(")
# What may stand before `exit(` for the call to be the C library's: nothing
# (an operator, a bracket, a line's start), `::` or `std::`.
QUALIFIED = re.compile(r"(?:(\w+)\s*::\s*|::\s*|(\.|->)\s*)$")
BARE = "benchmarks/barewindow.cpp"
CANDIDATE = re.compile(r"Application|exit")


def exits(code):
    """The positions of the calls of the C library's exit()."""
    found = []
    for match in EXIT.finditer(code):
        before = QUALIFIED.search(code[max(0, match.start() - 64):match.start()])
        if before and (before.group(2) or (before.group(1) and before.group(1) != "std")):
            continue
        found.append(match.start())
    return found


def main(argv):
    root = pathlib.Path(argv[0] if argv else pathlib.Path(__file__).parent.parent)
    failures = []
    for path in clangsource.sources(root, ROOTS, (".cpp", ".h")):
        text = path.read_text(encoding="utf-8", errors="replace")
        if not CANDIDATE.search(text):
            continue
        code = clangsource.code_of(text)
        if GATE.search(code):
            continue
        relative = path.relative_to(root).as_posix()
        if MAKING.search(code) and relative != BARE:
            failures.append(f"{relative}: makes the Qt application but ends without PageProof::EndWorkersOrLeave")
        for at in exits(code):
            failures.append(f"{relative}:{clangsource.line_of(code, at)}: exits without "
                            "PageProof::EndWorkersOrLeave first")
    return clangsource.verdict(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
