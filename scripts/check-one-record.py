#!/usr/bin/env python3
"""Fails on a read of a server reply's list at its first record outside the
one piece of code that reads it (library/gui/framework/onerecord.h).

A lookup of one record (a record by its id, a key by its object and holder,
a revision by its start) is answered with a list, and only a list of
exactly one names the record: none is a record deleted elsewhere, several
are no answer. A site that reads the list at its first record decides that
apart, and the revision history once showed an empty page, without a word,
for a revision that the server answered with none or two. So a reply's list
is read at index 0 only by OneRecord (and OneRecordIn), which gives the
record or why there is none, never an empty record in its place.

A reply is a generated record (derived from google::protobuf::Message)
whose class's name ends in "Reply"; its list is a repeated field, read by
its accessor (`reply.document(0)`, `reply.mutable_document(0)`) or through
the list (`reply.document().Get(0)`, `Mutable(0)`, `[0]`), at an index
that the compiler evaluates to 0. Nor is a reply's list searched for one
record by hand (a loop over it that leaves at the first record a
condition of it picks, or std::find_if or any_of with a predicate of the
record), as a lookup by id once told two records of the id, or one of
another id, as the record or as deleted elsewhere: OneRecord::ReadId and
ListedRecordIn decide that, also for a list handed to a function of the
file that searches it. Calls are read by libclang with the build's flags
(scripts/clangsource.py); a candidate that is not parsed fails. The test
server is not the client and is not read.

    scripts/check-one-record.py [source-dir] [build-dir]
"""

import ctypes
import os
import pathlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clangsource  # noqa: E402

ROOTS = ("library", "product")
LEFT_OUT = ("product/testserver/",)
SHARED = "library/gui/framework/onerecord.h"
# A file that names a reply and spells a 0 (an index, or a constant that
# holds one), an index operator, a list's read, a loop or a search.
CANDIDATE = re.compile(r"\b0\b|\[|\bGet\s*\(|\bMutable\s*\(|\bfor\s*\(|\bfind_if|\bany_of")
SEARCHES = ("find_if", "find_if_not", "any_of")
REPLY = re.compile(r"Reply\b")
LISTS = ("RepeatedPtrField", "RepeatedField")
LIST_READS = ("Get", "Mutable", "operator[]", "at")
MESSAGE = "google::protobuf::Message"


def evaluated(cursor):
    """The integer the compiler makes of the expression, or None."""
    library = clangsource.cindex().conf.lib
    if getattr(library.clang_Cursor_Evaluate, "restype", None) is not ctypes.c_void_p:
        library.clang_Cursor_Evaluate.argtypes = [clangsource.cindex().Cursor]
        library.clang_Cursor_Evaluate.restype = ctypes.c_void_p
        library.clang_EvalResult_getKind.argtypes = [ctypes.c_void_p]
        library.clang_EvalResult_getKind.restype = ctypes.c_int
        library.clang_EvalResult_getAsLongLong.argtypes = [ctypes.c_void_p]
        library.clang_EvalResult_getAsLongLong.restype = ctypes.c_longlong
        library.clang_EvalResult_dispose.argtypes = [ctypes.c_void_p]
        library.clang_EvalResult_dispose.restype = None
    result = library.clang_Cursor_Evaluate(cursor)
    if not result:
        return None
    try:
        return library.clang_EvalResult_getAsLongLong(result) if library.clang_EvalResult_getKind(result) == 1 \
            else None
    finally:
        library.clang_EvalResult_dispose(result)


def is_message(declaration, seen=None):
    """Whether the class derives from google::protobuf::Message."""
    seen = seen if seen is not None else set()
    definition = declaration.get_definition() if declaration is not None else None
    if definition is None or definition.hash in seen:
        return False
    seen.add(definition.hash)
    for child in definition.get_children():
        if child.kind.name != "CXX_BASE_SPECIFIER":
            continue
        base = child.referenced or child.type.get_declaration()
        if base is None:
            continue
        if clangsource.qualified(base) == MESSAGE or is_message(base, seen):
            return True
    return False


def is_reply(declaration):
    return declaration is not None and declaration.kind.name in ("CLASS_DECL", "STRUCT_DECL") \
        and declaration.spelling.endswith("Reply") and is_message(declaration)


def is_list_accessor(method):
    """A reply's accessor of a repeated field by index: its class holds the
    field's `_size()` beside it."""
    owner = method.semantic_parent
    if not is_reply(owner) or len(list(method.get_arguments())) != 1:
        return False
    field = method.spelling[len("mutable_"):] if method.spelling.startswith("mutable_") else method.spelling
    definition = owner.get_definition()
    return definition is not None and any(child.spelling == field + "_size" for child in definition.get_children())


def reaches_reply(expression, seen=None):
    """Whether the expression reads a list of a reply (a call of one of its
    accessors), also through a variable that holds the list."""
    seen = seen if seen is not None else set()
    for cursor in clangsource.walk(expression):
        referenced = cursor.referenced if cursor.kind.name in ("CALL_EXPR", "DECL_REF_EXPR") else None
        if referenced is None:
            continue
        if cursor.kind.name == "CALL_EXPR" and is_reply(referenced.semantic_parent):
            return True
        if referenced.kind.name == "VAR_DECL" and referenced.hash not in seen:
            seen.add(referenced.hash)
            if reaches_reply(referenced, seen):
                return True
    return False


def refers_to(expression, declaration):
    return any(cursor.kind.name == "DECL_REF_EXPR" and cursor.referenced is not None
               and cursor.referenced.hash == declaration.hash for cursor in clangsource.walk(expression))


def leaves_on_match(body, record):
    """Whether the loop's body leaves it (return, break) under a condition
    that reads the record (compares it, or asks a predicate of it)."""
    for cursor in clangsource.walk(body):
        if cursor.kind.name != "IF_STMT":
            continue
        children = list(cursor.get_children())
        if len(children) < 2 or not refers_to(children[0], record):
            continue
        if any(each.kind.name in ("RETURN_STMT", "BREAK_STMT") for each in clangsource.walk(children[1])):
            return True
    return False


def handed_a_reply(function, parameter, calls):
    """Whether a call of the file hands the function's parameter a reply's
    list."""
    parameters = [each for each in function.get_children() if each.kind.name == "PARM_DECL"]
    if parameter.hash not in [each.hash for each in parameters]:
        return False
    index = [each.hash for each in parameters].index(parameter.hash)
    for call in calls:
        if call.spelling != function.spelling:
            continue
        arguments = list(call.get_arguments())
        if index < len(arguments) and reaches_reply(arguments[index]):
            return True
    return False


def searched_list(range_expression, calls):
    """Whether the list a search walks is a reply's: read there, or the
    parameter of a function of the file that a call hands one."""
    if reaches_reply(range_expression):
        return True
    for cursor in clangsource.walk(range_expression):
        if cursor.kind.name == "DECL_REF_EXPR" and cursor.referenced is not None \
                and cursor.referenced.kind.name == "PARM_DECL":
            function = cursor.referenced.semantic_parent
            if function is not None and handed_a_reply(function, cursor.referenced, calls):
                return True
    return False


def searches(cursors, calls):
    """(line, column, what) of each search of a reply's list for one record."""
    found = []
    for cursor in cursors:
        if cursor.kind.name == "CXX_FOR_RANGE_STMT":
            children = list(cursor.get_children())
            record = next((each for each in children if each.kind.name == "VAR_DECL"), None)
            if record is None or len(children) < 3:
                continue
            if leaves_on_match(children[-1], record) and searched_list(children[-2], calls):
                found.append((cursor.location.line, cursor.location.column, "a reply's list searched for one record"))
        elif cursor.kind.name == "CALL_EXPR" and cursor.spelling in SEARCHES:
            arguments = list(cursor.get_arguments())
            lambdas = [each for argument in arguments for each in clangsource.walk(argument)
                       if each.kind.name == "LAMBDA_EXPR"]
            if len(arguments) < 3 or not lambdas:
                continue
            parameters = [each for each in lambdas[0].get_children() if each.kind.name == "PARM_DECL"]
            if parameters and refers_to(lambdas[0], parameters[0]) \
                    and searched_list(arguments[0], calls):
                found.append((cursor.location.line, cursor.location.column,
                              f"a reply's list searched for one record by {cursor.spelling}"))
    return found


def first_record_reads(path, flags):
    """(line, column, what) of each read of a reply's list at index 0, and
    of each search of one for one record."""
    unit = clangsource.parse(path, flags)
    cursors = list(clangsource.walk_file(unit, path))
    calls = [each for each in cursors if each.kind.name == "CALL_EXPR"]
    found = searches(cursors, calls)
    for cursor in cursors:
        if cursor.kind.name != "CALL_EXPR":
            continue
        method = cursor.referenced
        if method is None or method.kind.name not in ("CXX_METHOD", "FUNCTION_DECL"):
            continue
        arguments = list(cursor.get_arguments())
        if not arguments or evaluated(arguments[-1]) != 0:
            continue
        if method.kind.name == "CXX_METHOD" and is_list_accessor(method):
            found.append((cursor.location.line, cursor.location.column,
                          f"{method.semantic_parent.spelling}::{method.spelling}(0)"))
            continue
        if method.spelling in LIST_READS and method.semantic_parent is not None \
                and method.semantic_parent.spelling in LISTS:
            children = list(cursor.get_children())
            if children and reaches_reply(children[0]):
                found.append((cursor.location.line, cursor.location.column, f"a reply's list read by {method.spelling}(0)"))
    return found


def main(argv):
    root = pathlib.Path(argv[0] if argv else pathlib.Path(__file__).parent.parent)
    build = argv[1] if len(argv) > 1 else None
    candidates = []
    for path in clangsource.sources(root, ROOTS, (".cpp", ".h")):
        relative = path.relative_to(root).as_posix()
        if relative == SHARED or relative.startswith(LEFT_OUT):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        code = clangsource.code_of(text)
        if CANDIDATE.search(code) and REPLY.search(code):
            candidates.append(path)
    failures = []
    if candidates:
        flags = clangsource.Flags(root, build)
        for path, found in zip(candidates, clangsource.parsed_each(candidates, first_record_reads, flags)):
            relative = path.relative_to(root).as_posix()
            for line, _, what in found:
                if line == 0:
                    failures.append(f"{relative}: not parsed: {what}")
                else:
                    failures.append(f"{relative}:{line}: {what}")
    return clangsource.verdict(failures, "a reply's list is read at its first record, or searched for one record, "
                                         "only by OneRecord (library/gui/framework/onerecord.h): it gives the one "
                                         "record a lookup answers, or why there is none, never an empty record in "
                                         "its place")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
