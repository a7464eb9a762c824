#!/usr/bin/env python3
"""Fails on an action that sends to the server more than once outside one
deadline.

Every action that sends several requests waits at most one deadline: its
exchanges run under one ActionDeadline (or the ChangeBatch that holds one).
A function that sends more than once, one request after another (a read and
then the write it judges, a message's read and then its chain's) or in a
loop over chosen rows, results, windows or fields, must therefore make an
ActionDeadline or a ChangeBatch before its first send (before the loop), or be
handed one; a sequence that must end together under the dispatcher's one
SharedDeadline (the log-off) is under one deadline too. Actions nest: one made inside another joins its deadline, so
a function that sends twice makes its own even when its callers made one
too. A connection made in it is no send, nor are two sends that a return,
a break, an else or the user's answer to a dialog parts: a send in the
return's own expression still follows the one before it, and a case falls
into the next unless a break or a return ends it. A lambda held in a
variable sends where it is called. The functions whose sends the user's
answer parts into actions of their own are named one by one with why.

The functions that send are found from the code's own sites: every function
whose body sends directly (sendRequest, sendOwnChange, SendChange, Send,
ServerCall, MessageNow::Read, deliverRequest, a batch's send), then, until
nothing changes, every function that calls one of them: by a name of two
words or more (a call by a name that several functions share counts when one
of them sends), and a method of one word (`fetch.users(...)`,
`m_hold->check()`) by its class, where the class of what it is called on is
declared beside the call or among its class's members (an `auto` variable
is of the class it is made of, or of the variable it is given).

    scripts/check-action-deadlines.py [source-dir]
"""

import functools
import os
import pathlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clangsource  # noqa: E402

ROOTS = ("library/gui", "product/client")
# <path> <function> <why its sends are actions of their own>: two actions
# that the user's answer parts, each under its own deadline.
SEPARATE = (
    ("product/client/view/messages/editor/messageeditorclosing.cpp", "send",
     "the key check ends in the user's answer to what the keys lack; the save after it is an action of its own"),
    ("product/client/view/messages/browser/messagebrowserloading.cpp", "messagesSelected",
     "the save of the ticked rows asks the user first; the listing after it is an action of its own"),
    ("product/client/view/messages/browser/messagebrowserloading.cpp", "messageFolderItemSelected",
     "the save of the ticked rows asks the user first; the listing after it is an action of its own"),
    ("product/client/view/messages/editor/messageeditorclosing.cpp", "mayClose",
     "the key check ends in the user's answer to what the keys lack; the save runs after the answer to the close "
     "question, an action of its own"),
)
DIRECT_SEND = re.compile(
    r"\b(sendRequest|sendOwnChange|SendChange|Send|ServerCall|MessageNow::Read|deliverRequest)\s*[(<]"
    r"|\bServerCall\s+\w+\s*[({]|\bbatch\.send\s*\(")
LOOP = re.compile(r"\b(for|while)\s*\(|\bForEachWindow\s*<")
# An action made here, or one handed in by the caller.
ACTION = re.compile(r"\b(ActionDeadline|ChangeBatch|SharedDeadline)\s+\w+\s*[({;]"
                    r"|\b(ActionDeadline|ChangeBatch)\s*&\s*\w+\s*[,)]")
# A connection made in a loop sends nothing then: its slot runs later, as
# an action of its own.
CONNECTION = re.compile(r"\bconnect\s*\(")
DEFINITION = re.compile(r"(?:(\w+)::)?(~?\w+)\s*\([^;{}]*\)[^;{}]*$", re.S)
# A name of two words or more (openMessage, SelectMessageUsers): a word alone
# (open, list, add) is shared with the toolkit's and the library's methods.
DISTINCT = re.compile(r"[a-z0-9][A-Z]")


def strip(text):
    """The code without comments and string literals, lines kept, read as
    the compiler reads them (raw strings, character literals)."""
    return clangsource.code_of(text)


CLASS = re.compile(r"^(?:class|struct)\s+(?:\[\[\w+\]\]\s+)?(\w+)[^;{]*\n\{", re.M)


def classes(text):
    """(name, body start, body end) of each class or struct defined at the
    top of a namespace."""
    found = []
    for match in CLASS.finditer(text):
        start = match.end() - 1
        found.append((match.group(1), start, clangsource.matching(text, start)))
    return found


def functions(path, text):
    """(name, header start, body start, body end, path, class) of each
    function defined at the top of a namespace (its opening brace alone at
    the start of a line) or inside a class defined there (its brace alone,
    one step in)."""
    found = []
    owners = classes(text)
    for match in re.finditer(r"^( {4})?\{\s*$", text, re.M):
        brace = match.start() + (4 if match.group(1) else 0)
        owner = None
        if match.group(1):
            inside = [c for c in owners if c[1] < brace < c[2]]
            if not inside:
                continue
            owner = inside[-1][0]
        header_start = text.rfind(";", 0, brace)
        header_start = max(header_start, text.rfind("}", 0, brace), text.rfind("{", 0, brace))
        header = text[header_start + 1:brace]
        header = re.sub(r"^\s*(#.*)?$", "", header, flags=re.M)
        header = re.sub(r"^\s*(public|protected|private)\s*:", "", header, flags=re.M)
        # A constructor's initialisers come after the parameters.
        header = re.split(r"\)\n\s+:", header)[0] + ")" if re.search(r"\)\n\s+:", header) else header
        definition = DEFINITION.search(header.strip())
        if not definition:
            continue
        end = clangsource.matching(text, brace)
        found.append((definition.group(2), header_start + 1, brace, end, path,
                      definition.group(1) or owner))
    return found


def loop_body(text, at):
    """The text of the loop that starts at `at`, its head and body."""
    paren = text.find("(", at)
    if text.startswith("ForEachWindow", at):
        paren = text.find("(", text.find(">", at))
    index = clangsource.matching(text, paren, "(", ")")
    if text.startswith("ForEachWindow", at):
        return text[at:index + 1]
    rest = index + 1
    while rest < len(text) and text[rest].isspace():
        rest += 1
    if rest < len(text) and text[rest] == "{":
        return text[at:clangsource.matching(text, rest) + 1]
    return text[at:text.find(";", rest) + 1]


MEMBER_CALL = re.compile(r"(?:\b(\w+)\s*(\.|->)|\b(\w+)\s*::|(?<![\w.>:]))\s*(\w+)\s*\(")


def declared_type(variable, texts, depth=0):
    """The class a variable is declared of in one of the texts (a local, a
    parameter, a member), or None. A variable declared `auto` is of the
    class it is made of (Class(...), new Class, make_unique<Class>), or of
    the variable it is given."""
    for text in texts:
        given, found = declared_in(variable, text)
        if given:
            if given[0][0].isupper() and given[1] in "({>":
                return given[0]
            if given[1] == ";" and depth < 3:
                return declared_type(given[0], texts, depth + 1)
            return None
        if found:
            return found
    return None


@functools.lru_cache(maxsize=None)
def declaration_patterns(variable):
    return (re.compile(r"\b([A-Z]\w*)\s*(?:<[^<>;{}]*>)?\s*(?:const\s*)?[&*]?\s*(?:const\s+)?"
                       + re.escape(variable) + r"\s*[;,)=({\[]"),
            re.compile(r"\bauto\s*(?:const\s*)?[&*]{0,2}\s*(?:const\s+)?" + re.escape(variable)
                       + r"\s*=\s*(?:new\s+|(?:std\s*::\s*)?make_(?:unique|shared)\s*<\s*)?(?:\w+\s*::\s*)*(\w+)"
                       + r"\s*(\(|\{|>|;|\.|->)"))


@functools.lru_cache(maxsize=65536)
def declared_in(variable, text):
    """What the text declares the variable as: ((name, what follows) of an
    `auto` one's maker, or None), (its class, or None)."""
    pattern, inferred = declaration_patterns(variable)
    given = inferred.search(text)
    if given:
        return (given.group(1), given.group(2)), None
    found = pattern.search(text)
    return None, found.group(1) if found else None


LAMBDA = re.compile(r"\b(?:auto|std\s*::\s*function\s*<[^;{}]*>)\s*(?:const\s*)?&?\s*(\w+)\s*=\s*\[[^\]]*\]"
                    r"\s*(?:\([^)]*\))?[^{;]*\{")


ANSWER = re.compile(r"(?:\.|->)exec\s*\(|\buserAnswers\s*\(")
LEAVES = re.compile(r"\b(return|break|continue|throw)\b")
# A statement that returns or throws, after the labels of its case.
RETURNED = re.compile(r"\s*(?:(?:case\b(?:[^;:]|::)*|default\s*):(?!:)\s*)*(?:return|throw)\b")


def statement_start(body, at):
    """Where the statement that holds the position starts."""
    return max(body.rfind(";", 0, at), body.rfind("{", 0, at), body.rfind("}", 0, at)) + 1


def statement_end(body, at):
    """Where the statement that starts at or holds the position ends: its
    `;` outside brackets."""
    depth = 0
    for index in range(at, len(body)):
        char = body[index]
        if char in "([{":
            depth += 1
        elif char in ")]}":
            depth -= 1
        elif char == ";" and depth <= 0:
            return index
    return len(body)


def follows(body, first, then):
    """Whether the send at `then` can run after the one at `first`: no
    return, break or else parts them at the level of the first (a send in
    the return's own expression still runs; a case falls into the next)."""
    # A send made in the arguments of another is part of it.
    parens = 0
    for at in range(first, then):
        parens += {"(": 1, ")": -1}.get(body[at], 0)
        if parens <= 0:
            break
    else:
        return False
    # The user's answer to a dialog parts two actions.
    if ANSWER.search(body, first, then):
        return False
    # A send that is returned or thrown leaves its function.
    if RETURNED.match(body, statement_start(body, first)) \
            and statement_end(body, first) < then:
        return False
    depth = 0
    at = first
    while at < then:
        char = body[at]
        if char == "{":
            depth += 1
        elif char == "}":
            depth -= 1
            if depth < 0 and re.match(r"\s*else\b", body[at + 1:]):
                return False
        elif depth <= 0 and (char.isalpha() or char == "_") and not (body[at - 1].isalnum() or body[at - 1] == "_"):
            if LEAVES.match(body, at) and statement_end(body, at) < then:
                return False
        at += 1
    return True


def first_in_sequence(body, sites):
    """The first send that another of the function's sends can follow."""
    for index, first in enumerate(sites):
        if any(follows(body, first, then) for then in sites[index + 1:]):
            return first
    return None


class Sends:
    """What sends: the functions of two words or more, by name (a call by a
    name that several functions share counts when one of them sends), and
    every method by its class and name, so that a method of one word
    (`fetch.users(...)`, `m_hold->check()`) counts where the class of what it
    is called on is known."""

    def __init__(self, classes_text):
        self.names = set()
        self.methods = set()
        self.classes_text = classes_text
        # Every (class, name) that the tree defines.
        self.defined = set()

    def sites(self, function, header, owner):
        """Where the function's body sends, in order: a direct send, or a call
        of a function of the tree that sends. What a connection made in it
        sends is sent later, as an action of its own."""
        body = without_connections(function)
        sites = {m.end() - 1 for m in DIRECT_SEND.finditer(body)}
        # A lambda held in a variable sends where it is called, not where
        # it is made.
        for held in LAMBDA.finditer(body):
            close = clangsource.matching(body, held.end() - 1)
            inside = [at for at in sites if held.end() <= at <= close]
            inner = self.sites(body[held.end() - 1:close + 1], header, owner) if not inside else inside
            sites.difference_update(inside)
            if inner:
                called = re.compile(r"\b" + held.group(1) + r"\s*\(")
                sites.update(m.end() - 1 for m in called.finditer(body, close))
        for call in MEMBER_CALL.finditer(body):
            variable, _, qualifier, name = call.groups()
            if variable == "emit" or re.search(r"\bemit\s*$", body[:call.start(4)]):
                continue
            at = call.end() - 1
            if qualifier:
                owner_of_call = qualifier
            elif variable:
                texts = [header, body] + ([self.classes_text.get(owner, "")] if owner else [])
                owner_of_call = declared_type(variable, texts)
            else:
                owner_of_call = owner if (owner, name) in self.defined else None
            if owner_of_call:
                if (owner_of_call, name) in self.methods:
                    sites.add(at)
            elif DISTINCT.search(name) and name in self.names:
                sites.add(at)
        return sorted(sites)


def without_connections(body):
    """The text with each connection blanked, positions kept."""
    kept = list(body)
    at = 0
    for match in CONNECTION.finditer(body):
        if match.start() < at:
            continue
        depth = 0
        index = match.end() - 1
        for index in range(match.end() - 1, len(body)):
            if body[index] == "(":
                depth += 1
            elif body[index] == ")":
                depth -= 1
                if depth == 0:
                    break
        for blank in range(match.start(), index + 1):
            if kept[blank] != "\n":
                kept[blank] = " "
        at = index + 1
    return "".join(kept)


def main(argv):
    root = pathlib.Path(argv[0] if argv else pathlib.Path(__file__).parent.parent)
    sources = {}
    for base in ROOTS:
        for path in sorted((root / base).rglob("*.cpp")) + sorted((root / base).rglob("*.h")):
            sources[path] = strip(path.read_text(encoding="utf-8", errors="replace"))
    defined = []
    classes_text = {}
    for path, text in sources.items():
        defined.extend(functions(path, text))
        for name, start, end in classes(text):
            classes_text[name] = classes_text.get(name, "") + text[start:end + 1]

    sends = Sends(classes_text)
    sends.defined = {(owner, name) for name, _, _, _, _, owner in defined}
    # Until nothing changes: a function sends when its body does.
    changed = True
    while changed:
        changed = False
        for name, header, start, end, path, owner in defined:
            key = (owner, name)
            if key in sends.methods and (name in sends.names or not DISTINCT.search(name)):
                continue
            text = sources[path]
            if sends.sites(text[start:end + 1], text[header:start], owner):
                sends.methods.add(key)
                if DISTINCT.search(name):
                    sends.names.add(name)
                changed = True

    failures = []
    for name, header, start, end, path, owner in defined:
        text = sources[path]
        function = text[start:end + 1]
        head = text[header:start]
        sites = sends.sites(function, head, owner)
        first = first_in_sequence(function, sites)
        separate = any(path.relative_to(root).as_posix() == where and name == what for where, what, _ in SEPARATE)
        if first is not None and not separate and not ACTION.search(text[header:start + first]):
            line = text.count("\n", 0, start + first) + 1
            failures.append(f"{path.relative_to(root)}:{line}: {name} sends more than once outside an action")
        for loop in LOOP.finditer(function):
            body_text = loop_body(function, loop.start())
            if not sends.sites(body_text, head + function, owner) or ACTION.search(text[header:start + loop.start()]):
                continue
            line = text.count("\n", 0, start + loop.start()) + 1
            failures.append(f"{path.relative_to(root)}:{line}: {name} sends in a loop outside an action")
    return clangsource.verdict(sorted(set(failures)), "an action that sends more than once, in a loop or one after "
                               "another, sends under one ActionDeadline or ChangeBatch, made before its first send")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
