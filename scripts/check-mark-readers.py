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

  - the kinds (the enumerators of displaymarks::JoinMark and
    displaymarks::ItemMark of the table below) are read in the file of the
    table below alone, and named besides only in MarkOfRun's table, which
    turns a mark's name into its kind, each on the row of its own name;
  - the names of those marks (the constants JoinName..., ItemGoesOnName...
    that displaymarks.cpp defines) are read only in that table and in their
    writers (the functions of displaymarks.cpp in the table below);
  - a kind made from its number, or a number made from a kind (a cast to or
    from the enumeration, of any spelling, braces that make one of a number)
    reads a kind without naming it: such a conversion stands only where the
    kind is read (its reader, MarkOfRun);
  - the table below guards only what it names: each of its rows names an
    enumerator of its enumeration, a constant and writers that
    displaymarks.cpp defines, and a reader file that is there, and every
    enumerator but None (no mark) has its row.

The code is read as the compiler reads it (libclang, with the build's flags:
scripts/clangsource.py): a read is a reference to the enumerator or to the
constant, however it is spelt (through `using enum`, an alias of the
enumeration or of its namespace, a `using` of the name, a macro, a
reference that holds it), and a place is a declaration (the writer by its
qualified name, the table by the variable MarkOfRun declares). Only the
sources whose text, or that of a header of the tree they include, names the
enumerations, their namespace or a mark's name are parsed; each header of
the tree is judged where it stands, once, within a source that includes it
(or alone, where none does). A conversion is told by the types libclang
gives the cast and what it converts (a pointer or a reference to a kind is
one too); a call to a function template that gives a number of a kind
(qToUnderlying), or a kind of a number, is one where the call stands.

Three more roads read a kind as its number with no cast where they stand: a
union holding a kind (its other members read its bytes); a value holder
(QVariant, std::any) that a kind is put into or taken out of (toInt() and
its conversions read it); and a template of the tree made over a kind, whose
body sees the kind as its parameter, where no cast names it. Each stands only
in the file that reads the kind. A template of the tree is made over a kind
where a kind is one of the template arguments the compiler gave the function
called, or the class of a member called: deduced, or written only between
the brackets of the call (holder.put<Kind>(n)). Where one of them is a pack,
whose types libclang does not tell, the kinds the call takes and gives, and
those written between the call's brackets (Count<Kind, int>(n)), are those
the pack was made of: a type written there is the one the compiler gives it,
through an alias, an alias template (std::remove_cv_t<Kind>), a template's
member or decltype (Count<decltype(mark.join)>(n)); one within another
template's brackets is that template's argument (std::vector<Kind>). A
function template of the tree named without a call (its address taken) is
made over what its name gives it, as a call's is. A call whose callee the
compiler resolves only when the template it stands in is made (a member of
an object whose type waits for the template's, t.template read<Kind>(), or
a name given the template's types) is not seen: a kind written between its
brackets (read as above), or given to it, stands only in the file that
reads the kind.

    scripts/check-mark-readers.py [source-dir] [build-dir]
"""

import ctypes
import functools
import os
import pathlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clangsource  # noqa: E402

ROOTS = ("library", "product")
NAMESPACE = "displaymarks"
MARKS = "library/gui/proof/displaymarks.cpp"
# The function whose table turns a mark's name into its kind: its arrays.
TABLE_OF = NAMESPACE + "::MarkOfRun"

# (the enumeration, its kind, the name of its marks in displaymarks.cpp,
# the one file that reads the kind, the functions that write the name)
JOINS = "library/gui/proof/markjoins.h"
KINDS = [
    ("JoinMark", "Joins", "JoinName", JOINS, ("Join",)),
    ("JoinMark", "Line", "LineName", JOINS, ("LineAfter",)),
    ("JoinMark", "BeforeNext", "BeforeNextName", JOINS, ("BeforeNext",)),
    ("JoinMark", "Table", "TableName", JOINS, ("TableGoesOn",)),
    ("JoinMark", "Cell", "CellName", JOINS, ("CellGoesOn", "CellAndListGoOn")),
    ("JoinMark", "Frames", "FramesName", JOINS, ("FramesGoOn",)),
    ("JoinMark", "NoWords", "NoWordsName", JOINS, ("NoWords",)),
    ("ItemMark", "Numbered", "ItemNumberedName", JOINS, ("ItemNumber",)),
    ("ItemMark", "GoesOn", "ItemGoesOnName", JOINS,
     ("ItemNumber", "ListGoesOn", "ListGoesOnBeforeTable", "CellAndListGoOn")),
]
# The enumerator that tells no mark: reading it reads no kind.
UNMARKED = "None"
ENUMERATIONS = {NAMESPACE + "::" + row[0] for row in KINDS}
BY_KIND = {(NAMESPACE + "::" + row[0], row[1]): row for row in KINDS}
BY_NAME = {NAMESPACE + "::" + row[2]: row for row in KINDS}

# A source that may read a mark: its text, or a header's it includes, names
# an enumeration, the namespace (an alias of it) or a mark's name.
NAMED = re.compile(r"\b(" + "|".join(sorted({row[0] for row in KINDS} | {row[2] for row in KINDS} | {NAMESPACE}))
                   + r")\b")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)

FUNCTIONS = ("FUNCTION_DECL", "CXX_METHOD", "CONSTRUCTOR", "DESTRUCTOR", "CONVERSION_FUNCTION", "FUNCTION_TEMPLATE")
ARRAYS = ("CONSTANTARRAY", "INCOMPLETEARRAY")
# An enumerator or a constant named (a member's name, where a class brings
# the enumerators in).
REFERENCES = ("DECL_REF_EXPR", "MEMBER_REF_EXPR")
# What converts a value to another type: the casts of every spelling, the
# conversions the compiler puts in (libclang shows those unexposed), and
# braces that make a kind of a number (libclang shows them without the
# conversion inside).
CASTS = ("CXX_STATIC_CAST_EXPR", "CSTYLE_CAST_EXPR", "CXX_FUNCTIONAL_CAST_EXPR", "CXX_REINTERPRET_CAST_EXPR",
         "UNEXPOSED_EXPR", "INIT_LIST_EXPR")
# Those that hold what they convert alone, and that convert only to their
# own type (braces of a class hold its members).
ONE_OPERAND = ("UNEXPOSED_EXPR", "INIT_LIST_EXPR")
INDIRECTIONS = ("POINTER", "LVALUEREFERENCE", "RVALUEREFERENCE")
# The holders that keep a value of any type and give it back as another.
HOLDERS = ("QVariant", "std::any")
HOLDER_CASTS = ("qvariant_cast", "std::any_cast")
CALLABLES = ("FUNCTION_DECL", "CXX_METHOD", "CONSTRUCTOR", "CONVERSION_FUNCTION")
# The numbers a kind is made of, or made into.
NUMBERS = ("CHAR_U", "UCHAR", "CHAR16", "CHAR32", "USHORT", "UINT", "ULONG", "ULONGLONG", "UINT128", "CHAR_S",
           "SCHAR", "WCHAR", "SHORT", "INT", "LONG", "LONGLONG", "INT128", "FLOAT", "DOUBLE", "LONGDOUBLE")


def relative_of(root, path):
    return os.path.relpath(os.path.abspath(path), root).replace(os.sep, "/")


def read_of(cursor, root):
    """The row of KINDS whose kind (`kind`) or name (`name`) the reference
    reads, as (what, row), or None."""
    target = cursor.referenced
    if target is None:
        return None
    if target.kind.name == "ENUM_CONSTANT_DECL":
        row = BY_KIND.get((clangsource.qualified(target.semantic_parent), target.spelling))
        return ("kind", row) if row else None
    if target.kind.name == "VAR_DECL" and target.semantic_parent is not None \
            and target.semantic_parent.kind.name == "NAMESPACE":
        row = BY_NAME.get(clangsource.qualified(target))
        file = target.location.file
        if row and file is not None and relative_of(root, file.name) == MARKS:
            return ("name", row)
    return None


def enumeration_of(type):
    """The qualified name of the mark's enumeration that the type is, or
    points or refers to, or None."""
    type = type.get_canonical()
    while type.kind.name in INDIRECTIONS:
        type = type.get_pointee().get_canonical()
    if type.kind.name != "ENUM":
        return None
    name = clangsource.qualified(type.get_declaration())
    return name if name in ENUMERATIONS else None


def conversion_of(cursor):
    """The enumeration of marks that the cast converts a value to or from,
    as (the enumeration, what it is converted from, what to), or None."""
    operands = [child for child in cursor.get_children() if child.kind.is_expression()]
    if not operands or (cursor.kind.name in ONE_OPERAND and len(operands) != 1):
        return None
    to, of = enumeration_of(cursor.type), enumeration_of(operands[-1].type)
    if to == of or operands[-1].type.kind.name == "INVALID" or (cursor.kind.name == "INIT_LIST_EXPR" and not to):
        return None
    return (to or of, operands[-1].type.get_canonical().spelling, cursor.type.get_canonical().spelling)


def template_of(function):
    """The function template the function is made of, or None."""
    ci = clangsource.cindex()
    specialized = ci.conf.lib.clang_getSpecializedCursorTemplate
    if specialized.argtypes is None:
        specialized.argtypes = [ci.Cursor]
        specialized.restype = ci.Cursor
        specialized.errcheck = ci.Cursor.from_result
    return specialized(function)


def conversion_by_call(cursor):
    """The conversion that a call to a function template (not a member)
    makes in its body, where libclang shows no conversion of a kind (the
    body reads its parameter's type, not the kind), as conversion_of tells
    it: a number it gives of a kind (qToUnderlying), or a kind it gives of a
    number."""
    function = cursor.referenced
    if function is None or function.kind.name != "FUNCTION_DECL" or template_of(function) is None:
        return None
    arguments = list(cursor.get_arguments())
    result = enumeration_of(cursor.type)
    kinds = [enumeration_of(argument.type) for argument in arguments]
    for argument, enumeration in zip(arguments, kinds):
        number = argument.type.get_canonical().kind.name in NUMBERS
        if enumeration and not result and cursor.type.get_canonical().kind.name in NUMBERS:
            return (enumeration, argument.type.get_canonical().spelling, cursor.type.get_canonical().spelling)
        if result and number and not any(kinds):
            return (result, argument.type.get_canonical().spelling, cursor.type.get_canonical().spelling)
    return None


def kinds_in_signature(function):
    """The enumerations of marks that the function takes or gives."""
    type = function.type
    if type is None or type.kind.name != "FUNCTIONPROTO":
        return set()
    kinds = {enumeration_of(argument) for argument in type.argument_types()}
    kinds.add(enumeration_of(type.get_result()))
    return kinds - {None}


def in_tree(cursor, root):
    """Whether the declaration stands in a file of the tree."""
    file = cursor.location.file
    return file is not None and relative_of(root, file.name).startswith(tuple(base + "/" for base in ROOTS))


def template_arguments(of):
    """The enumerations of marks among the template arguments of a
    function's specialization (its cursor, as_function) or a class's (its
    type)."""
    count = of.get_num_template_arguments()
    return {enumeration_of(of.get_template_argument_type(index)) for index in range(max(count, 0))} - {None}


def as_function(function):
    """The cursor of a function of any kind (a member, a constructor, a
    conversion) told as a plain function's. libclang gives the template
    arguments only of a cursor of a function; the compiler's declaration
    under a member's cursor is a function too, and holds its own."""
    ci = clangsource.cindex()
    cursor = ci.Cursor.from_buffer_copy(function)
    cursor._kind_id = ci.CursorKind.FUNCTION_DECL.value
    cursor._tu = function._tu
    return cursor


# libclang's kind of a template argument that is a pack, which the bindings
# do not name (they raise on it).
PACK = 8


@functools.lru_cache(maxsize=None)
def argument_kind():
    """libclang's clang_Cursor_getTemplateArgumentKind, giving the kind's
    number: a handle of its own, the bindings' left as they are."""
    ci = clangsource.cindex()
    function = ci.conf.lib["clang_Cursor_getTemplateArgumentKind"]
    function.argtypes = [ci.Cursor, ctypes.c_uint]
    function.restype = ctypes.c_int
    return function


def made_over(function, name):
    """The enumerations of marks that the specialization of a function
    template is made over: its template arguments, and, where one is a pack,
    the kinds it takes and gives (a deduced pack is made of them) and those
    written between the brackets of the name it is called or named by (a
    pack given there)."""
    cursor = as_function(function)
    count = max(cursor.get_num_template_arguments(), 0)
    kinds = template_arguments(cursor)
    if any(argument_kind()(cursor, index) == PACK for index in range(count)):
        kinds |= kinds_in_signature(function) | (kinds_written_after(name) if name is not None else set())
    return kinds


# A bracket of template arguments, and how deep each token takes it (`>>`
# closes two).
ANGLES = {"<": 1, ">": -1, ">>": -2}
ROUND = {"(": 1, "[": 1, "{": 1, ")": -1, "]": -1, "}": -1}


def called_name(call):
    """The name a call is made through, with what is written between its
    brackets: the first of its children, through the conversions the
    compiler puts in, that names a function or a member; None for none."""
    cursor = next(iter(call.get_children()), None)
    while cursor is not None and cursor.kind.name == "UNEXPOSED_EXPR":
        cursor = next(iter(cursor.get_children()), None)
    return cursor if cursor is not None and cursor.kind.name in REFERENCES else None


def written_kinds(call):
    """The enumerations of marks that the template arguments written between
    the brackets after the called name are (or point or refer to), as the
    compiler gives the types written."""
    name = called_name(call)
    return kinds_written_after(name) if name is not None else set()


# What gives the type of the expression in its parentheses.
TYPE_OF = ("decltype", "typeof", "__typeof__", "__decltype")


def kinds_written_after(name):
    """The enumerations of marks that the template arguments written between
    the last brackets at the top of the name are (or point or refer to). A
    type written within another's brackets is that template's argument, not
    the name's, but where the other stands for what it is given (an alias
    template, std::remove_cv_t), and an expression in decltype stands for
    its type. A template's member (`X<Kind>::type`) is named with the type
    the compiler gives it."""
    tokens = list(name.get_tokens())
    # The last brackets at the top of the name are the callee's own: those
    # before are its class's (Box<int>::take<Kind>) or its object's.
    depth, nested, opened = 0, 0, None
    spans = []
    for token in tokens:
        spelling = token.spelling
        nested += ROUND.get(spelling, 0)
        if nested or spelling not in ANGLES:
            continue
        if depth == 0 and spelling == "<":
            opened = token.extent.start.offset
        depth = max(depth + ANGLES[spelling], 0)
        if depth == 0 and opened is not None and spelling != "<":
            spans.append((opened, token.extent.start.offset))
            opened = None
    if not spans:
        return set()
    start, end = spans[-1]
    aliases = {node.extent.start.offset for node in clangsource.walk(name) if node.kind.name == "TEMPLATE_REF"
               and node.referenced is not None and node.referenced.kind.name == "TYPE_ALIAS_TEMPLATE_DECL"}
    given = brackets_giving(tokens, start, end, aliases)
    kinds = set()
    for node in written_cursors(name):
        written = list(node.get_tokens())
        offset = written[0].extent.start.offset if written else None
        if offset is not None and start < offset < end and given(offset):
            kinds.add(enumeration_of(node.type))
    return kinds - {None}


def written_cursors(name):
    """The types named under a name, and its outermost expressions (those
    of a decltype), whose own parts are not what is written."""
    stack = list(name.get_children())
    while stack:
        node = stack.pop()
        if node.kind.is_expression():
            yield node
            continue
        if node.kind.name == "TYPE_REF":
            yield node
        stack += list(node.get_children())


def brackets_giving(tokens, start, end, aliases):
    """A function telling whether what is written at an offset between the
    brackets (start, end) is given as they are: every bracket it stands in
    within them gives what it holds (an alias template's, decltype's
    parentheses)."""
    opened, gives = [], {}
    for index, token in enumerate(tokens):
        offset, spelling = token.extent.start.offset, token.spelling
        if not start < offset < end:
            continue
        before = tokens[index - 1].spelling if index else ""
        if spelling in ("<", "(", "[", "{"):
            transparent = spelling == "(" and before in TYPE_OF or spelling == "<" and \
                tokens[index - 1].extent.start.offset in aliases
            opened.append((offset, spelling, transparent))
            continue
        for _ in range({">": 1, ">>": 2, ")": 1, "]": 1, "}": 1}.get(spelling, 0)):
            if opened:
                at, _, transparent = opened.pop()
                gives[at] = (transparent, offset)
    # A bracket that the name's own closes with it (`>>`).
    for at, _, transparent in opened:
        gives[at] = (transparent, end)

    def given(offset):
        return all(giving for at, (giving, closed) in gives.items() if at < offset < closed)

    return given


# The operators that may call a function: what they call waits, as a call's
# callee does, for the template's types.
OPERATORS = ("BINARY_OPERATOR", "COMPOUND_ASSIGNMENT_OPERATOR")


def unresolved(cursor):
    """What a call or an operator reads of a kind where the compiler
    resolves what it calls only when the template it stands in is made (a
    member of an object whose type waits for the template's, a name given
    the template's types, an operator on such an object), as (the
    enumeration, how), or None: the callee is not seen, and a kind written
    between its brackets, or given to it, may make a template of it over the
    kind."""
    if cursor.type.kind.name != "DEPENDENT":
        return None
    if cursor.kind.name == "CALL_EXPR":
        if cursor.referenced is not None:
            return None
        given, kinds = list(cursor.get_arguments()), written_kinds(cursor)
    else:
        given, kinds = [child for child in cursor.get_children() if child.kind.is_expression()], set()
    kinds = (kinds | {enumeration_of(operand.type) for operand in given}) - {None}
    if not kinds:
        return None
    return (min(kinds), f"gives it to {unresolved_name(cursor, given)}, which the compiler resolves only when the "
                        "template is made")


def unresolved_name(cursor, given):
    """What a call or an operator that waits for the template's types calls,
    as it is written: an operator (its first operand stands where it
    begins), or the name called."""
    tokens = list(cursor.get_tokens())
    first = list(given[0].get_tokens()) if given else []
    if tokens and first and first[0].extent.start.offset == tokens[0].extent.start.offset:
        end = first[-1].extent.start.offset
        operator = next((token.spelling for token in tokens if token.extent.start.offset > end), "")
        return "operator" + operator
    name = called_name(cursor)
    if name is None:
        return "a name"
    # libclang gives a member of an object whose type waits no spelling: the
    # name is the last one written outside brackets.
    depth, last = 0, "a name"
    for token in name.get_tokens():
        depth = max(depth + ANGLES.get(token.spelling, 0), 0)
        if depth == 0 and token.kind.name == "IDENTIFIER":
            last = token.spelling
    return name.spelling or last


def held_or_templated(cursor, root):
    """What a call reads of a kind with no cast where it stands, as (the
    enumeration, how), or None: a kind put into or taken out of a value
    holder, or a template of the tree made over a kind."""
    function = cursor.referenced
    if function is None:
        return unresolved(cursor)
    if function.kind.name not in CALLABLES:
        return None
    parent = function.semantic_parent
    if (parent is not None and clangsource.qualified(parent) in HOLDERS) \
            or (function.kind.name == "FUNCTION_DECL" and clangsource.qualified(function) in HOLDER_CASTS):
        kinds = {enumeration_of(argument.type) for argument in cursor.get_arguments()}
        kinds = (kinds | {enumeration_of(cursor.type)}) - {None}
        return (min(kinds), f"keeps it in a value holder: {function.displayname}") if kinds else None
    return templated(function, called_name(cursor), root)


def templated(function, name, root):
    """What a function called, or named without a call (its address taken,
    a pointer to it made), reads of a kind as a template of the tree made
    over it, as (the enumeration, how), or None."""
    parent = function.semantic_parent
    template = template_of(function)
    if template is not None and in_tree(template, root):
        kinds = made_over(function, name)
        if kinds:
            return (min(kinds), f"makes the template {clangsource.qualified(template)} over it")
    of_class = template_of(parent) if parent is not None and parent.kind.name in ("STRUCT_DECL", "CLASS_DECL") \
        else None
    if of_class is not None and in_tree(of_class, root):
        kinds = template_arguments(parent.type)
        if kinds:
            return (min(kinds), f"makes the template {clangsource.qualified(of_class)} over it")
    return None


def union_holds(cursor):
    """The enumeration of marks that a member of the union is (or an array
    of), or None."""
    for child in cursor.get_children():
        type = child.type.get_canonical()
        while type.kind.name in ARRAYS:
            type = type.element_type.get_canonical()
        if child.kind.name == "FIELD_DECL" and enumeration_of(type):
            return enumeration_of(type)
    return None


def reads_in(path, flags, judges):
    """Every read of a mark's kind or name, where no rule lets it, in the
    source and in the files of the tree it includes that it judges (those
    `judges` gives it, and those it gives no source), as (relative path,
    line, column, what); and what it declares that the table names, as
    ("enumerator", enumeration, name), ("constant", name) and ("writer",
    name), qualified."""
    ci = clangsource.cindex()
    root = flags.root
    judged = {}

    def takes(file):
        relative = relative_of(root, file)
        if relative not in judged:
            judged[relative] = relative.startswith(tuple(base + "/" for base in ROOTS)) and \
                judges.get(relative, path) == path
        return judged[relative]

    unit = clangsource.parse(path, flags)
    found = []
    errors = [d for d in unit.diagnostics if d.severity >= ci.Diagnostic.Error and d.location.file is not None
              and takes(d.location.file.name)]
    for diagnostic in errors[:3]:
        found.append((relative_of(root, diagnostic.location.file.name), diagnostic.location.line, 0,
                      f"not read as the compiler reads it: {diagnostic.spelling}"))
    rows = {}
    declared = set()
    # The names that calls are made through: a function named elsewhere is
    # named without a call.
    called = set()
    # (cursor, the function it stands in, its row of MarkOfRun's table)
    stack = [(top, None, None) for top in reversed(clangsource.tops_within(unit, takes))]
    while stack:
        cursor, function, row = stack.pop()
        kind = cursor.kind.name
        if kind in FUNCTIONS and cursor.is_definition():
            file = cursor.location.file
            function = (relative_of(root, file.name) if file else "", clangsource.qualified(cursor))
            if function[0] == MARKS:
                declared.add(("writer", function[1]))
        elif kind == "ENUM_DECL" and clangsource.qualified(cursor) in ENUMERATIONS:
            declared.update(("enumerator", clangsource.qualified(cursor), child.spelling)
                            for child in cursor.get_children() if child.kind.name == "ENUM_CONSTANT_DECL")
        elif kind == "VAR_DECL" and function is None and cursor.is_definition() and cursor.semantic_parent is not None \
                and cursor.semantic_parent.kind.name == "NAMESPACE" and cursor.location.file is not None \
                and relative_of(root, cursor.location.file.name) == MARKS:
            declared.add(("constant", clangsource.qualified(cursor)))
        elif kind in CASTS + ("CALL_EXPR",) and function != (MARKS, TABLE_OF):
            conversion = conversion_of(cursor) if kind in CASTS else conversion_by_call(cursor)
            if conversion:
                found += judged_conversion(where_of(cursor, root), conversion)
        if kind == "CALL_EXPR" and function != (MARKS, TABLE_OF):
            callee = called_name(cursor)
            if callee is not None:
                called.add(callee.hash)
            held = held_or_templated(cursor, root)
            if held:
                found += judged_elsewhere(where_of(cursor, root), *held)
        elif kind in REFERENCES and cursor.hash not in called and cursor.referenced is not None and \
                cursor.referenced.kind.name in CALLABLES and function != (MARKS, TABLE_OF):
            held = templated(cursor.referenced, cursor, root)
            if held:
                found += judged_elsewhere(where_of(cursor, root), *held)
        elif kind in OPERATORS and function != (MARKS, TABLE_OF):
            held = unresolved(cursor)
            if held:
                found += judged_elsewhere(where_of(cursor, root), *held)
        elif kind == "UNION_DECL" and union_holds(cursor):
            found += judged_elsewhere(where_of(cursor, root), union_holds(cursor), "holds it in a union")
        if kind in REFERENCES:
            read = read_of(cursor, root)
            if read:
                where = where_of(cursor, root)
                if row is not None:
                    rows.setdefault(row, []).append((where, read))
                else:
                    found += judged_read(where, read, function)
        children = list(cursor.get_children())
        if kind == "VAR_DECL" and function == (MARKS, TABLE_OF) and cursor.type.kind.name in ARRAYS:
            # MarkOfRun's table: each element of its braces a row.
            for child in reversed(children):
                braces = initialiser_list(child)
                if braces is not None:
                    stack += [(item, function, (item.location.line, item.location.column))
                              for item in reversed(list(braces.get_children()))]
                else:
                    stack.append((child, function, row))
            continue
        stack += [(child, function, row) for child in reversed(children)]
    for reads in rows.values():
        found += judged_row(reads)
    return found, sorted(declared)


def initialiser_list(cursor):
    """The braces that the expression is, seen through the conversions
    around them, or None."""
    while cursor.kind.name == "UNEXPOSED_EXPR":
        children = list(cursor.get_children())
        if len(children) != 1:
            return None
        cursor = children[0]
    return cursor if cursor.kind.name == "INIT_LIST_EXPR" else None


def judged_read(where, read, function):
    """The read outside MarkOfRun's table, if no rule lets it."""
    what, (enum, kind, name, reader, writers) = read
    if what == "kind":
        if where[0] == reader:
            return []
        return [(*where, f"reads the kind of a display mark ({enum}::{kind}): ask {reader}, which gives it back on "
                         "every road that leaves a page")]
    if function is not None and function[0] == MARKS and function[1] in {NAMESPACE + "::" + w for w in writers}:
        return []
    return [(*where, f"reads a display mark by its name ({name}): read its kind (displaymarks::MarkOfRun) through "
                     "the join core")]


def judged_conversion(where, conversion):
    """A conversion to or from a kind outside the one file that reads the
    kind, which reads a kind by its number."""
    enumeration, source, target = conversion
    return judged_elsewhere(where, enumeration, f"converts {source} to {target}")


def where_of(cursor, root):
    """Where the cursor stands, as (relative path, line, column)."""
    location = cursor.location
    return (relative_of(root, location.file.name) if location.file else "", location.line, location.column)


def judged_elsewhere(where, enumeration, how):
    """A read of a kind by its number (`how`) outside the one file that
    reads the kind."""
    readers = sorted({row[3] for row in KINDS if NAMESPACE + "::" + row[0] == enumeration})
    if where[0] in readers:
        return []
    return [(*where, f"reads the kind of a display mark by its number ({how}): ask {', '.join(readers)}, "
                     "which gives it back on every road that leaves a page")]


def judged_row(reads):
    """A row of MarkOfRun's table stands when it pairs one name with its own
    kind; each read of another row is judged as one outside the table."""
    kinds = [row for what, row in (read for _, read in reads) if what == "kind"]
    names = [row for what, row in (read for _, read in reads) if what == "name"]
    if len(kinds) == 1 and len(names) == 1 and kinds[0] is names[0]:
        return []
    found = []
    for where, read in reads:
        found += [(*item[:3], item[3] + " (a row of MarkOfRun's table pairs a mark's name with its own kind)")
                  for item in judged_read(where, read, (MARKS, TABLE_OF))]
    return found


def includes(root, path, text):
    """The files of the tree that the text includes."""
    found = []
    for name in INCLUDE.findall(text):
        for base in (root, os.path.dirname(path)):
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                found.append(candidate)
                break
    return found


def candidates(root):
    """The sources to parse, and the one that judges each file of the tree
    they include (by its relative path): every source whose text, or that
    of a header of the tree it includes, names a mark; each such header is
    judged within the first source that includes it, or parsed alone."""
    named, included = {}, {}
    for path in map(str, clangsource.sources(root, ROOTS, (".cpp", ".h"))):
        text = pathlib.Path(path).read_text(encoding="utf-8", errors="replace")
        named[path] = bool(NAMED.search(clangsource.code_of(text)))
        included[path] = includes(root, path, text)

    def closure(path):
        seen, stack = set(), [path]
        while stack:
            current = stack.pop()
            if current not in seen:
                seen.add(current)
                stack += included.get(current, [])
        return seen

    parsed, judges = [], {}
    for path in sorted(named, key=lambda p: (p.endswith(".h"), p)):
        reached = closure(path)
        if not any(named.get(file) for file in reached) or relative_of(root, path) in judges:
            continue
        parsed.append(path)
        for file in reached:
            judges.setdefault(relative_of(root, file), path)
    return parsed, judges


def unguarded(root, declared):
    """What the table names that the tree no longer declares (a row that
    guards nothing), and the enumerators the table has no row for."""
    found = []
    for enum, kind, name, reader, writers in KINDS:
        row = f"the row of {enum}::{kind}"
        if ("enumerator", NAMESPACE + "::" + enum, kind) not in declared:
            found.append(f"{row}: no enumerator {kind} in {NAMESPACE}::{enum}")
        if ("constant", NAMESPACE + "::" + name) not in declared:
            found.append(f"{row}: {MARKS} defines no name constant {name}")
        for writer in writers:
            if ("writer", NAMESPACE + "::" + writer) not in declared:
                found.append(f"{row}: {MARKS} defines no writer {NAMESPACE}::{writer}")
        if not os.path.isfile(os.path.join(root, reader)):
            found.append(f"{row}: no reader file {reader}")
    for _, enum, kind in sorted(item for item in declared if item[0] == "enumerator"):
        if kind != UNMARKED and (enum, kind) not in BY_KIND:
            found.append(f"{enum}::{kind} has no row in the table of check-mark-readers (KINDS): give it its name, "
                         "reader and writers")
    return found


def main(argv):
    root = str(pathlib.Path(argv[0] if argv else pathlib.Path(__file__).parent.parent).resolve())
    build = argv[1] if len(argv) > 1 else None
    parsed, judges = candidates(root)
    failures = []
    declared = set()
    if parsed:
        flags = clangsource.Flags(root, build)
        seen = set()
        for result in clangsource.parsed_each(parsed, lambda path, flags: reads_in(path, flags, judges), flags):
            found, named = result if isinstance(result, tuple) else (result, [])
            declared.update(named)
            for item in found:
                if len(item) != 4:  # The source could not be judged at all.
                    failures.append(f"not read: {item[-1]}")
                    continue
                if item[:3] in seen:
                    continue
                seen.add(item[:3])
                relative, line, column, what = item
                failures.append(f"{relative}:{line}:{column}: {what}")
    failures += unguarded(root, declared)
    status = clangsource.verdict(sorted(failures), f"{len(failures)} read(s) of a display mark outside its one reader, "
                                                   "or row(s) of its table that guard nothing")
    if not status:
        print(f"every kind of join and list mark ({len(KINDS)}) is read by its one reader")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
