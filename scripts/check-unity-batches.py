#!/usr/bin/env python3
"""Fails when a source that the build compiles in a unity batch holds a
`using namespace` outside a function or a class. In a batch the directive
reaches every source after it, where it can make a name ambiguous or pick
another overload: a source must mean in its batch what it means alone.

    scripts/check-unity-batches.py <build-dir>

The sources of each batch are the ones the build's unity files include
(<build-dir>/.../Unity/unity_*.cxx); a source kept out of the batches
(SKIP_UNITY_BUILD_INCLUSION) is not judged.
"""
import importlib.util
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("local_names", os.path.join(HERE, "check-local-names.py"))
local_names = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(local_names)

UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
DIRECTIVE = re.compile(r"using\s+namespace\b")


def batched_sources(build):
    """Every source that a unity file of the build includes."""
    sources = set()
    for folder, _, files in os.walk(build):
        if os.path.basename(folder) != "Unity":
            continue
        for name in files:
            if re.fullmatch(r"unity_\d+_cxx\.cxx", name):
                with open(os.path.join(folder, name), encoding="utf-8") as unity:
                    sources.update(os.path.normpath(path) for path in UNITY_INCLUDE.findall(unity.read()))
    return sorted(sources)


def namespace_scope_directives(path):
    """The lines of the file's `using namespace` directives that stand in a
    namespace (or at file scope), not in a function or a class."""
    with open(path, encoding="utf-8", errors="replace") as source:
        text = local_names.code_of(source.read())
    lines = []
    # Each open brace: True for a namespace or a linkage block.
    scopes = []
    statement = ""
    line = 1
    for char in text:
        if char == "\n":
            line += 1
        if char == "{":
            head = " ".join(statement.split())
            scopes.append(bool(re.fullmatch(r'(inline )?namespace( [\w:]+)?|extern ""', head)))
            statement = ""
        elif char == "}":
            if scopes:
                scopes.pop()
            statement = ""
        elif char == ";":
            if DIRECTIVE.match(statement.strip()) and all(scopes):
                lines.append(directive_line)
            statement = ""
        else:
            if not statement.strip() and not char.isspace():
                directive_line = line
            statement += char
    return lines


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.realpath(sys.argv[1])
    sources = batched_sources(build)
    if not os.path.isfile(os.path.join(build, "CMakeCache.txt")):
        print(f"{build}: not a build folder; configure the build first", file=sys.stderr)
        return 2
    failures = 0
    for path in sources:
        if not os.path.isfile(path):
            continue
        for line in namespace_scope_directives(path):
            print(f"{path}:{line}: `using namespace` outside a function joins every later source of its unity "
                  f"batch: name what the file uses (`using a::Name;`) or move it into the functions",
                  file=sys.stderr)
            failures += 1
    if failures:
        print(f"{failures} `using namespace` directive(s) that a unity batch shares", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
