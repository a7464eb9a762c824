#!/usr/bin/env python3
"""Fails on a loop that sends to the server outside one action.

Every action that sends several requests waits at most one deadline: its
exchanges run under one ActionDeadline (or the ChangeBatch that holds one).
A loop over chosen rows, results, windows or fields whose body sends, directly
or through a function of the tree that sends, must therefore run where an
ActionDeadline or a ChangeBatch was made before it in the same function, or
where the function was handed one. Actions nest: one made inside another
joins its deadline, so a function that loops makes its own even when its
callers made one too. A connection made in a loop is no send.

The functions that send are found from the code's own sites: every function
whose body sends directly (sendRequest, sendOwnChange, SendChange, Send,
ServerCall, MessageNow::Read, a batch's send), then, until nothing changes,
every function that calls one of them by a name of two words or more (a call
by a name that several functions share counts when one of them sends).

    scripts/check-action-deadlines.py [source-dir]
"""

import pathlib
import re
import sys

ROOTS = ("library/gui", "product/client")
DIRECT_SEND = re.compile(
    r"\b(sendRequest|sendOwnChange|SendChange|Send|ServerCall|MessageNow::Read|deliverRequest)\s*[(<]"
    r"|\bServerCall\s+\w+\s*[({]|\bbatch\.send\s*\(")
LOOP = re.compile(r"\b(for|while)\s*\(|\bForEachWindow\s*<")
# An action made here, or one handed in by the caller.
ACTION = re.compile(r"\b(ActionDeadline|ChangeBatch)\s+\w+\s*[({;]|\b(ActionDeadline|ChangeBatch)\s*&\s*\w+\s*[,)]")
# A connection made in a loop sends nothing then: its slot runs later, as
# an action of its own.
CONNECTION = re.compile(r"\bconnect\s*\(")
DEFINITION = re.compile(r"(?:(\w+)::)?(~?\w+)\s*\([^;{}]*\)[^;{}]*$", re.S)
CALL = re.compile(r"(?:\.|->|::|\b)(\w+)\s*\(")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
# A name of two words or more (openMessage, SelectMessageUsers): a word alone
# (open, list, add) is shared with the toolkit's and the library's methods.
DISTINCT = re.compile(r"[a-z0-9][A-Z]")
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def strip(text):
    """The code without comments and string literals, lines kept."""
    text = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    return STRING.sub('""', text)


def matching_brace(text, open_at):
    depth = 0
    for index in range(open_at, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return index
    return len(text) - 1


def functions(path, text):
    """(name, body start, body end) of each function defined at the top of
    a namespace: its opening brace is alone at the start of a line."""
    found = []
    for match in re.finditer(r"^\{\s*$", text, re.M):
        header_start = text.rfind(";", 0, match.start())
        header_start = max(header_start, text.rfind("}", 0, match.start()))
        header = text[header_start + 1:match.start()]
        header = re.sub(r"^\s*(#.*)?$", "", header, flags=re.M)
        # A constructor's initialisers come after the parameters.
        header = header.split(")\n    :")[0] + ")" if ")\n    :" in header else header
        definition = DEFINITION.search(header.strip())
        if not definition:
            continue
        end = matching_brace(text, match.start())
        found.append((definition.group(2), header_start + 1, match.start(), end, path))
    return found


def loop_body(text, at):
    """The text of the loop that starts at `at`, its head and body."""
    paren = text.find("(", at)
    if text.startswith("ForEachWindow", at):
        paren = text.find("(", text.find(">", at))
    depth = 0
    index = paren
    for index in range(paren, len(text)):
        if text[index] == "(":
            depth += 1
        elif text[index] == ")":
            depth -= 1
            if depth == 0:
                break
    if text.startswith("ForEachWindow", at):
        return text[at:index + 1]
    rest = index + 1
    while rest < len(text) and text[rest].isspace():
        rest += 1
    if rest < len(text) and text[rest] == "{":
        return text[at:matching_brace(text, rest) + 1]
    return text[at:text.find(";", rest) + 1]


def without_connections(body):
    """The loop's text without the connections it makes."""
    kept = []
    at = 0
    for match in CONNECTION.finditer(body):
        if match.start() < at:
            continue
        kept.append(body[at:match.start()])
        depth = 0
        index = match.end() - 1
        for index in range(match.end() - 1, len(body)):
            if body[index] == "(":
                depth += 1
            elif body[index] == ")":
                depth -= 1
                if depth == 0:
                    break
        at = index + 1
    kept.append(body[at:])
    return "".join(kept)


def main(root):
    sources = {}
    for base in ROOTS:
        for path in sorted((root / base).rglob("*.cpp")) + sorted((root / base).rglob("*.h")):
            sources[path] = strip(path.read_text(encoding="utf-8", errors="replace"))
    defined = []
    for path, text in sources.items():
        defined.extend(functions(path, text))
    names = {}
    for name, _, start, end, path in defined:
        names.setdefault(name, []).append((path, start, end))

    def body(entry):
        path, start, end = entry
        return sources[path][start:end + 1]

    sending = {name for name, entries in names.items() if any(DIRECT_SEND.search(body(e)) for e in entries)}
    # A call by a name that several functions share may reach any of them:
    # it sends when one of them does.
    changed = True
    while changed:
        changed = False
        for name, entries in names.items():
            if name in sending:
                continue
            for entry in entries:
                calls = {c for c in CALL.findall(body(entry)) if DISTINCT.search(c)}
                if calls & sending:
                    sending.add(name)
                    changed = True
                    break
    followed = {name for name in sending if DISTINCT.search(name)}

    failures = []
    for name, header, start, end, path in defined:
        text = sources[path]
        function = text[start:end + 1]
        for loop in LOOP.finditer(function):
            body_text = without_connections(loop_body(function, loop.start()))
            sends = DIRECT_SEND.search(body_text) or (set(CALL.findall(body_text)) & followed)
            if not sends or ACTION.search(text[header:start + loop.start()]):
                continue
            line = text.count("\n", 0, start + loop.start()) + 1
            failures.append(f"{path.relative_to(root)}:{line}: {name} sends in a loop outside an action")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print("a loop that sends runs under one ActionDeadline or ChangeBatch, made before it", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)))
