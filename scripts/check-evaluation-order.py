#!/usr/bin/env python3
"""Fails on an expression that draws twice from one source.

C++ leaves open the order in which a call's arguments, and the two sides of
most operators, are evaluated: GCC evaluates the arguments of
`.arg(body.word(), body.word())` from the right and clang from the left, so
a body generated under GCC held its numbered words the wrong way round. A
chain of calls (`.arg(a).arg(b)`), a stream's `<<` and a braced list are
evaluated from the left, but they read like an argument list, and turning
one into the other turns the order round without a word. So an expression
draws at most once from each source: a second draw is a statement of its
own, its result named. The operands of `&&` and `||`, the condition of `?:`
and its two branches, and the parts of a statement that commas part
(declarators, a constructor's initialisers) are ordered or exclusive: each
may draw.

A draw is a call that takes something from its object or moves it on, so
that the next call gives another result:
- a function of the tree that returns a value and, in its own body, moves
  state that outlives the call: a member (`m_...`) or a static that it
  counts (`++`, `+=`), a list that it appends to or takes from (`append`,
  `push_back`, `take...`, `pop...`, `std::exchange`), or a reader of the
  table below that it reads on; a function that calls such a function of its
  own object draws too, and so does a named lambda that counts what it
  captured, or that draws from something it captured. All are found from
  the code;
- a call of a helper (a function of the tree or a named lambda) that draws
  from what it is handed by reference or pointer: it draws from the
  caller's argument (`Next(body)` draws from `body`), however deep the
  helpers that hand it on;
- a variable counted in place (`n++`, `--left`, `n += 2`);
- the library's readers and generators of the table below (a reader's next
  element, a stream's next line, a list's taken element, a random number).
A draw's source is the object it is called on as written (`body.word()`
draws from `body`); calls without an object (a function of the object the
code runs in, a free function) share one source.

    scripts/check-evaluation-order.py [source-dir]
"""
import importlib.util
import os
import re
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("local_names", os.path.join(HERE, "check-local-names.py"))
local_names = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(local_names)
sys.path.insert(0, HERE)
from clangsource import matching  # noqa: E402

ROOTS = ("library", "product", "tests", "fuzz", "benchmarks")

# The library's calls that take from their object or move it on.
LIBRARY_DRAWS = {
    # QXmlStreamReader
    "readNext", "readNextStartElement", "readElementText", "skipCurrentElement",
    # QIODevice, QTextStream, QDataStream
    "read", "readAll", "readLine", "readLineInto", "getChar", "readRawData", "readBytes",
    # QList, QHash, QMap, QQueue, QStack
    "take", "takeFirst", "takeLast", "takeAt", "dequeue", "pop",
    # Iterators of the toolkit (QListIterator, QRegularExpressionMatchIterator, QDirIterator)
    "next", "previous",
    # QRandomGenerator
    "generate", "generate64", "generateDouble", "bounded",
}
# The library's free functions that draw from a state of their own.
LIBRARY_FREE_DRAWS = {"rand", "qrand", "random"}

# What a function does to a member or a static that makes its next call give
# another result.
COUNTED = r"(?:\+\+|--|[-+*/%|&^]=|<<=|>>=)"
LIST_MOVES = (r"append|push_back|emplace_back|prepend|push_front|emplace_front|enqueue|dequeue"
              r"|take\w*|pop\w*|remove\w*|erase|" + "|".join(sorted(LIBRARY_DRAWS)))

KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof", "noexcept",
            "static_assert", "defined", "new", "delete", "throw", "case", "else", "do", "operator", "const", "auto",
            "static", "inline", "constexpr", "virtual", "explicit", "typename", "template", "using", "goto",
            "public", "private", "protected", "co_return", "co_await", "co_yield"}
QUALIFIERS = {"const", "override", "final", "noexcept", "mutable", "else", "do", "try"}
# Holders whose object is the one they hold.
HOLDERS = {"unique_ptr", "shared_ptr", "optional", "QPointer", "QScopedPointer", "QSharedPointer",
           "reference_wrapper"}

TOKEN = re.compile(r"::|->|&&|\|\||\+\+|--|<<=|>>=|<<|>>|[-+*/%|&^!=<>]=|[A-Za-z_]\w*|\d[\w.']*|\"\"|''|\S")
# What code before a brace that opens a block may end with; a window of it
# is enough.
WINDOW = 400


def opening_paren(text, close):
    depth = 0
    for index in range(close, -1, -1):
        if text[index] == ")":
            depth += 1
        elif text[index] == "(":
            depth -= 1
            if depth == 0:
                return index
    return -1


def before(code, at):
    """The code before `at` back to the last end of a statement or brace,
    within a window, without the spaces at its end; and where it starts."""
    start = max(0, at - WINDOW)
    text = code[start:at].rstrip()
    cut = max(text.rfind(";"), text.rfind("{"), text.rfind("}")) + 1
    return text[cut:], start + cut


def last_char(code, at):
    """The last character before `at` that is not a space, or ''."""
    at -= 1
    while at >= 0 and code[at].isspace():
        at -= 1
    return code[at] if at >= 0 else ""


def opens_block(code, at):
    """Whether the brace at `at` opens a block (a body, a lambda's, a class's),
    not a braced list."""
    if last_char(code, at) in ("", ")", "]", ";", "{", "}"):
        return True
    text, _ = before(code, at)
    word = re.search(r"(\w+)$", text)
    if word and word.group(1) in QUALIFIERS:
        return True
    if re.search(r"\b(namespace|class|struct|union|enum)\b[^;{}()=]*$", text):
        return True
    # A trailing return type: `-> QString {`.
    return bool(re.search(r"\)\s*(?:mutable\s*)?->\s*[\w:<>,\s*&]+$", text))


def without_lambda_bodies(body):
    """The body with the bodies of the lambdas it makes blanked: what they
    do happens when they run, not when the function does."""
    out = body
    for match in re.finditer(r"\[[^\[\]]*\]\s*(?:\([^()]*(?:\([^()]*\)[^()]*)*\)\s*)?(?:mutable\s*)?"
                             r"(?:->\s*[\w:<>*&\s]+)?\{", body):
        if match.start() > 0 and re.match(r"[\w\])]", body[match.start() - 1]):
            continue
        start = match.end() - 1
        end = matching(body, start, "{", "}")
        out = out[:start + 1] + re.sub(r"[^\n]", " ", out[start + 1:end]) + out[end:]
    return out


class Function:
    def __init__(self, name, owner, returns, const, start, end, body, parameters=""):
        self.parameters = parameters
        self.name = name
        self.owner = owner
        self.returns = returns
        self.const = const
        self.start = start
        self.end = end
        self.body = body


class Source:
    """One file's code: its classes and the functions it defines."""

    def __init__(self, relative, code):
        self.relative = relative
        self.code = code
        self.classes = []
        self.bases = {}
        for match in re.finditer(r"\b(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?"
                                 r"(:[^;{}()]*)?\{", code):
            start = match.end() - 1
            self.classes.append((start, matching(code, start, "{", "}"), match.group(1)))
            if match.group(2):
                self.bases[match.group(1)] = [
                    re.sub(r"<.*", "", part.split()[-1]).split("::")[-1]
                    for part in local_names.top_level_split(match.group(2)[1:]) if part.split()]
        self.functions = list(self.definitions())
        # The named lambdas that draw, known in this file only.
        self.lambdas = counting_lambdas(code)
        self.declared_const = {(self.class_at(m.start()), m.group(1))
                               for m in re.finditer(r"\b(\w+)\s*\([^;{}]*\)\s*const\b[^;{}]*;", code)}
        self._declarations = {}

    def class_at(self, at):
        inside = [(end - start, name) for start, end, name in self.classes if start < at < end]
        return min(inside)[1] if inside else None

    def definitions(self):
        code = self.code
        for brace in re.finditer(r"\{", code):
            at = brace.start()
            text, start = before(code, at)
            head = re.search(r"\)\s*((?:(?:const|override|final|noexcept|mutable|&)\s*)*)"
                             r"(?:->\s*([\w:<>,\s*&]+))?$", text)
            if not head:
                continue
            close = start + head.start()
            open_at = opening_paren(code, close)
            if open_at < 0:
                continue
            prefix, _ = before(code, open_at)
            named = re.search(r"((?:\w+\s*::\s*)*)(~?\w+)\s*(?:<[^<>;{}()]*>)?\s*$", prefix)
            if not named or named.group(2) in KEYWORDS:
                continue
            typed = prefix[:named.start()].rstrip()
            if head.group(2):
                returns = head.group(2).strip() != "void"
            else:
                last = re.search(r"(\w+|[>*&])$", typed)
                if not last or (last.group(1) in KEYWORDS and last.group(1) not in ("const", "auto")):
                    continue
                returns = last.group(1) != "void"
            end = matching(code, at, "{", "}")
            qualifier = re.findall(r"(\w+)\s*::", named.group(1))
            owner = qualifier[-1] if qualifier else self.class_at(at)
            yield Function(named.group(2), owner, returns, "const" in head.group(1), at, end, code[at:end + 1],
                           code[open_at + 1:close])

    def owner_at(self, at):
        """The class whose code runs at `at`, or None."""
        inside = [(f.end - f.start, f.owner) for f in self.functions if f.start < at < f.end]
        return min(inside)[1] if inside else self.class_at(at)

    def type_of(self, name, at):
        """The class of the variable `name` as the code before `at` declares
        it (else anywhere in the file), or None."""
        if name not in self._declarations:
            pattern = re.compile(r"(?<![\w.>])([A-Za-z_]\w*)\s*(<[^;{}()]*?>)?\s*(?:const\s*)?[*&]*\s*\b"
                                 + re.escape(name) + r"\b\s*(?=[=;,){(\[:])")
            found = []
            for match in pattern.finditer(self.code):
                kind = match.group(1)
                if kind in HOLDERS and match.group(2):
                    kind = re.findall(r"\w+", match.group(2))[-1]
                if kind not in KEYWORDS or kind == "auto":
                    found.append((match.start(), kind))
            self._declarations[name] = found
        found = self._declarations[name]
        earlier = [kind for start, kind in found if start < at]
        kind = earlier[-1] if earlier else (found[0][1] if found else None)
        return None if kind == "auto" else kind


class Tree:
    """What the code of every file defines: the functions that draw, by
    the class they belong to (None for a free function)."""

    def __init__(self, sources):
        self.sources = sources
        self.classes = set()
        self.bases = {}
        for source in sources:
            self.classes |= {name for _, _, name in source.classes}
            self.bases.update(source.bases)
        self.drawing = set()
        self.plain = set()
        callers = []
        for source in sources:
            statics = statics_of(source.code)
            self.plain |= source.declared_const
            for function in source.functions:
                key = (function.owner, function.name)
                if not function.returns or function.const:
                    self.plain.add(key)
                    continue
                body = without_lambda_bodies(function.body)
                if moves_state(body, statics):
                    self.drawing.add(key)
                else:
                    callers.append((key, body))
        # A function that draws through another of its own object draws too.
        changed = True
        while changed:
            changed = False
            for key, body in callers:
                if key in self.drawing:
                    continue
                calls = set(re.findall(r"(?<![\w.>:])(?:this->)?(\w+)\s*\(", body))
                if any((key[0], call) in self.drawing or (None, call) in self.drawing for call in calls):
                    self.drawing.add(key)
                    changed = True
        self.plain -= self.drawing
        self.drawing_names = {name for _, name in self.drawing}
        self.plain_names = {name for _, name in self.plain}
        # A helper, or a named lambda, that draws from what it is handed by
        # reference draws from its caller's argument: the indices of those
        # parameters, by name. A named lambda that draws from what it
        # captured draws on each call.
        self.through = {}
        helpers = [(f.name, f.parameters, without_lambda_bodies(f.body)) for source in sources
                   for f in source.functions if f.returns and not f.const]
        for source in sources:
            for name, parameters, body in named_lambdas(source.code):
                helpers.append((name, parameters, body))
                if self.body_draws(body, parameters):
                    source.lambdas.add(name)
        changed = True
        while changed:
            changed = False
            for name, parameters, body in helpers:
                for index, parameter in enumerate(parameter_names(parameters)):
                    if parameter and index not in self.through.get(name, set()) and self.draws_from(body, parameter):
                        self.through.setdefault(name, set()).add(index)
                        changed = True

    def drawing_call(self, name):
        return name in LIBRARY_DRAWS or name in self.drawing_names and name not in self.plain_names

    def draws_from(self, body, variable):
        """Whether the body draws from the variable: a draw called on it, it
        counted, or it handed to a helper that draws from what it is given."""
        name = re.escape(variable)
        if any(self.drawing_call(call) for call in re.findall(r"(?<![\w.>])" + name + r"\s*(?:\.|->)\s*(\w+)\s*\(", body)):
            return True
        if re.search(r"(?<![\w.>])" + name + r"\s*" + COUNTED + r"|(?:\+\+|--)\s*" + name + r"\b", body):
            return True
        for call in re.finditer(r"(?<![\w.>:])(\w+)\s*\(", body):
            drawn = self.through.get(call.group(1))
            if drawn:
                close = matching(body, call.end() - 1, "(", ")")
                arguments = local_names.top_level_split(body[call.end():close])
                if any(index < len(arguments) and argument_source(arguments[index]) == variable for index in drawn):
                    return True
        return False

    def body_draws(self, body, parameters):
        """Whether a lambda's body draws from what it captured (not from its
        own parameters nor its own locals)."""
        own = set(parameter_names(parameters))
        for receiver, call in re.findall(r"(?<![\w.>])(\w+)\s*(?:\.|->)\s*(\w+)\s*\(", body):
            if receiver not in own and not declared_in(body, receiver) and self.drawing_call(call):
                return True
        return any((None, call) in self.drawing for call in re.findall(r"(?<![\w.>:])(\w+)\s*\(", body))

    def lineage(self, kind):
        seen = []
        waiting = [kind]
        while waiting:
            current = waiting.pop()
            if current not in seen:
                seen.append(current)
                waiting.extend(self.bases.get(current, []))
        return seen

    def of_class(self, kind, name):
        return any((each, name) in self.drawing for each in self.lineage(kind))

    def draws(self, source, at, receiver, qualifier, name):
        """Whether the call of `name` at `at` draws."""
        if not receiver and not qualifier and name in source.lambdas:
            return True
        if name not in self.drawing_names and name not in LIBRARY_DRAWS and name not in LIBRARY_FREE_DRAWS:
            return False
        if not receiver:
            kind = qualifier or source.owner_at(at)
            return (kind is not None and self.of_class(kind, name)) or (None, name) in self.drawing or (
                not qualifier and name in LIBRARY_FREE_DRAWS)
        last = re.search(r"(\w+)$", receiver)
        kind = source.type_of(last.group(1), at) if last else None
        if kind in self.classes:
            return self.of_class(kind, name)
        if name in LIBRARY_DRAWS:
            return True
        # Of no class that the code declares it in: a function of the tree
        # that draws, unless another of the same name does not.
        return kind is None and name in self.drawing_names and name not in self.plain_names


def statics_of(code):
    """The names of the variables declared static and not const."""
    return set(re.findall(r"\bstatic\s+(?!const\b|constexpr\b)(?:[\w:]+(?:<[^;{}()]*>)?[\s*&]+)+(\w+)\s*[=;{]",
                          code))


def moves_state(body, statics):
    """Whether the body counts a member or a static, or takes from it, or
    appends to a list of it."""
    state = r"(?<![\w.>])(?:this->)?(m_\w+" + "".join("|" + re.escape(s) for s in sorted(statics)) + r")\b"
    return bool(re.search(state + r"\s*" + COUNTED, body)
                or re.search(r"(?:\+\+|--)\s*" + state, body)
                or re.search(state + r"\s*(?:\.|->)\s*(?:" + LIST_MOVES + r")\s*\(", body)
                or re.search(r"\breturn\s+std::exchange\(\s*" + state, body))


def counting_lambdas(code):
    """The names of the lambdas made by `auto name = [...] ... { ... }` that
    count or take from a variable outside them and return a value."""
    found = set()
    for match in re.finditer(r"\bauto\s*&?\s*(\w+)\s*=\s*\[[^\[\]]*\]", code):
        brace = code.find("{", match.end())
        if brace < 0:
            continue
        body = code[brace:matching(code, brace, "{", "}") + 1]
        moved = set(re.findall(r"\b(\w+)\s*" + COUNTED + r"|(?:\+\+|--)\s*(\w+)", body))
        moved = {name for pair in moved for name in pair if name}
        moved.update(re.findall(r"\b(\w+)\s*(?:\.|->)\s*(?:" + LIST_MOVES + r")\s*\(", body))
        # A variable the lambda declares itself starts again at each call.
        outside = {name for name in moved if not declared_in(body, name)}
        if outside and re.search(r"\breturn\s+[^;]", body):
            found.add(match.group(1))
    return found


def parameter_names(parameters):
    """The names of the parameters taken by reference or pointer (a copy
    drawn from is the callee's own), '' for the others, in order."""
    names = []
    for parameter in local_names.top_level_split(parameters):
        parameter = parameter.split("=")[0].strip()
        found = re.search(r"(\w+)\s*(?:\[[^\]]*\])?$", parameter)
        taken = ("&" in parameter or "*" in parameter) and "const" not in parameter.split()
        names.append(found.group(1) if found and taken and found.group(1) != parameter else "")
    return names


def named_lambdas(code):
    """(name, parameters, body) of each lambda made by `auto name = [...]`."""
    found = []
    for match in re.finditer(r"\bauto\s*&?\s*(\w+)\s*=\s*\[[^\[\]]*\]\s*(?:\(([^()]*)\))?", code):
        brace = code.find("{", match.end())
        if brace < 0 or ";" in code[match.end():brace]:
            continue
        found.append((match.group(1), match.group(2) or "", code[brace:matching(code, brace, "{", "}") + 1]))
    return found


def argument_source(argument):
    """The variable an argument hands over: `body`, `&body`, `*body`,
    `std::ref(body)`."""
    argument = re.sub(r"^\s*(?:std\s*::\s*ref\s*\((.*)\))\s*$", r"\1", argument.strip())
    return argument.strip().lstrip("&*").strip()


def declared_in(body, name):
    """Whether `body` declares the variable `name` (after a type, before its
    initialiser or the end of its declaration)."""
    return re.search(r"[\w>&*]\s+" + re.escape(name) + r"\s*(?:[=;{(\[:,)])", body) is not None


class Group:
    def __init__(self, opening, items):
        self.opening = opening
        self.items = items


CLOSING = {"(": ")", "[": "]", "{": "}"}


def tree_of(statement, offset):
    """The statement's tokens, (text, offset), nested by their brackets; a
    closing bracket without its opening is dropped, an opening without its
    closing runs to the end."""
    root = []
    stack = [(None, root)]
    for match in TOKEN.finditer(statement):
        text = match.group(0)
        if text in CLOSING:
            group = Group(text, [])
            stack[-1][1].append(group)
            stack.append((CLOSING[text], group.items))
        elif stack[-1][0] == text:
            stack.pop()
        elif text not in (")", "]", "}"):
            stack[-1][1].append((text, offset + match.start()))
    return root


def text_of(items):
    return "".join(item[0] if isinstance(item, tuple) else
                   item.opening + text_of(item.items) + CLOSING[item.opening] for item in items)


def item_is(item, text):
    return isinstance(item, tuple) and item[0] == text


def split(items, separator):
    parts = [[]]
    for item in items:
        if item_is(item, separator):
            parts.append([])
        else:
            parts[-1].append(item)
    return parts


def call_at(items, index):
    """The argument group of a call of the name at `index` and the index
    after it, or None: `name(`, `name<...>(`."""
    after = index + 1
    if after < len(items) and item_is(items[after], "<"):
        depth = 0
        for look in range(after, len(items)):
            if item_is(items[look], "<"):
                depth += 1
            elif item_is(items[look], ">"):
                depth -= 1
                if depth == 0:
                    after = look + 1
                    break
            elif isinstance(items[look], tuple) and items[look][0] in ("&&", "||", "<<", ">>"):
                return None
        else:
            return None
    if after < len(items) and isinstance(items[after], Group) and items[after].opening == "(":
        return items[after], after + 1
    return None


def receiver_of(items, index):
    """The object that the name at `index` is reached through, as written,
    and the class that qualifies it (`Class::name`)."""
    parts = []
    at = index
    while at >= 2 and isinstance(items[at - 1], tuple) and items[at - 1][0] in (".", "->", "::"):
        previous = items[at - 2]
        if items[at - 1][0] == "::":
            return "", previous[0] if isinstance(previous, tuple) else None
        if isinstance(previous, Group):
            # `f(x).draw()`, `(*it)->draw()`: the call or the group, with what it names.
            start = at - 2
            if start >= 1 and isinstance(items[start - 1], tuple) and re.fullmatch(r"\w+", items[start - 1][0]):
                parts.insert(0, items[start - 1][0] + text_of([previous]))
                at = start - 1
            else:
                parts.insert(0, re.sub(r"^\(\*(.*)\)$", r"\1", text_of([previous])))
                at = start
            continue
        parts.insert(0, previous[0])
        at -= 2
    if parts and parts[0] == "this":
        parts = parts[1:]
    return ".".join(parts), None


def counted_at(items, index):
    """Whether the variable at `index` is counted in place."""
    if index + 1 < len(items) and isinstance(items[index + 1], tuple) and re.fullmatch(COUNTED, items[index + 1][0]):
        return True
    start = index
    while start >= 2 and isinstance(items[start - 1], tuple) and items[start - 1][0] in (".", "->") and isinstance(
            items[start - 2], tuple) and re.fullmatch(r"\w+", items[start - 2][0]):
        start -= 2
    return start > 0 and isinstance(items[start - 1], tuple) and items[start - 1][0] in ("++", "--")


class Statement:
    """One statement judged: the draws that its parts make, and each source
    drawn from by two parts whose order is open (or reads as if it were)."""

    def __init__(self, tree, source):
        self.tree = tree
        self.source = source
        self.conflicts = []

    def ordered_parts(self, items):
        total = Counter()
        for part in split(items, ","):
            total += self.expression(part)
        return total

    def expression(self, items):
        questions = [index for index, item in enumerate(items) if item_is(item, "?")]
        if questions:
            first = questions[0]
            depth = 0
            for index in range(first + 1, len(items)):
                if item_is(items[index], "?"):
                    depth += 1
                elif item_is(items[index], ":"):
                    if depth == 0:
                        condition = self.expression(items[:first])
                        one = self.expression(items[first + 1:index])
                        other = self.expression(items[index + 1:])
                        return condition + (one | other)
                    depth -= 1
        for operator in ("||", "&&"):
            parts = split(items, operator)
            if len(parts) > 1:
                total = Counter()
                for part in parts:
                    total += self.expression(part)
                return total
        return self.unordered(items)

    def unordered(self, items):
        """Operands whose order the language leaves open, or that read as if
        it did: each source is drawn from by one of them at most."""
        children = []
        index = 0
        while index < len(items):
            item = items[index]
            if isinstance(item, Group):
                children.append(self.arguments(item) if item.opening == "{" else self.ordered_parts(item.items))
                index += 1
                continue
            text, at = item
            if re.fullmatch(r"[A-Za-z_]\w*", text):
                call = call_at(items, index)
                if call is not None:
                    arguments, after = call
                    # The arguments are evaluated before the call they go to.
                    drawn = self.arguments(arguments)
                    receiver, qualifier = receiver_of(items, index)
                    if self.tree.draws(self.source, at, receiver, qualifier, text):
                        drawn[(receiver, at, text)] += 1
                    # A helper that draws from what it is handed draws from
                    # the caller's argument.
                    handed = split(arguments.items, ",")
                    for drawn_index in sorted(self.tree.through.get(text, ())):
                        if drawn_index < len(handed) and handed[drawn_index]:
                            drawn[(argument_source(text_of(handed[drawn_index])), at, text)] += 1
                    children.append(drawn)
                    index = after
                    continue
                if counted_at(items, index):
                    receiver, _ = receiver_of(items, index)
                    children.append(Counter({((receiver + "." if receiver else "") + text, at, text): 1}))
            index += 1
        return self.judge(children)

    def arguments(self, group):
        """The arguments of a call, or the elements of a braced list."""
        return self.judge([self.expression(part) for part in split(group.items, ",")])

    def judge(self, children):
        by_source = {}
        for number, child in enumerate(children):
            for source, at, name in child:
                by_source.setdefault(source, []).append((at, name, number))
        for source, draws in by_source.items():
            if len({number for _, _, number in draws}) > 1:
                self.conflicts.append((source, sorted((at, name) for at, name, _ in draws)))
        total = Counter()
        for child in children:
            total += child
        return total


def statements(code):
    """(text, offset) of each statement: the code between semicolons and the
    braces of blocks."""
    cuts = [-1]
    blocks = []
    for index, char in enumerate(code):
        if char == ";":
            cuts.append(index)
        elif char == "{":
            blocks.append(opens_block(code, index))
            if blocks[-1]:
                cuts.append(index)
        elif char == "}" and (blocks.pop() if blocks else True):
            cuts.append(index)
    cuts.append(len(code))
    for start, end in zip(cuts, cuts[1:]):
        yield code[start + 1:end], start + 1


def read_sources(root):
    sources = []
    for top in ROOTS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8", errors="replace") as source_file:
                        sources.append(Source(os.path.relpath(path, root), local_names.code_of(source_file.read())))
    return sources


def main(argv):
    root = argv[0] if argv else os.path.join(HERE, "..")
    sources = read_sources(root)
    tree = Tree(sources)
    failures = 0
    for source in sorted(sources, key=lambda s: s.relative):
        code = source.code
        for text, offset in statements(code):
            if not re.search(r"\w\s*\(|\+\+|--|[-+*/%|&^]=", text):
                continue
            statement = Statement(tree, source)
            statement.ordered_parts(tree_of(text, offset))
            for drawn, draws in statement.conflicts:
                line = code.count("\n", 0, draws[-1][0]) + 1
                names = ", ".join(name for _, name in draws)
                print(f"{source.relative}:{line}: one expression draws {len(draws)} times from "
                      f"{drawn or 'its object'} ({names})", file=sys.stderr)
                failures += 1
    if failures:
        print(f"{failures} expression(s) draw more than once from one source, in an order that the compilers "
              "choose differently: make each draw a statement of its own, in the order meant", file=sys.stderr)
        return 1
    print("every expression draws at most once from each source")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
