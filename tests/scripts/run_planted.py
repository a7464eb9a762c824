#!/usr/bin/env python3
"""Judges planted trees with one of the Python checks, all in one process:
the check is loaded once and its main() runs on each tree in turn, as its
ctest runs it on the real tree, its messages dropped. Prints one verdict a
line, in the order of the trees: `pass` when the check passes, `fail` when
it fails, exits with an error or raises.

    tests/scripts/run_planted.py [--each] <scripts/check-….py> <argument>...

Each argument is what the check is given on the command line (a source
folder, or a build folder). With --each, every tree is judged by a process
of its own instead: a table judged both ways gives the same verdicts, or
the check keeps something from one tree to the next.
"""
import contextlib
import importlib.util
import io
import os
import subprocess
import sys


def load(path):
    """The check as a module of its own, not run as a script."""
    name = "planted_" + os.path.splitext(os.path.basename(path))[0].replace("-", "_")
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def judged_within(module, argument):
    messages = io.StringIO()
    try:
        with contextlib.redirect_stdout(messages), contextlib.redirect_stderr(messages):
            status = module.main([argument])
    except SystemExit as exit:
        status = exit.code
    except Exception:  # A check that raises on a tree fails it, as its process would.
        status = 1
    return "pass" if status in (0, None) else "fail"


def judged_apart(path, argument):
    status = subprocess.run([sys.executable, path, argument], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL).returncode
    return "pass" if status == 0 else "fail"


def main(argv):
    each = bool(argv) and argv[0] == "--each"
    if each:
        argv = argv[1:]
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    path, arguments = os.path.abspath(argv[0]), argv[1:]
    if each:
        verdicts = [judged_apart(path, argument) for argument in arguments]
    else:
        # The check's own folder holds no bytecode of a run.
        sys.dont_write_bytecode = True
        module = load(path)
        verdicts = [judged_within(module, argument) for argument in arguments]
    print("\n".join(verdicts))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
