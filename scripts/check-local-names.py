#!/usr/bin/env python3
"""Fails when two sources of one target declare the same name local to their
file (in an anonymous namespace, or `static` at file scope). The build
compiles a target's sources in unity batches, where such names share one
scope: two of them clash the day the source list puts them in one batch.

    scripts/check-local-names.py <build-dir>

The build writes each target's sources to <build-dir>/target-sources/<target>.txt:
the target's folder on the first line, then one source a line.
"""
import os
import re
import sys

IDENTIFIER = r"[A-Za-z_][A-Za-z_0-9]*"
TYPE_DECLARATION = re.compile(r"^(?:template\s*<.*>\s*)?(?:class|struct|union|enum(?:\s+class)?)\s+(" + IDENTIFIER + r")\b(?!\s*;)")
ALIAS = re.compile(r"^using\s+(" + IDENTIFIER + r")\s*=")
# A using-declaration brings another namespace's name into the file's scope:
# two that bring the same name from different namespaces are ambiguous in one
# batch, two that bring the same entity are not.
USING_DECLARATION = re.compile(r"^using\s+((?:::)?(?:" + IDENTIFIER + r"::)+(" + IDENTIFIER + r"))$")
# The name declared by a function or a variable: the last identifier before
# the first `(`, `=`, `[`, `{` or `;` outside template brackets.
STOP = set("(=[{;")


# Comments and literals, read in one pass from the left: whichever starts
# first wins, so a "/*" inside a string opens no comment, nor a quote inside a
# comment a string.
COMMENT_OR_LITERAL = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blank(match):
    """A comment or literal made empty, keeping the lines it spans."""
    text = match.group(0)
    lines = "\n" * text.count("\n")
    if text.startswith("/"):
        return lines
    return ("''" if text.startswith("'") else '""') + lines


def code_of(text):
    """The source without comments, string and character literals."""
    text = COMMENT_OR_LITERAL.sub(blank, text)
    # Preprocessor lines, continued lines included, declare nothing here.
    text = re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", "", text, flags=re.M)
    return text


KEYWORDS = {"operator", "const", "constexpr", "static", "inline", "static_assert", "return", "sizeof", "decltype"}


def declared_name(statement):
    """The name a declaration at namespace level declares, or None."""
    found = declared_name_at(statement)
    return found[0] if found else None


def declared_name_at(statement):
    """The name a declaration at namespace level declares, with the text
    before and after it, or None."""
    statement = re.sub(r"^template\s*<[^{;]*?>\s*(?=[A-Za-z_])", "", statement)
    match = TYPE_DECLARATION.match(statement) or ALIAS.match(statement)
    if match:
        return match.group(1), statement[:match.start(1)], statement[match.end(1):]
    if re.match(r"(namespace|using|friend|typedef|extern)\b", statement):
        return None
    depth = 0
    last = None
    qualified = False
    for token in re.finditer(r"::|" + IDENTIFIER + r"|\S", statement):
        text = token.group(0)
        if text == "<":
            depth += 1
        elif text == ">":
            depth = max(0, depth - 1)
        elif depth == 0 and text in STOP:
            break
        elif re.fullmatch(IDENTIFIER, text):
            qualified = last is None and qualified
            last = token
        elif text == "::":
            last = None
            qualified = True
        else:
            qualified = False
    # A qualified name (`Writer::text`) defines a member declared elsewhere;
    # macros (TEST, BENCHMARK) are no names of the file.
    if last is None or qualified or last.group(0) in KEYWORDS or re.fullmatch(r"[A-Z_0-9]+", last.group(0)):
        return None
    return last.group(0), statement[:last.start()], statement[last.end():]


def top_level_split(text, separator=","):
    """The parts of a text between separators outside brackets of any kind."""
    parts = []
    depth = 0
    current = ""
    for char in text:
        if char in "(<[{":
            depth += 1
        elif char in ")>]}":
            depth = max(0, depth - 1)
        if char == separator and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += char
    parts.append(current)
    return parts


def declarator_name(text):
    """The name of a declarator after the first: `*b = 2`, `c[3]`, `d{4}`."""
    match = re.match(r"\s*[*&\s]*(?:const\s+)?(" + IDENTIFIER + r")\s*(?:[=\[{;]|$)", text)
    return match.group(1) if match else None


def declared_names(statement):
    """The names a declaration at namespace level declares: one for a
    function or a type, one for each declarator of a variable."""
    found = declared_name_at(statement)
    if found is None:
        return []
    name, before, rest = found
    names = [name]
    # A function's parameters hold commas of their own.
    if "(" in before or re.match(r"\s*\(", rest) or re.match(r"(template|class|struct|union|enum|using)\b", statement):
        return names
    for part in top_level_split(rest)[1:]:
        other = declarator_name(part)
        if other:
            names.append(other)
    return names


def typedef_names(statement):
    """The names a typedef declares: `typedef int A, *B;`, `typedef void (*F)(int);`."""
    body = statement[len("typedef"):]
    pointer = re.search(r"\(\s*\*\s*(" + IDENTIFIER + r")\s*\)", body)
    if pointer:
        return [pointer.group(1)]
    parts = top_level_split(body)
    names = []
    first = re.findall(IDENTIFIER, re.sub(r"<[^;]*>", "", parts[0]))
    if first:
        names.append(first[-1])
    for part in parts[1:]:
        other = declarator_name(part)
        if other:
            names.append(other)
    return names


def internal_names(statement):
    """The names a declaration in a named namespace declares that a unity
    batch can clash on although each source alone is sound: type aliases,
    and variables that are const, which are local to their file."""
    if statement.startswith("typedef "):
        return typedef_names(statement)
    alias = ALIAS.match(statement)
    if alias:
        return [alias.group(1)]
    if re.match(r"(extern|inline|template|class|struct|union|enum|friend|namespace|using)\b", statement):
        return []
    found = declared_name_at(statement)
    if found is None:
        return []
    name, before, rest = found
    # Parentheses after the name hold a function's parameters, or the
    # value of a variable when they open with a literal: `Title("a")`.
    if "(" in before or (re.match(r"\s*\(", rest) and not re.match(r"\s*\(\s*(\"|'|-?[0-9])", rest)):
        return []
    # constexpr makes the variable const; so does a const after the last `*`
    # (`const char* const`), not one before it (`const char*`).
    if re.search(r"\bconstexpr\b", before) or re.search(r"\bconst\b[^*&]*$", before):
        return declared_names(statement)
    return []


def local_names(path):
    """The names a source declares local to itself, or brings in with a
    using-declaration, with their lines and, for the latter, what they name.
    A name is qualified by the named namespaces that hold it."""
    with open(path, encoding="utf-8", errors="replace") as source:
        text = code_of(source.read())
    names = {}
    # Each open scope: ("anonymous",), ("named", name), ("extern",) for a
    # linkage block, ("enum",) or ("block",).
    scopes = []
    statement = ""
    statement_line = 0
    enum_body = ""
    line = 1

    def at_namespace_scope():
        return all(scope[0] in ("anonymous", "named", "extern") for scope in scopes)

    def qualified(name):
        return "::".join([scope[1] for scope in scopes if scope[0] == "named"] + [name])

    def add(name, entity=None):
        names.setdefault(qualified(name), (statement_line, entity))

    def consider(head):
        if not at_namespace_scope():
            return
        using = USING_DECLARATION.match(head)
        if using:
            add(using.group(2), using.group(1).lstrip(":"))
        elif head.startswith("typedef ") and any(scope[0] == "anonymous" for scope in scopes):
            for name in typedef_names(head):
                add(name)
        elif any(scope[0] == "anonymous" for scope in scopes) or re.match(r"static\s", head):
            for name in declared_names(head):
                add(name)
        else:
            for name in internal_names(head):
                add(name)

    for char in text:
        if char == "\n":
            line += 1
        if scopes and scopes[-1][0] == "enum":
            if char == "}":
                # The enumerators of an enum that is not scoped are names of
                # the scope that holds it.
                scopes.pop()
                for enumerator in top_level_split(enum_body):
                    match = re.match(r"\s*(" + IDENTIFIER + r")", enumerator)
                    if match and at_namespace_scope():
                        add(match.group(1))
                enum_body = ""
                statement = ""
            else:
                enum_body += char
            continue
        if char in "{;":
            head = " ".join(statement.split())
            statement = ""
            if char == ";":
                consider(head)
            elif head == "namespace":
                scopes.append(("anonymous",))
            elif head == 'extern ""':
                scopes.append(("extern",))
            elif re.fullmatch(r"(inline )?namespace [\w:]+", head):
                scopes.append(("named", head.split()[-1]))
            elif re.fullmatch(r"(typedef )?enum(?: " + IDENTIFIER + r")?(?: ?: ?[\w: ]+)?", head):
                enum_name = re.match(r"(?:typedef )?enum ?(" + IDENTIFIER + r")?", head).group(1)
                if enum_name and enum_name not in ("class", "struct"):
                    if at_namespace_scope() and any(scope[0] == "anonymous" for scope in scopes):
                        add(enum_name)
                scopes.append(("enum",))
                enum_body = ""
            else:
                consider(head)
                scopes.append(("block",))
            continue
        if char == "}":
            if scopes:
                scopes.pop()
            statement = ""
            continue
        if not statement.strip() and not char.isspace():
            statement_line = line
        statement += char
        if re.fullmatch(r"\s*(public|private|protected)\s*:", statement):
            statement = ""
    return names


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.realpath(argv[0])
    lists = os.path.join(build, "target-sources")
    if not os.path.isdir(lists):
        print(f"{lists}: no target lists; configure the build first", file=sys.stderr)
        return 2
    failures = 0
    cache = {}
    for entry in sorted(os.listdir(lists)):
        with open(os.path.join(lists, entry), encoding="utf-8") as listing:
            lines = [line.strip() for line in listing if line.strip()]
        if not lines:
            continue
        folder, sources = lines[0], lines[1:]
        seen = {}
        for source in sources:
            path = source if os.path.isabs(source) else os.path.join(folder, source)
            path = os.path.normpath(path)
            # Generated sources (moc, unity batches, wire records) are the build's.
            if (not path.endswith((".cpp", ".cc")) or not os.path.isfile(path)
                    or os.path.commonpath([os.path.realpath(path), build]) == build):
                continue
            if path not in cache:
                cache[path] = local_names(path)
            for name, (line, entity) in cache[path].items():
                if name in seen and seen[name][0] != path and (entity is None or entity != seen[name][2]):
                    first, first_line, _ = seen[name]
                    print(f"{path}:{line}: {name} is local to this file and to {first}:{first_line}, "
                          f"two sources of {entry[:-4]}: rename or qualify one", file=sys.stderr)
                    failures += 1
                else:
                    seen.setdefault(name, (path, line, entity))
    if failures:
        print(f"{failures} name(s) local to a file that another source of its target has too", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
