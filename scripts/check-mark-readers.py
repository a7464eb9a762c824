#!/usr/bin/env python3
"""Fails when code reads a display mark's join, or the list a list item's
mark tells of, by its name, or reads the kind of join or of list a mark
tells outside the one file that gives it back.

A reading window marks what it changes only to show a body (a block parted,
a table cut after a row or in a cell, a body shown in several frames, a
list cut and numbered) with a name on the first character of a run
(library/gui/proof/displaymarks.h), and whatever leaves the window gives
each change back. Each road that leaves (a copy of the page, a snapshot of
a selection, a selection's plain text) once read the marks of its own, and
decided apart what a table, a cell, frames or a list that go on are: a
table that one road joined the next left as two. So each kind has one
piece of code that gives its stored form back, which every road calls,
handing in its own blocks, tables, frames and lists:

  - the kinds (displaymarks::JoinMark, displaymarks::ItemMark) are read in
    the file of the table below alone (the enumerator named), and named
    besides only where MarkOfRun turns a mark's name into its kind;
  - the names of those marks (JoinName..., ItemGoesOnName...) stand in
    displaymarks.cpp alone, on the line that defines each, its row of
    MarkOfRun's table and in its writers (the functions of the table
    below): any other line that names one reads a mark by its name.

    scripts/check-mark-readers.py [source-dir]
"""
import importlib.util
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("local_names", os.path.join(HERE, "check-local-names.py"))
local_names = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(local_names)
_spec = importlib.util.spec_from_file_location("clangsource", os.path.join(HERE, "clangsource.py"))
clangsource = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(clangsource)

MARKS = "library/gui/proof/displaymarks.cpp"

# (the enumeration, its kind, the name of its marks in displaymarks.cpp,
# the one file that reads the kind, the functions that write the name)
JOINS = "library/gui/proof/markjoins.h"
KINDS = [
    ("JoinMark", "Joins", "JoinName", JOINS, ("Join",)),
    ("JoinMark", "Line", "LineName", JOINS, ("LineAfter",)),
    ("JoinMark", "BeforeNext", "BeforeNextName", JOINS, ("BeforeNext",)),
    ("JoinMark", "Table", "TableName", JOINS, ("TableGoesOn",)),
    ("JoinMark", "Cell", "CellName", JOINS, ("CellGoesOn",)),
    ("JoinMark", "Frames", "FramesName", JOINS, ("FramesGoOn",)),
    ("JoinMark", "NoWords", "NoWordsName", JOINS, ("NoWords",)),
    ("ItemMark", "Numbered", "ItemNumberedName", JOINS, ("ItemNumber",)),
    ("ItemMark", "GoesOn", "ItemGoesOnName", JOINS, ("ItemNumber", "ListGoesOn", "ListGoesOnBeforeTable")),
]

KIND = re.compile(r"\b(" + "|".join(sorted({enum for enum, _, _, _, _ in KINDS})) + r")\s*::\s*("
                  + "|".join(kind for _, kind, _, _, _ in KINDS) + r")\b")
NAME = re.compile(r"\b(" + "|".join(name for _, _, name, _, _ in KINDS) + r")\b")


def function_bodies(code, names):
    """The spans of the bodies of the functions named `names` that `code`
    defines."""
    return [(match.end(), clangsource.matching(code, match.end() - 1))
            for match in re.finditer(r"\bQString\s+(" + "|".join(names) + r")\s*\([^;{}]*\)\s*\{", code)]


def name_allowed(code, match, row):
    """Whether the name at `match` of displaymarks.cpp stands where a name
    may: its definition, its row of MarkOfRun's table, its writers."""
    enum, kind, _, _, writers = row
    before = code[max(0, match.start() - 200):match.start()]
    after = code[match.end():match.end() + 200]
    if re.search(r"\bconst\s+QString\s+$", before) and re.match(r"\s*=", after):
        return True
    if re.search(r"\{\s*$", before) and re.match(r"\s*,\s*" + enum + r"\s*::\s*" + kind + r"\s*\}", after):
        return True
    return any(start <= match.start() < end for start, end in function_bodies(code, writers))


def sources(root):
    for top in ("library", "product"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root), path


def main(argv):
    root = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..")
    readers = {(enum, kind): reader for enum, kind, _, reader, _ in KINDS}
    rows = {row[2]: row for row in KINDS}
    failures = 0
    for relative, path in sources(root):
        with open(path, encoding="utf-8") as source_file:
            source = source_file.read()
        code = local_names.code_of(source)
        lines = source.splitlines()

        def report(at, advice):
            number = code.count("\n", 0, at) + 1
            print(f"{relative}:{number}: {lines[number - 1].strip()}", file=sys.stderr)
            print(f"  {advice}", file=sys.stderr)

        for match in KIND.finditer(code):
            kind = match.group(2)
            reader = readers.get((match.group(1), kind))
            if reader is None or relative == reader:
                continue
            if relative == MARKS and re.search(r"\{\s*\w+Name\s*,\s*$", code[max(0, match.start() - 100):match.start()]):
                continue
            report(match.start(), f"reads the kind of a display mark ({match.group(1)}::{kind}): ask {reader}, which"
                   " gives it back on every road that leaves a page")
            failures += 1
        for match in NAME.finditer(code):
            if relative == MARKS and name_allowed(code, match, rows[match.group(1)]):
                continue
            report(match.start(), f"reads a display mark by its name ({match.group(1)}): read its kind"
                   " (displaymarks::MarkOfRun) through the join core")
            failures += 1
    if failures:
        print(f"{failures} read(s) of a display mark outside its one reader", file=sys.stderr)
        return 1
    print(f"every kind of join and list mark ({len(KINDS)}) is read by its one reader")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
