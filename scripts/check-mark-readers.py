#!/usr/bin/env python3
"""Fails when code reads a display mark's join by its name, or reads the
kind of join a mark leaves outside the one file that gives it back.

A reading window marks what it changes only to show a body (a block parted,
a table cut after a row or in a cell, a body shown in several frames) with a
name on the first character of a run (library/gui/proof/displaymarks.h),
and whatever leaves the window gives each change back. Each road that leaves
(a copy of the page, a snapshot of a selection, a selection's plain text)
once read the marks of its own, and decided apart what a table, a cell or
frames that go on are: a table that one road joined the next left as two.
So each kind of join has one piece of code that gives its stored form back,
which every road calls, handing in its own blocks, tables and frames:

  - the kinds (displaymarks::JoinMark) are read in the file of the table
    below alone (the enumerator named), and named besides only where
    MarkOfRun turns a mark's name into its kind;
  - the names of those marks (JoinName...) stand in displaymarks.cpp alone,
    on the line that defines each, its row of MarkOfRun's table and its
    writer's line (Named(..., name, name)): any other line that names one
    reads a mark by its name.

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

MARKS = "library/gui/proof/displaymarks.cpp"

# (kind, the name of its marks in displaymarks.cpp, the one file that reads
# the kind)
KINDS = [
    ("Joins", "JoinName", "library/gui/proof/markjoins.h"),
    ("Line", "LineName", "library/gui/proof/markjoins.h"),
    ("BeforeNext", "BeforeNextName", "library/gui/proof/markjoins.h"),
    ("Table", "TableName", "library/gui/proof/markjoins.h"),
    ("Cell", "CellName", "library/gui/proof/markjoins.h"),
    ("Frames", "FramesName", "library/gui/proof/markjoins.h"),
    ("NoWords", "NoWordsName", "library/gui/proof/markjoins.h"),
]

KIND = re.compile(r"\bJoinMark\s*::\s*(" + "|".join(kind for kind, _, _ in KINDS) + r")\b")
NAME = re.compile(r"\b(" + "|".join(name for _, name, _ in KINDS) + r")\b")


def name_allowed(code, match, kind):
    """Whether the name at `match` of displaymarks.cpp stands where a name
    may: its definition, its row of MarkOfRun's table, its writer."""
    name = match.group(1)
    before = code[max(0, match.start() - 200):match.start()]
    after = code[match.end():match.end() + 200]
    if re.search(r"\bconst\s+QString\s+$", before) and re.match(r"\s*=", after):
        return True
    if re.search(r"\{\s*$", before) and re.match(r"\s*,\s*JoinMark\s*::\s*" + kind + r"\s*\}", after):
        return True
    # The writer: Named(<text>, name, name), either of the two.
    if re.search(r"\bNamed\([^;{}]*,\s*$", before) and re.match(r"\s*,\s*" + name + r"\s*\)", after):
        return True
    return bool(re.search(r"\bNamed\([^;{}]*,\s*" + name + r"\s*,\s*$", before)) and bool(re.match(r"\s*\)", after))


def sources(root):
    for top in ("library", "product"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root), path


def main(argv):
    root = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..")
    readers = {kind: reader for kind, _, reader in KINDS}
    kinds_of = {name: kind for kind, name, _ in KINDS}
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
            kind = match.group(1)
            if relative == readers[kind]:
                continue
            if relative == MARKS and re.search(r"\{\s*\w+Name\s*,\s*$", code[max(0, match.start() - 100):match.start()]):
                continue
            report(match.start(), f"reads the kind of a join mark ({kind}): ask {readers[kind]}, which gives it back"
                   " on every road that leaves a page")
            failures += 1
        for match in NAME.finditer(code):
            if relative == MARKS and name_allowed(code, match, kinds_of[match.group(1)]):
                continue
            report(match.start(), f"reads a join mark by its name ({match.group(1)}): read its kind"
                   " (displaymarks::MarkOfRun) through the join core")
            failures += 1
    if failures:
        print(f"{failures} read(s) of a join mark outside its one reader", file=sys.stderr)
        return 1
    print(f"every kind of join mark ({len(KINDS)}) is read by its one reader")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
