#!/usr/bin/env python3
"""Fails when the includes of the project's sources go round in a loop. A
header and its source are one unit (a/b.h and a/b.cpp): a unit needs the
units whose headers its files include. A window includes its parts and a
part never its window; a lower piece of code never needs a higher one,
however far round.

    scripts/check-include-loops.py [source-dir]

Each loop is named once, with one include that closes it.
"""
import os
import re
import sys

ROOTS = ("library", "product", "tests", "benchmarks", "fuzz")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)\.(?:h|hpp)"', re.M)
SOURCE = (".h", ".hpp", ".cpp", ".cc")


def unit_graph(root):
    """Each unit, with the units it needs and, for each, the first include
    that makes it need it."""
    needs = {}
    for top in ROOTS:
        for folder, _, files in sorted(os.walk(os.path.join(root, top))):
            for name in sorted(files):
                if not name.endswith(SOURCE):
                    continue
                path = os.path.join(folder, name)
                unit = os.path.relpath(os.path.splitext(path)[0], root)
                edges = needs.setdefault(unit, {})
                with open(path, encoding="utf-8", errors="replace") as source:
                    text = source.read()
                for match in INCLUDE.finditer(text):
                    other = os.path.normpath(match.group(1))
                    if other != unit and other.split("/")[0] in ROOTS:
                        line = text.count("\n", 0, match.start()) + 1
                        edges.setdefault(other, f"{os.path.relpath(path, root)}:{line}")
    return needs


def loops(needs):
    """The strongly connected groups of more than one unit (Tarjan)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    groups = []
    counter = [0]

    def visit(start):
        # Iterative, so that a long chain of includes needs no deep recursion.
        work = [(start, iter(sorted(needs.get(start, {}))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, pending = work[-1]
            advanced = False
            for other in pending:
                if other not in needs:
                    continue
                if other not in index:
                    index[other] = low[other] = counter[0]
                    counter[0] += 1
                    stack.append(other)
                    on_stack.add(other)
                    work.append((other, iter(sorted(needs.get(other, {})))))
                    advanced = True
                    break
                if other in on_stack:
                    low[unit] = min(low[unit], index[other])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[unit])
            if low[unit] == index[unit]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == unit:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))

    for unit in sorted(needs):
        if unit not in index:
            visit(unit)
    return groups


def main(argv):
    root = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    needs = unit_graph(os.path.realpath(root))
    groups = loops(needs)
    for group in groups:
        members = set(group)
        closing = [needs[unit][other] for unit in group for other in sorted(needs[unit]) if other in members]
        print(f"include loop between {', '.join(group)} (for one: {closing[-1]})", file=sys.stderr)
    if groups:
        print(f"{len(groups)} include loop(s): a part includes its window, or a lower unit a higher one",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
