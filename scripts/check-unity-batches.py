#!/usr/bin/env python3
"""Fails when a source that the build compiles in a unity batch means, or
builds, otherwise than it does alone:
- it holds a `using namespace` outside a function or a class: in a batch
  the directive reaches every source after it, where it can make a name
  ambiguous or pick another overload;
- it leans on a name that a source before it in its batch brought in with a
  `using a::Name;` outside a function or a class: it builds in the batch and
  not alone. A source that writes such a name without bringing it in itself
  is compiled alone (syntax only, with its batch's flags) to tell.

    scripts/check-unity-batches.py <build-dir>

The sources of each batch are the ones the build's unity files include
(<build-dir>/.../Unity/unity_*.cxx); a source kept out of the batches
(SKIP_UNITY_BUILD_INCLUSION) is not judged.
"""
import functools
import importlib.util
import json
import os
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("local_names", os.path.join(HERE, "check-local-names.py"))
local_names = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(local_names)

UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
DIRECTIVE = re.compile(r"using\s+namespace\b")


def batches(build):
    """Each unity file of the build and the sources it includes, in order."""
    found = {}
    for folder, _, files in os.walk(build):
        if os.path.basename(folder) != "Unity":
            continue
        for name in files:
            if re.fullmatch(r"unity_\d+_cxx\.cxx", name):
                unity = os.path.join(folder, name)
                with open(unity, encoding="utf-8") as text:
                    found[os.path.normpath(unity)] = [os.path.normpath(path) for path in UNITY_INCLUDE.findall(text.read())]
    return found


def batched_sources(build):
    """Every source that a unity file of the build includes."""
    return sorted({source for sources in batches(build).values() for source in sources})


# What ends a statement or opens or closes a scope.
STATEMENT_END = re.compile(r"[{};]")


def namespace_scope_directives(path):
    """The lines of the file's `using namespace` directives that stand in a
    namespace (or at file scope), not in a function or a class."""
    return [line for line, statement in namespace_scope_usings(path) if DIRECTIVE.match(statement)]


def brought_in_names(path):
    """The names that the file's `using a::Name;` declarations outside a
    function or a class bring in."""
    names = set()
    for _, statement in namespace_scope_usings(path):
        declaration = local_names.USING_DECLARATION.match(" ".join(statement.split()))
        if declaration:
            names.add(declaration.group(2))
    return names


@functools.lru_cache(maxsize=None)
def code_of(path):
    """The file's code, comments and strings blanked: read once in a run."""
    with open(path, encoding="utf-8", errors="replace") as source:
        return local_names.code_of(source.read())


@functools.lru_cache(maxsize=None)
def namespace_scope_usings(path):
    """Each `using` statement of the file that stands in a namespace (or at
    file scope), not in a function or a class: its line and its text."""
    text = code_of(path)
    lines = []
    # Each open brace: True for a namespace or a linkage block.
    scopes = []
    start = 0
    for match in STATEMENT_END.finditer(text):
        statement = text[start:match.start()]
        char = match.group()
        if char == "{":
            head = " ".join(statement.split())
            scopes.append(bool(re.fullmatch(r'(inline )?namespace( [\w:]+)?|extern ""', head)))
        elif char == "}":
            if scopes:
                scopes.pop()
        elif statement.strip().startswith("using") and all(scopes):
            first = start + len(statement) - len(statement.lstrip())
            lines.append((text.count("\n", 0, first) + 1, statement.strip()))
        start = match.end()
    return lines


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.realpath(argv[0])
    # A run reads each file once: the next run (of a planted table, in this
    # process) reads them again.
    code_of.cache_clear()
    namespace_scope_usings.cache_clear()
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
    leaning = sources_leaning_on_their_batch(build)
    for path, names, error in leaning:
        print(f"{path}: builds in its unity batch but not alone: it writes {', '.join(sorted(names))}, which a "
              f"source before it brings in; bring in what the file uses itself\n    {error}", file=sys.stderr)
    failures += len(leaning)
    if failures:
        print(f"{failures} source(s) that mean or build otherwise in their unity batch", file=sys.stderr)
        return 1
    return 0


def sources_leaning_on_their_batch(build):
    """Each source that writes a name an earlier source of its batch brought
    in, does not bring it in itself, and does not compile alone: its path, the
    names and the compiler's first error."""
    commands = {}
    database = os.path.join(build, "compile_commands.json")
    if os.path.isfile(database):
        with open(database, encoding="utf-8") as text:
            for entry in json.load(text):
                commands[os.path.normpath(entry["file"])] = entry
    found = []
    for unity, sources in batches(build).items():
        before = set()
        for path in sources:
            if not os.path.isfile(path):
                continue
            own = brought_in_names(path)
            code = code_of(path)
            written = {name for name in before - own if re.search(r"(?<![\w:.>])" + name + r"\b", code)}
            if written and unity in commands:
                error = compile_error(commands[unity], unity, path)
                if error:
                    found.append((path, written, error))
            before |= own
    return found


def compile_error(entry, unity, path):
    """The first error of compiling `path` alone with the flags of its batch,
    syntax only; None when it compiles."""
    arguments = shlex.split(entry["command"])
    command = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-MT", "-MF"):
            skip = True
            continue
        if argument in ("-c", "-MD") or os.path.normpath(argument) == unity:
            continue
        command.append(argument)
    command += ["-fsyntax-only", path]
    result = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
    if result.returncode == 0:
        return None
    errors = [line for line in result.stderr.splitlines() if "error:" in line]
    return errors[0] if errors else result.stderr.strip().splitlines()[-1]


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
