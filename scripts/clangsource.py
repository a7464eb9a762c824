#!/usr/bin/env python3
"""The sources as the checks read them: the code without its comments and
string literals (positions and lines kept), the functions it defines, and,
where a pattern cannot tell what a call reaches, the source parsed by
libclang with the flags the build gives it.

A check picks its candidate files with a cheap text search first and parses
only those; `parsed_each` spreads them over a few processes. A source that
the build compiles with a precompiled header of system headers (CMake's
cmake_pch.hxx) is read with those headers before it, as the build reads it:
from the header clang precompiled for the build, where libclang can take it
(the same version; the header was not made before a change of the headers
it reads), otherwise from one libclang precompiles once, in the build
folder's clangsource-pch, for every source of every target that takes the
same headers with the same settings. With CLANGSOURCE_PREAMBLES naming a
folder (the planted tables set it), the system headers a source begins with
are precompiled there once for every source that begins with the same ones.

    scripts/clangsource.py code [--keep-strings] <file>...

prints each file's code, as the checks read it, to the standard output.
"""

import ctypes
import fcntl
import functools
import glob
import hashlib
import importlib.machinery
import importlib.util
import json
import multiprocessing
import os
import pathlib
import re
import shlex
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")


def quoted_end(text, start):
    """Where the literal quoted at `start` ends (past its closing quote; at
    the line's end, for one left open), escapes read."""
    end = start + 1
    while end < len(text) and text[end] != text[start] and text[end] != "\n":
        end += 2 if text[end] == "\\" else 1
    return min(end + 1, len(text))


def code_of(text, keep_strings=False):
    """The text with each comment, and each string or character literal
    (unless keep_strings), blanked to spaces: lines and positions kept, the
    quotes of a literal left in place. Raw strings, escapes, a backslash that
    continues a line comment and digit separators (1'000) are read as the
    compiler reads them."""
    out = list(text)
    n = len(text)
    i = 0

    def blank(start, end):
        for at in range(start, end):
            if out[at] != "\n":
                out[at] = " "

    while i < n:
        c = text[i]
        if c == "/" and i + 1 < n and text[i + 1] == "/":
            end = i
            while end < n and text[end] != "\n":
                end += 2 if text[end] == "\\" and end + 1 < n and text[end + 1] == "\n" else 1
            blank(i, end)
            i = end
        elif c == "/" and i + 1 < n and text[i + 1] == "*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif c == '"':
            raw = re.search(r"(?:\bu8|\bu|\bU|\bL)?R$", text[max(0, i - 3):i])
            if raw and (i - len(raw.group(0)) == 0 or not (text[i - len(raw.group(0)) - 1].isalnum()
                                                          or text[i - len(raw.group(0)) - 1] == "_")):
                opening = text.find("(", i)
                delimiter = text[i + 1:opening]
                end = text.find(")" + delimiter + '"', opening)
                end = n if end < 0 else end + len(delimiter) + 2
            else:
                end = quoted_end(text, i)
            if not keep_strings:
                blank(i + 1, end - 1)
            i = end
        elif c == "'":
            # A digit separator sits inside a number: 1'000, 0x1'F.
            before = i - 1
            while before >= 0 and (text[before].isalnum() or text[before] in "_."):
                before -= 1
            if i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_") and text[before + 1].isdigit():
                i += 1
                continue
            end = quoted_end(text, i)
            if not keep_strings:
                blank(i + 1, end - 1)
            i = end
        else:
            i += 1
    return "".join(out)


def line_of(text, at):
    return text.count("\n", 0, at) + 1


def matching(text, open_at, opening="{", closing="}"):
    """Where the bracket opened at `open_at` closes (in code, not raw text)."""
    depth = 0
    for index in range(open_at, len(text)):
        if text[index] == opening:
            depth += 1
        elif text[index] == closing:
            depth -= 1
            if depth == 0:
                return index
    return len(text) - 1


NOT_FUNCTIONS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof", "noexcept",
                 "static_assert", "defined", "Q_DECLARE_METATYPE"}
FUNCTION_HEADER = re.compile(
    r"((?:~?\w+\s*::\s*)*~?(?:operator\s*(?:\(\)|[^\s(]+)|\w+))\s*\((?:[^;{}]|\{[^;{}]*\})*\)"
    r"(?:\s*(?:const|override|final|noexcept(?:\([^)]*\))?|mutable|&|&&|->[^;{}]*|=\s*default))*\s*$", re.S)
SCOPE = re.compile(r"\b(namespace|class|struct|union)\b(?:\s+\[\[[^\]]*\]\])?\s*(\w*)[^;{}()]*$|\bextern\s+\"C\"\s*$")
ACCESS = re.compile(r"\b(?:public|protected|private|signals|Q_SIGNALS|slots|Q_SLOTS)\s*(?:slots\s*)?:(?!:)")


class Function:
    """A function defined in a source: its name as written (Class::name for
    one defined outside its class), its class, where its header starts and
    its body's braces."""

    def __init__(self, name, owner, header, start, end):
        self.name = name
        self.owner = owner
        self.header = header
        self.start = start
        self.end = end

    @property
    def short(self):
        return self.name.split("::")[-1]

    @property
    def qualified(self):
        if "::" in self.name or not self.owner:
            return self.name
        return self.owner + "::" + self.name


def functions(code):
    """Every function defined in the code (comments and strings blanked) at
    the top of a namespace or in a class, in order; a lambda or a local class
    belongs to the function it stands in."""
    found = []

    def scan(start, end, owner):
        header = start
        at = start
        while at < end:
            char = code[at]
            if char == ";":
                header = at + 1
            elif char == "}":
                header = at + 1
            elif char == "{":
                text = ACCESS.sub(" ", re.sub(r"^\s*#.*$", "", code[header:at], flags=re.M))
                close = matching(code, at)
                stripped = text.rstrip()
                scope = SCOPE.search(text)
                if re.search(r"\)\s*:[^;]*[\w>]\s*$", stripped) and not scope:
                    # A member's braced initialiser in a constructor's list.
                    at = close + 1
                    continue
                if re.search(r"\benum\b", text):
                    pass
                elif scope:
                    kind = scope.group(1)
                    scan(at + 1, close, scope.group(2) if kind in ("class", "struct", "union") else owner)
                else:
                    # A constructor's initialiser list follows its parameters.
                    parts = re.split(r"\)\s*:(?!:)", text, maxsplit=1)
                    candidate = parts[0] + ")" if len(parts) > 1 else text
                    match = FUNCTION_HEADER.search(candidate.rstrip())
                    if match and match.group(1).split("::")[-1].strip() not in NOT_FUNCTIONS:
                        name = re.sub(r"\s+", "", match.group(1))
                        found.append(Function(name, owner, header, at, close))
                at = close + 1
                header = at
                continue
            at += 1

    scan(0, len(code), None)
    return found


def function_at(defined, at):
    """The function whose body holds the position, or None."""
    for function in defined:
        if function.start <= at <= function.end:
            return function
    return None


# What libclang needs: Debian's bindings (python3-clang-14) for the system's
# Python, read from their folder when this Python does not find them.
BINDINGS = ("/usr/lib/python3/dist-packages",)
LIBRARIES = ("/usr/lib/llvm-14/lib/libclang-14.so.1", "/usr/lib/llvm-14/lib/libclang.so.1",
             "/usr/lib/x86_64-linux-gnu/libclang-14.so.1")


@functools.lru_cache(maxsize=None)
def cindex():
    try:
        import clang.cindex as module
    except ImportError:
        spec = importlib.machinery.PathFinder.find_spec("clang", list(BINDINGS))
        if spec is None:
            raise
        package = importlib.util.module_from_spec(spec)
        sys.modules["clang"] = package
        spec.loader.exec_module(package)
        import clang.cindex as module
    if not module.Config.loaded:
        for library in LIBRARIES:
            if os.path.exists(library):
                module.Config.set_library_file(library)
                break
    return module


def qt_includes():
    dirs = []
    for base in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/aarch64-linux-gnu/qt6", "/usr/include/qt6"):
        if os.path.isdir(base):
            dirs.append(base)
            dirs += sorted(glob.glob(os.path.join(base, "Qt*")))
            break
    return ["-I" + d for d in dirs]


# Flags that only a compiler's run needs, or that name a precompiled header.
DROPPED_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ", "--output"}
DROPPED = re.compile(r"^(-c|-MD|-MMD|-Winvalid-pch|-fpch-\S*|-Werror\S*|-fsanitize\S*|-fno-sanitize\S*|-fcolor\S*"
                     r"|-fdiagnostics-color\S*)$")


def _named_file(arguments, option, suffix):
    """The file of `suffix` that `option` names, as the compiler's own
    option or handed to its front end (-Xclang option -Xclang file), or None."""
    for index, item in enumerate(arguments[:-1]):
        following = arguments[index + 1]
        if item == option and following.endswith(suffix):
            return following
        if item == "-Xclang" and following == option and index + 3 < len(arguments):
            if arguments[index + 2] == "-Xclang" and arguments[index + 3].endswith(suffix):
                return arguments[index + 3]
    return None


def forced_header(arguments):
    """The header of system headers that the build precompiles and puts
    before the source (CMake's cmake_pch.hxx), or None."""
    return _named_file(arguments, "-include", ".hxx")


def build_pch(arguments):
    """The precompiled header the build itself made and hands the compiler
    (-include-pch, as CMake passes it to clang), or None."""
    return _named_file(arguments, "-include-pch", ".pch")


# The flags a precompiled header records in its language's settings besides
# those the parse keeps: the build's own header is taken only with them.
SANITIZE = re.compile(r"^-f(no-)?sanitize\S*$")


def clean_arguments(arguments, source):
    kept = []
    items = list(arguments[1:])
    index = 0
    while index < len(items):
        item = items[index]
        if item in DROPPED_WITH_VALUE:
            index += 2
            continue
        if item == "-Xclang" and index + 1 < len(items) and items[index + 1] in ("-include-pch", "-include"):
            following = items[index + 3] if index + 3 < len(items) else ""
            if "pch" in following or following.endswith(".hxx"):
                index += 4
                continue
        if item in ("-include", "-include-pch") and index + 1 < len(items) and (
                "pch" in items[index + 1] or items[index + 1].endswith(".hxx")):
            index += 2
            continue
        if DROPPED.match(item) or item == source or os.path.basename(item) == os.path.basename(source):
            index += 1
            continue
        kept.append(item)
        index += 1
    return kept


UNITY_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


class Flags:
    """The flags each source is parsed with: those of compile_commands.json
    in the build folder (a source of a unity batch takes its batch's flags,
    the precompiled header left out), or, with no build, the tree's root and
    the Qt headers. A header takes the flags of its source beside it."""

    def __init__(self, root, build=None):
        self.root = str(pathlib.Path(root).resolve())
        self.by_source = {}
        self.by_dir = {}
        self.directory = {}
        self.forced = {}
        self.built = {}
        self.system_folders = []
        self.build = None
        database = self.find_database(build)
        if database:
            self.build = os.path.dirname(os.path.abspath(database))
            self.read(database)
        self.default = ["-x", "c++", "-std=c++17", "-fPIC", "-I" + self.root] + qt_includes() + \
            ["-DQT_CORE_LIB", "-DQT_GUI_LIB", "-DQT_WIDGETS_LIB"]
        self.joined = None
        self.joined_built = None

    def join_under(self, folder):
        """From now on, a file with no source of its own (a header, or a
        source no target compiles) is read with the include folders and
        defines of every source under the folder together: a helper header
        serves sources of many targets."""
        joined = []
        for source, flags in self.by_source.items():
            if not source.startswith(os.path.join(self.root, folder) + os.sep):
                continue
            for flag in paired(flags, self.directory[source]):
                if flag not in joined:
                    joined.append(flag)
        self.joined = ["-x", "c++"] + [part for flag in joined for part in flag] if joined else None
        # Such a file is read after the header most of those sources are
        # compiled after, where libclang takes it.
        headers = [self.built[source] for source in self.by_source
                   if source.startswith(os.path.join(self.root, folder) + os.sep) and source in self.built]
        self.joined_built = max(headers, key=headers.count) if headers else None

    def find_database(self, build):
        candidates = []
        if build:
            candidates.append(os.path.join(build, "compile_commands.json"))
        candidates += sorted(glob.glob(os.path.join(self.root, "build", "*", "compile_commands.json")),
                             key=os.path.getmtime, reverse=True)
        for candidate in candidates:
            if os.path.isfile(candidate):
                return candidate
        return None

    def read(self, database):
        with open(database, encoding="utf-8") as handle:
            entries = json.load(handle)
        for entry in entries:
            directory = entry.get("directory", ".")
            file = os.path.normpath(os.path.join(directory, entry["file"]))
            arguments = entry.get("arguments") or shlex.split(entry.get("command", ""))
            flags = ["-x", "c++"] + clean_arguments(arguments, entry["file"])
            forced = forced_header(arguments)
            built = build_pch(arguments)
            if built and not os.path.isabs(built):
                built = os.path.normpath(os.path.join(directory, built))
            sanitize = [item for item in arguments if SANITIZE.match(item)]
            for index, item in enumerate(arguments[:-1]):
                folder = arguments[index + 1]
                if item == "-isystem" and folder.startswith("/usr/") and folder not in self.system_folders:
                    self.system_folders.append(folder)
            if forced and not os.path.isabs(forced):
                forced = os.path.normpath(os.path.join(directory, forced))
            sources = [file]
            if re.search(r"/Unity/unity_\d+_cxx\.cxx$", file) and os.path.isfile(file):
                with open(file, encoding="utf-8", errors="replace") as handle:
                    sources = [os.path.normpath(os.path.join(os.path.dirname(file), included))
                               for included in UNITY_INCLUDE.findall(handle.read())]
            for source in sources:
                if source.startswith(self.root) and source not in self.by_source:
                    self.by_source[source] = flags
                    self.directory[source] = directory
                    if forced and os.path.isfile(forced):
                        self.forced[source] = forced
                        if built:
                            self.built[source] = (built, sanitize)
                    self.by_dir.setdefault(os.path.dirname(source), (flags, directory))

    def built_header(self, path):
        """The header the build precompiled for the source (for a header,
        for its source beside it), and the sanitizer settings it was made
        with; (None, []) for none."""
        source = self.source_of(path)
        if source in self.built:
            return self.built[source]
        if self.joined and self.joined_built and self.of(path)[0] is self.joined:
            return self.joined_built
        return None, []

    def forced_header(self, path):
        """The header of system headers the build puts before the source
        (for a header, before its source beside it), or None."""
        return self.forced.get(self.source_of(path))

    def source_of(self, path):
        """The source the build compiles whose flags the file takes: itself,
        or, for a header, its source beside it; else the file's own path."""
        path = os.path.abspath(str(path))
        if path in self.by_source:
            return path
        stem = os.path.splitext(path)[0]
        for suffix in (".cpp", ".cc", ".cxx"):
            if stem + suffix in self.by_source:
                return stem + suffix
        return path

    def of(self, path):
        source = self.source_of(path)
        if source in self.by_source:
            return self.by_source[source], self.directory[source]
        path = os.path.abspath(str(path))
        if self.joined:
            return self.joined, self.root
        if os.path.dirname(path) in self.by_dir:
            return self.by_dir[os.path.dirname(path)]
        if self.by_source:
            first = next(iter(self.by_source))
            return self.by_source[first], self.directory[first]
        return self.default, self.root


PAIRED = ("-I", "-isystem", "-D", "-U", "-iquote", "-idirafter")


def paired(flags, directory):
    """The flags of a source that say how its text reads (include folders,
    defines, the language's version), each with its value, a relative
    folder made the build's."""
    found, index = [], 0
    while index < len(flags):
        flag = flags[index]
        if flag in PAIRED and index + 1 < len(flags):
            value = flags[index + 1]
            if flag != "-D" and flag != "-U" and not os.path.isabs(value):
                value = os.path.join(directory, value)
            found.append((flag, value))
            index += 2
            continue
        if flag.startswith("-I") and not os.path.isabs(flag[2:]):
            found.append(("-I" + os.path.join(directory, flag[2:]),))
        elif flag.startswith(PAIRED + ("-std=",)) or flag in ("-fPIC", "-fPIE", "-fpic", "-fpie"):
            found.append((flag,))
        index += 1
    return found


def arguments_of(path, flags):
    """The arguments libclang parses the source with."""
    arguments, directory = flags.of(path)
    # Relative include folders are the build's.
    arguments = [("-I" + os.path.join(directory, a[2:])) if a.startswith("-I") and not os.path.isabs(a[2:])
                 else a for a in arguments]
    if str(path).endswith((".h", ".hpp")):
        arguments = ["-x", "c++-header"] + [a for a in arguments if a not in ("-x", "c++")]
    return arguments + ["-Wno-everything"]


# Where the precompiled preambles of a run are kept, when the environment
# names a folder: a table of planted sources, most of which begin with the
# same system headers, parses those headers once.
PREAMBLES = "CLANGSOURCE_PREAMBLES"
SYSTEM_INCLUDE = re.compile(r"\s*#\s*include\s*<[^>]+>\s*$")


def preamble_of(path):
    """The system headers the source begins with, one #include a line."""
    lines = []
    with open(path, encoding="utf-8", errors="replace") as handle:
        for line in handle:
            if not SYSTEM_INCLUDE.match(line):
                break
            lines.append(line.strip())
    return lines


def precompiled(path, arguments, root):
    """The precompiled header of the system headers the source begins with,
    made once for each set of them and flags; None where there is no folder
    for them, no such header, or the headers do not compile. The tree's own
    folder is left out of the header's flags: it names only system
    headers."""
    folder = os.environ.get(PREAMBLES)
    lines = preamble_of(path) if folder else []
    if not lines:
        return None
    language = ["-x", "c++-header"] + [a for a in arguments if a not in ("-x", "c++", "c++-header", "-I" + root)]
    key = hashlib.sha1("\0".join(lines + language).encode()).hexdigest()
    made = os.path.join(folder, key + ".pch")
    if not os.path.exists(made):
        os.makedirs(folder, exist_ok=True)
        # Another process may make the same one: each writes its own, and
        # the last one stands.
        if not save_header(os.path.join(folder, f"{key}.{os.getpid()}.h"), "\n".join(lines) + "\n", language, made):
            return None
    return made


def save_header(header, text, language, made):
    """Writes `text` as `header`, precompiles it with the flags `language`
    and puts the result at `made`; whether the headers compiled."""
    ci = cindex()
    with open(header, "w", encoding="utf-8") as handle:
        handle.write(text)
    try:
        unit = ci.Index.create().parse(header, args=language, options=ci.TranslationUnit.PARSE_INCOMPLETE)
    except ci.TranslationUnitLoadError:
        return False
    if any(d.severity >= ci.Diagnostic.Error for d in unit.diagnostics):
        return False
    unit.save(header + ".pch")
    os.replace(header + ".pch", made)
    return True


# The flags a precompiled header of system headers is made with: those of
# the source that set the language (its version, the optimization level that
# defines __OPTIMIZE__, the code model), and the system's include folders of
# every source the build compiles. The source's own folders and defines stay
# out: the system headers read none of them, and the compiler takes those of
# the source beside the header's. Sources of many targets then share one.
HEADER_DROPPED = re.compile(r"^(-W\S*|-w|-D\S*|-U\S*|-I\S*|-iquote\S*|-fmacro-prefix-map=\S*|-g\S*)$")


def header_arguments(arguments, system_folders):
    kept, index = [], 0
    while index < len(arguments):
        item = arguments[index]
        if item in ("-I", "-D", "-U", "-iquote", "-isystem", "-x"):
            index += 2
            continue
        if not HEADER_DROPPED.match(item) and item not in ("c++", "c++-header"):
            kept.append(item)
        index += 1
    return ["-x", "c++-header"] + kept + [part for folder in system_folders for part in ("-isystem", folder)]


def build_header(path, arguments, flags):
    """The build's header of system headers, precompiled by libclang for the
    source, made once for each such header and its flags; None for a source
    the build compiles without one, or where it does not compile."""
    forced = flags.forced_header(path)
    folder = os.environ.get(PREAMBLES) or (os.path.join(flags.build, "clangsource-pch") if flags.build else None)
    if not forced or not folder:
        return None
    language = header_arguments(arguments, flags.system_folders)
    with open(forced, encoding="utf-8", errors="replace") as handle:
        text = handle.read()
    key = hashlib.sha1("\0".join([text] + language).encode()).hexdigest()
    made = os.path.join(folder, key + ".pch")
    os.makedirs(folder, exist_ok=True)
    # One process makes it while the others (of this check, and of the
    # checks that run beside it) wait for it.
    with open(os.path.join(folder, key + ".lock"), "w", encoding="utf-8") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        # The header stays beside it: a precompiled header names the file it
        # was made of.
        if not os.path.exists(made) and not save_header(os.path.join(folder, key + ".h"), text, language, made):
            return None
    return made


def local_index():
    """The index a source is parsed in: the top of its unit holds only the
    declarations parsed for it, not those a precompiled header holds (tens
    of thousands, each read from the header when a walk meets it), and the
    functions made from templates for the source, which _tops leaves out."""
    return cindex().Index.create(excludeDecls=True)


# The precompiled headers this process has read with each set of flags. A
# header's first read checks it against the headers it was made of (a look
# at each of thousands of files, a third of a small source's parse) and
# against the flags; a later read with the same flags takes it as it is.
_HEADERS_READ = set()


def with_header(path, arguments, header):
    """The source parsed with `arguments` after the precompiled `header`, or
    None where libclang cannot take the header (made of other headers on the
    disk, or with other settings)."""
    ci = cindex()
    key = (header, tuple(arguments))
    trusted = key in _HEADERS_READ
    try:
        unit = local_index().parse(str(path), args=arguments + ["-include-pch", header] +
                                   (["-Xclang", "-fno-validate-pch"] if trusted else []),
                                   options=ci.TranslationUnit.PARSE_INCOMPLETE)
    except ci.TranslationUnitLoadError:
        unit = None
    if unit is None or any(d.severity >= ci.Diagnostic.Error and d.location.file is None for d in unit.diagnostics):
        if trusted:
            # The header changed since it was read: it is checked again.
            _HEADERS_READ.discard(key)
            return with_header(path, arguments, header)
        return None
    _HEADERS_READ.add(key)
    return unit


def parse(path, flags):
    """The translation unit of the source, parsed with its flags; a header
    the tree has not generated yet (a protocol's, a form's) leaves the parts
    that use it unresolved, the rest stands. The system headers come from
    the header the build precompiled for the source (clang's, which libclang
    of the same version reads, with the build's sanitizer settings that it
    records), or, where there is none or libclang cannot take it, from one
    it precompiles itself; a header of its own that it cannot take is made
    again, and the source is read without it if that fails too."""
    ci = cindex()
    arguments = arguments_of(path, flags)
    pch = precompiled(path, arguments, flags.root)
    built, sanitize = flags.built_header(path)
    if pch:
        unit = with_header(path, arguments, pch)
        if unit is not None:
            return unit
        arguments += ["-include-pch", pch]
    elif built and os.path.isfile(built):
        unit = with_header(path, arguments + sanitize, built)
        if unit is not None:
            return unit
    if not pch:
        for attempt in range(2):
            made = build_header(path, arguments, flags)
            if not made:
                break
            unit = with_header(path, arguments, made)
            if unit is not None:
                return unit
            try:
                os.remove(made)
            except OSError:
                pass
    return local_index().parse(str(path), args=arguments, options=ci.TranslationUnit.PARSE_INCOMPLETE)


def walk(cursor):
    """Every cursor under this one, in order."""
    stack = [cursor]
    while stack:
        current = stack.pop()
        yield current
        stack.extend(reversed(list(current.get_children())))


def file_tops(unit, path):
    """The declarations at the top of the translation unit that the source
    itself holds (where the macro that writes one is used, for one a macro
    writes), in order. The unit holds every declaration of its headers at
    its top, the precompiled ones too, tens of thousands: each is told by
    its file's handle, without the file's name or the cursor made for it."""
    ci = cindex()
    wanted = ci.File.from_name(unit, os.path.abspath(str(path)))
    if not wanted:
        return []
    wanted = ctypes.cast(wanted, ctypes.c_void_p).value
    return _tops(unit, lambda handle, child: handle == wanted)


def _tops(unit, takes):
    """The declarations at the top of the translation unit that
    takes(handle of the file where it stands, the cursor) takes, in order."""
    ci = cindex()
    library = ci.conf.lib
    if not hasattr(library.clang_getExpansionLocation, "argtypes") or \
            library.clang_getExpansionLocation.argtypes is None:
        library.clang_getExpansionLocation.argtypes = [ci.SourceLocation, ctypes.POINTER(ctypes.c_void_p),
                                                       ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
        library.clang_getExpansionLocation.restype = None
    get_location = library.clang_getCursorLocation
    expansion = library.clang_getExpansionLocation
    found = []
    handle = ctypes.c_void_p()

    def visitor(child, parent, data):
        expansion(get_location(child), ctypes.byref(handle), None, None, None)
        if handle.value and takes(handle.value, child):
            child._tu = unit
            if not instantiated(child):
                found.append(child)
        return 1  # CXChildVisit_Continue

    library.clang_visitChildren(unit.cursor, ci.callbacks["cursor_visit"](visitor), None)
    return found


def instantiated(cursor):
    """Whether the declaration is a function the compiler made from a
    template for a use, not one the source writes: it stands where its
    template stands. (A specialization the source writes stands apart.)"""
    template = cindex().conf.lib.clang_getSpecializedCursorTemplate(cursor)
    return template is not None and template != cursor and template.location == cursor.location


def tops_within(unit, takes_file):
    """The declarations at the top of the translation unit that stand in a
    file takes_file(its absolute path) takes (a source and the headers of
    the tree that it includes), in order. Each file's name is asked once,
    by its handle."""
    taken = {}

    def takes(handle, child):
        if handle not in taken:
            child._tu = unit
            file = child.location.file
            taken[handle] = file is not None and takes_file(os.path.abspath(file.name))
        return taken[handle]

    return _tops(unit, takes)


def walk_file(unit, path):
    """Every cursor of the translation unit that the source itself holds
    (not its headers'), in order."""
    for top in file_tops(unit, path):
        yield from walk(top)


def in_file(cursor, path):
    location = cursor.location
    return location.file is not None and os.path.samefile(location.file.name, path) \
        if location.file is not None and os.path.exists(location.file.name) else False


def spelled_at(cursor):
    """Where the cursor is spelt, as (absolute path, line, column), or None:
    within a macro's argument, where the argument is written, not where the
    macro is used (two lambdas given to ASSERT_TRUE are told apart)."""
    ci = cindex()
    function = ci.conf.lib.clang_getSpellingLocation
    if function.argtypes is None:
        function.argtypes = [ci.SourceLocation, ctypes.POINTER(ci.c_object_p), ctypes.POINTER(ctypes.c_uint),
                             ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint)]
        function.restype = None
    file, line, column, offset = ci.c_object_p(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    function(cursor.location, ctypes.byref(file), ctypes.byref(line), ctypes.byref(column), ctypes.byref(offset))
    if not file:
        return None
    name = ci.File(file).name
    return (os.path.normpath(os.path.abspath(name)), line.value, column.value)


def owner_of(cursor):
    """The class a declaration belongs to, as 'Class' (or '')."""
    parent = cursor.semantic_parent
    return parent.spelling if parent is not None else ""


def qualified(cursor):
    """The declaration's name with its namespaces and classes, inline
    namespaces of the standard library left out."""
    parts = []
    while cursor is not None and cursor.kind.name != "TRANSLATION_UNIT":
        name = cursor.spelling
        if name and not (name.startswith("__") or name in ("_V2",)):
            parts.append(name)
        cursor = cursor.semantic_parent
    return "::".join(reversed(parts))


_JOB = None


def _judge_one(index):
    judge, paths, flags = _JOB
    try:
        return judge(paths[index], flags)
    except Exception as error:  # A source that cannot be read at all is told, not hidden.
        return [(0, 0, f"{paths[index]}: {error!r}")]


# How many sources a process of the pool takes at the least: each starts
# libclang afresh (a quarter of a second and more), which a few sources
# judged in this process do not repay.
SOURCES_A_PROCESS = 8


def parsed_each(paths, judge, flags, processes=None):
    """judge(path, flags) for each path, spread over a few processes (the
    results are plain values), in the order of the paths."""
    global _JOB
    paths = list(paths)
    if not paths:
        return []
    _JOB = (judge, paths, flags)
    processes = processes or max(1, min(len(paths) // SOURCES_A_PROCESS, len(os.sched_getaffinity(0)), 4))
    if processes == 1 or len(paths) == 1:
        return [_judge_one(index) for index in range(len(paths))]
    with multiprocessing.get_context("fork").Pool(processes) as pool:
        return pool.map(_judge_one, range(len(paths)), chunksize=1)


def sources(root, bases, suffixes=SOURCE_SUFFIXES):
    """The sources under the folders of the root, sorted."""
    root = pathlib.Path(root)
    found = []
    for base in bases:
        folder = root / base
        if folder.is_dir():
            found += [p for p in folder.rglob("*") if p.suffix in suffixes and p.is_file()]
    return sorted(found)


def verdict(failures, advice=None):
    """A check's exit status: each failure on a line of the standard error,
    then, when there are any, the advice."""
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures and advice:
        print(advice, file=sys.stderr)
    return 1 if failures else 0


def main(argv):
    if not argv or argv[0] != "code":
        print(__doc__, file=sys.stderr)
        return 2
    keep = "--keep-strings" in argv
    for name in [a for a in argv[1:] if a != "--keep-strings"]:
        with open(name, encoding="utf-8", errors="replace") as handle:
            sys.stdout.write(code_of(handle.read(), keep_strings=keep))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
