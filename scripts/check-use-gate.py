#!/usr/bin/env python3
"""Fails when a text can leave the client, or come into a record, outside the
use gate: every clipboard, primary selection, drag (the client's own, or a
base class's from the data a mimeData override hands it), printer, print
dialog or preview, file written (of any kind, by any spelling: a Qt open
mode, a stream, the C library's fopen, freopen or fdopen with a mode that
writes, a descriptor, a picture or a pixmap saved, a settings write),
program started or handed a path (QProcess, QDesktopServices), and paste or
drop into a text widget of library/ and product/ is reached only through
the text widgets' outlets, each of which asks its window's UseGate
(library/gui/framework/usegate.h). A call by a name in a string
(invokeMethod(…, "paste")) is a call. Only code counts: comments and string
literals are read as the compiler reads them.

Where a name alone cannot tell what a call reaches (a `save` of a picture
or a pixmap against a document's own save, a settings write through a
class of the client's), the candidate files are parsed by libclang with the
build's flags (scripts/clangsource.py).

A new way out goes through the outlets; the few sites below that handle the
clipboard, a drag or a file for something of the client's own (a record's
ids moved within the client, a web address the user typed, a resource
copied for the spell checker, an option of the user's) are named one by one,
by their function, with why. An entry that names no site left fails.

A search through a key that another user gave, and a document opened from a
message through the user's key to it, are uses too: a file that runs a
key's search dialog, or opens a document key, asks its gate for that use
(Use::Search, Use::OpenAttachment), or the site is named below, by its
function, with why it need not. So is a function whose dialog's choice needs
no judgement (a picture to insert, the user's own group).

A use is judged at the moment it takes effect. A function that runs a file
or print dialog (exec, open or show; the dialog held by value, by pointer or
in a smart pointer), or a dialog that picks people or records for a use,
names the gate's use (Use::...) after the dialog has run, or in the slot
its choice reaches, directly or through a function of its file that names
one, so that a right taken away while the dialog stood open holds; a print
preview names it after its paint request, where a print from the preview
takes effect; the editor's intake of what comes from elsewhere
(insertFromMimeData) names Use::Paste.

    scripts/check-use-gate.py [source-dir] [build-dir]
"""

import os
import pathlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clangsource  # noqa: E402

ROOTS = ("library", "product")

# What lets a text out, or into a record, as the code spells it.
WAYS_OUT = re.compile("|".join((
    r"\bQClipboard\b", r"\bclipboard\s*\(\s*\)", r"\bsetMimeData\b", r"\bnew\s+QMimeData\b",
    r"\bmake_(?:unique|shared)\s*<\s*QMimeData\b", r"\bQMimeData\s+\w+\s*[;({]",
    # A base class's drag or copy takes the data an override hands it.
    r"\bQMimeData\s*\*\s*(?:\w+\s*::\s*)*(?:mimeData|createMimeDataFromSelection)\s*\(",
    r"\bsetDragEnabled\s*\(\s*true\b", r"\bsetDragDropMode\s*\([^;]*\b(?:DragOnly|DragDrop|InternalMove)\b",
    r"\bQDrag\b", r"\bQPrinter\b", r"\bQPrintDialog\b", r"\bQPrintPreviewDialog\b", r"\bQPrintPreviewWidget\b",
    r"\bpaintRequested\b", r"\bsetOutputFileName\b", r"\bQTextDocumentWriter\b", r"\bQPdfWriter\b",
    r"\bQImageWriter\b", r"\bQSaveFile\b", r"\bQTemporaryFile\b", r"\bQTemporaryDir\b",
    # A write mode, whatever names its enumeration (QIODevice, QIODeviceBase, QFile, OpenModeFlag).
    r"::\s*(?:WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b",
    r"\bQFile\s*::\s*(?:copy|link|rename)\b", r"\b(?:basic_|w)?o?fstream\b", r"\b(?:basic_|w)?filebuf\b",
    r"\bO_(?:WRONLY|RDWR|CREAT|TRUNC|APPEND)\b", r"(?<![\w.>])(?:std\s*::\s*|::\s*)?(?:popen|tmpfile|mkstemp\w*|creat"
    r"|system|execv\w*|execl\w*|posix_spawn\w*)\s*\(",
    r"\bQProcess\b", r"\bQDesktopServices\b",
    r"\bgrab\s*\(\s*\)\s*(?:\.|->)\s*save\s*\(",
    r"\binsertFromMimeData\b", r"\bcanInsertFromMimeData\b", r"\bpaste\s*\(\s*\)",
    # A paste reached through a pointer to it (connect, invokeMethod).
    r"&\s*(?:\w+\s*::\s*)+paste\b",
)))
# The C library's opening of a file: a way out unless its mode is a literal
# that only reads.
FOPEN = re.compile(r"(?<![\w.>])(?:std\s*::\s*|::\s*)?(?:fopen|fopen64|freopen|fdopen)\s*\(")
READ_MODE = re.compile(r'^"[rbe]+"$')
# A call named by a string: the way out it names.
BY_NAME = re.compile(r"\b(?:invokeMethod|connect)\s*\(")
NAMED_OUTLETS = re.compile(r"^\d?(?:paste|cut|copy|print\w*|export\w*|save\w*|setMimeData|setText|setImage"
                           r"|setPixmap|insertFromMimeData|dropEvent)(?:\(.*\))?$")
# Where a name alone cannot tell: parsed. <class> <method>
RESOLVED = {("QImage", "save"), ("QPixmap", "save"), ("QPicture", "save"), ("QSettings", "setValue")}
# A call of one (not its declaration): after a member access, an operator,
# a bracket or a return.
RESOLVED_CANDIDATE = re.compile(r"(?:\.|->|^|[;{}(!=,&|?:]|\breturn)\s*(save|setValue)\s*\(", re.M)
TEXT_WIDGET = re.compile(r"\b(QTextEdit|QPlainTextEdit|QTextBrowser|AbstractTextReader|AbstractTextEditor|TextReader"
                         r"|TextEditor|DocumentEditor|MessageEditor)\b")
DROP = re.compile(r"\bdropEvent\b|\bQDropEvent\b|\bQEvent\s*::\s*Drop\b")

# Why a site may.
OUTLETS = "the outlets: each export, print, preview and copy asks the gate first and again as it takes effect"
EDITOR = "the editor's cut, drag, paste and drop; each asks the gate"
RESOURCE = "a resource of the client's own (the spelling dictionary) copied for the spell checker"
OPTIONS = "an option of the user's own, no text"
MESSAGE_IDS = "a message row's ids, moved between folders"
DOCUMENT_IDS = "a document row's ids, cut or copied between folders"
NO_BASE_DRAG = "the view's own drag of a row's ids: its mouseMoveEvent never lets the base's drag start"
HOLDS_ROW = "whether the clipboard holds a document row"
PRINTER = "the printer the outlets make, which times the pages they print and prints nothing of itself"
# <path> <function, or the member a header declares> <why it may>
ALLOWED = (
    ("library/gui/richtext/abstracttextreader.cpp", "AbstractTextReader::exportToTextFile", OUTLETS),
    ("library/gui/richtext/abstracttextreader.cpp", "AbstractTextReader::exportToPdfFile", OUTLETS),
    ("library/gui/richtext/abstracttextreader.cpp", "AbstractTextReader::print", OUTLETS),
    ("library/gui/richtext/abstracttextreader.cpp", "AbstractTextReader::printPreview", OUTLETS),
    ("library/gui/richtext/abstracttextreader.cpp", "AbstractTextReader::printOn", OUTLETS),
    ("library/gui/richtext/abstracttextreader.h", "printOn", OUTLETS),
    ("library/gui/richtext/abstracttextreader.cpp", "AbstractTextReader::printLeaving", OUTLETS),
    ("library/gui/richtext/abstracttextreader.h", "printLeaving", OUTLETS),
    ("library/gui/richtext/timedprinter.h", "TimedPrinter", PRINTER),
    ("library/gui/richtext/timedprinter.cpp", "TimedPrinter", PRINTER),
    ("library/gui/richtext/timedprinter.cpp", "TimedPrinter::newPage", PRINTER),
    ("library/gui/richtext/abstracttextreader.cpp",
     "AbstractTextReader::createMimeDataFromSelection", "the outlets: the selection handed out, released by the gate when first taken"),
    ("library/gui/richtext/abstracttextreader.h", "createMimeDataFromSelection",
     "the outlets: the selection handed out, released by the gate when first taken"),
    ("library/gui/richtext/abstracttexteditor.h", "createMimeDataFromSelection", EDITOR),
    ("library/gui/richtext/abstracttexteditor.h", "canInsertFromMimeData", EDITOR),
    ("library/gui/richtext/abstracttexteditor.h", "insertFromMimeData", EDITOR),
    ("library/gui/richtext/abstracttexteditor.cpp", "AbstractTextEditor::createMimeDataFromSelection", EDITOR),
    ("library/gui/richtext/abstracttexteditor.cpp", "AbstractTextEditor::canInsertFromMimeData", EDITOR),
    ("library/gui/richtext/abstracttexteditor.cpp", "AbstractTextEditor::insertFromMimeData", EDITOR),
    ("library/gui/richtext/abstracttexteditor.cpp", "AbstractTextEditor::pasteFromClipboard", EDITOR),
    ("library/gui/richtext/textreader.h",
     "createMimeDataFromSelection", "the chain reader's drag, which asks the gate first"),
    ("library/gui/richtext/textreader.cpp",
     "TextReader::createMimeDataFromSelection", "the chain reader's drag, which asks the gate first"),
    ("library/gui/richtext/selectionmimedata.cpp",
     "SelectionMimeData::write", "the selection handed out, released by the gate when first taken"),
    ("library/gui/dialogs/urlwidgets.cpp", "UrlToolButton::performDrag", "a web address that the user gave, dragged"),
    ("library/gui/framework/resourcecopy.h", "CopyResourceToTempororyFile", RESOURCE),
    ("library/gui/framework/resourcecopy.cpp", "CopyResourceToTempororyFile", RESOURCE),
    ("product/client/clientstartup.cpp", "CopyResource", "the temporary files of the dictionary's copy"),
    ("product/client/clientstartup.cpp",
     "ClientStartup::DictionaryCopies", "the temporary files of the dictionary's copy"),
    ("library/gui/framework/settings.cpp", "Settings::setPictureDirectories",
     "the folders the user chose to find pictures in"),
    ("library/gui/framework/settings.cpp", "Settings::setChangedValue", "a window's size and place"),
    ("library/network/networksettings.cpp", "NetworkSettings::setServerName", "the server the user chose to log on to"),
    ("library/network/networksettings.cpp", "NetworkSettings::setServerPort", "the server the user chose to log on to"),
    ("library/network/networksettings.cpp", "NetworkSettings::setDefaultTimeZone", "the time zone the user chose"),
    ("library/gui/dialogs/documenteditoroptionsdialog.cpp", "DocumentEditorOptionsDialog::saveDisplayOptions", OPTIONS),
    ("library/gui/dialogs/documenteditoroptionsdialog.cpp", "DocumentEditorOptionsDialog::saveAreaOptions", OPTIONS),
    ("library/gui/dialogs/documenteditoroptionsdialog.cpp", "DocumentEditorOptionsDialog::saveBreakOptions", OPTIONS),
    ("library/gui/dialogs/messagebrowseroptionsdialog.cpp", "MessageBrowserOptionsDialog::saveValues", OPTIONS),
    ("product/client/view/messages/browser/messagebrowserdrag.cpp", "CreateMessageMimeData", MESSAGE_IDS),
    ("product/client/view/messages/browser/messagebrowsermainpanetreewidget.cpp",
     "MessageBrowserMainPaneTreeWidget::performDrag", MESSAGE_IDS),
    ("product/client/view/messages/browser/messagebrowsermainpanetreewidget.cpp",
     "MessageBrowserMainPaneTreeWidget::MessageBrowserMainPaneTreeWidget", NO_BASE_DRAG),
    ("product/client/view/documents/browser/documentbrowserdrops.cpp", "ItemMimeData", DOCUMENT_IDS),
    ("product/client/view/documents/browser/mainpanelistwidget.cpp", "MainPaneListWidget::performDrag", DOCUMENT_IDS),
    ("product/client/view/documents/browser/mainpanelistwidget.cpp",
     "MainPaneListWidget::MainPaneListWidget", NO_BASE_DRAG),
    ("product/client/view/documents/browser/documentbrowseroperations.cpp",
     "DocumentBrowserOperations::copyDocument", DOCUMENT_IDS),
    ("product/client/view/documents/browser/documentbrowseroperations.cpp",
     "DocumentBrowserOperations::pasteItem", DOCUMENT_IDS),
    ("product/client/view/documents/browser/documentbrowseractions.cpp", "ClipboardOffersDocument", HOLDS_ROW),
    ("product/client/view/documents/browser/documentbrowserview.h", "clipboardChanged", HOLDS_ROW),
    ("product/client/view/documents/browser/documentbrowserview.cpp",
     "DocumentBrowserView::clipboardChanged", HOLDS_ROW),
    ("product/client/view/documents/browser/documentbrowserview.cpp",
     "DocumentBrowserView::initializeWindow", HOLDS_ROW),
    ("product/client/view/documents/editor/documenteditorwebpages.cpp",
     "DocumentEditorWebPages::open", "a web page listed with the document, opened in the user's browser when its address is secure: an address, no "
     "text of the document"),
    ("library/gui/proof/proofpipe.cpp", "Frame",
     "a frame of a page's proof written into memory, for the client's own proof program"),
    ("library/gui/proof/proofprocess.cpp", "ProofProcess::Start",
     "the client's own proof program, which is handed a page's steps to time and shows or writes nothing"),
    ("product/testserver/requestlog.cpp",
     "RequestLog::open", "the test server, no client: its record of the requests it received"),
)


CLASS = re.compile(r"\b(?:class|struct)\s+(?:\w+\s*::\s*)*(\w+)[^;{()]*\{")


def statement_name(code, at):
    """The name a declaration outside a function declares (the first name
    called in its statement), or the class it stands in."""
    start = max(code.rfind(";", 0, at), code.rfind("{", 0, at), code.rfind("}", 0, at)) + 1
    end = code.find(";", at)
    found = re.search(r"(~?\w+)\s*\(", code[start:end if end >= 0 else len(code)])
    if found:
        return found.group(1)
    owner = ""
    for match in CLASS.finditer(code, 0, at):
        if clangsource.matching(code, match.end() - 1) > at:
            owner = re.search(r"(?:class|struct)\s+((?:\w+\s*::\s*)*\w+)", match.group(0))
            owner = re.sub(r"\s+", "", owner.group(1)) if owner else match.group(1)
    return owner


def resolved_sites(path, flags):
    """The calls in the source of a method whose class a name alone cannot
    tell: (line, column, Class::method)."""
    ci = clangsource.cindex()
    unit = clangsource.parse(path, flags)
    found = []
    resolved = set()
    held = (ci.CursorKind.PARM_DECL, ci.CursorKind.VAR_DECL, ci.CursorKind.FIELD_DECL)
    for cursor in clangsource.walk_file(unit, path):
        if cursor.spelling not in ("save", "setValue"):
            continue
        if cursor.kind in (ci.CursorKind.DECL_REF_EXPR, ci.CursorKind.MEMBER_REF_EXPR) and cursor.referenced is not None \
                and cursor.referenced.kind in held:
            # A function held in a variable of that name (std::function).
            resolved.add(cursor.location.line)
            continue
        if cursor.kind != ci.CursorKind.CALL_EXPR:
            continue
        method = cursor.referenced
        if method is None:
            continue
        resolved.add(cursor.location.line)
        owner = clangsource.owner_of(method)
        if (owner, cursor.spelling) in RESOLVED:
            found.append((cursor.location.line, cursor.location.column, f"{owner}::{cursor.spelling}"))
    # A call that the parse could not resolve (a header the build generates
    # is missing) is not taken for harmless.
    code = clangsource.code_of(pathlib.Path(path).read_text(encoding="utf-8", errors="replace"))
    for match in RESOLVED_CANDIDATE.finditer(code):
        line = clangsource.line_of(code, match.start(1))
        if line not in resolved and clangsource.function_at(clangsource.functions(code), match.start(1)):
            found.append((line, 1, f"{match.group(1)} not resolved: build the generated headers first "
                                   "(cmake --build <build> --target quenlark_proto)"))
            resolved.add(line)
    return found


def string_args(worded, open_at):
    close = clangsource.matching(worded, open_at, "(", ")")
    return re.findall(r'"((?:\\.|[^"\\])*)"', worded[open_at:close])


class Source:
    def __init__(self, root, path):
        self.path = path
        self.relative = path.relative_to(root).as_posix()
        text = path.read_text(encoding="utf-8", errors="replace")
        # What a file includes is no way out of it: what it does with it is.
        # Nor is a class it names before its use.
        text = re.sub(r"^[ \t]*(?:#[ \t]*include\b[^\n]*|class[ \t]+\w+[ \t]*;)", lambda m: " " * len(m.group(0)),
                      text, flags=re.M)
        self.code = clangsource.code_of(text)
        self.worded = clangsource.code_of(text, keep_strings=True)
        self._functions = None

    @property
    def defined(self):
        if self._functions is None:
            self._functions = clangsource.functions(self.code)
        return self._functions

    def where(self, at):
        """The function that holds the position (Class::name), or the member
        that a declaration there names."""
        function = clangsource.function_at(self.defined, at)
        return function.qualified if function else statement_name(self.code, at)

    def ways_out(self):
        """(position, what) of every way out the code spells."""
        found = [(m.start(), m.group(0)) for m in WAYS_OUT.finditer(self.code)]
        for match in FOPEN.finditer(self.code):
            open_at = match.end() - 1
            close = clangsource.matching(self.worded, open_at, "(", ")")
            arguments = split_arguments(self.worded[open_at + 1:close])
            mode = arguments[1].strip() if len(arguments) > 1 else ""
            if not READ_MODE.match(mode):
                found.append((match.start(), match.group(0) + " a mode that may write"))
        for match in BY_NAME.finditer(self.code):
            for named in string_args(self.worded, match.end() - 1):
                if NAMED_OUTLETS.match(named):
                    found.append((match.start(), f'a call of "{named}" by its name'))
        return found


def split_arguments(text):
    arguments, depth, current = [], 0, ""
    for char in text:
        if char in "([{<" and char != "<":
            depth += 1
        elif char in ")]}":
            depth -= 1
        if char == "," and depth == 0:
            arguments.append(current)
            current = ""
        else:
            current += char
    arguments.append(current)
    return arguments


def allowed_at(relative, where, used):
    for index, (path, function, _) in enumerate(ALLOWED):
        short = "::" not in function or "::" not in where
        if path == relative and (function == where or short and function.split("::")[-1] == where.split("::")[-1]):
            used.add(index)
            return True
    return False


def stands(source, function):
    """Whether the source defines the function, or a header declares it."""
    short = function.split("::")[-1]
    if any(f.qualified == function or "::" not in function and f.short == short for f in source.defined):
        return True
    return source.relative.endswith(".h") and re.search(r"\b" + re.escape(short) + r"\s*\(", source.code)


def main(argv):
    root = pathlib.Path(argv[0] if argv else pathlib.Path(__file__).parent.parent)
    build = argv[1] if len(argv) > 1 else None
    sources = [Source(root, path) for path in clangsource.sources(root, ROOTS)]
    failures = []
    used = set()
    sites = []
    for source in sources:
        for at, what in source.ways_out():
            sites.append((source, clangsource.line_of(source.code, at), source.where(at), what))
        # A drop into a text widget: a file that names one and takes a drop.
        if TEXT_WIDGET.search(source.code):
            for match in DROP.finditer(source.code):
                sites.append((source, clangsource.line_of(source.code, match.start()), source.where(match.start()),
                              "a drop into a text widget"))
    # The calls a name alone cannot tell, parsed.
    candidates = [s for s in sources if any(m.group(1) == "save" or re.search(r"Settings\b", s.code)
                                            for m in RESOLVED_CANDIDATE.finditer(s.code))]
    if candidates:
        flags = clangsource.Flags(root, build)
        by_path = {str(s.path): s for s in candidates}
        results = clangsource.parsed_each([s.path for s in candidates], resolved_sites, flags)
        for source_path, found in zip(by_path, results):
            source = by_path[source_path]
            for line, column, what in found:
                if line == 0:
                    failures.append(f"{source.relative}: not parsed: {what}")
                    continue
                at = sum(len(row) + 1 for row in source.code.split("\n")[:line - 1]) + column - 1
                sites.append((source, line, source.where(at), what))
    for source, line, where, what in sites:
        if not allowed_at(source.relative, where, used):
            failures.append(f"{source.relative}:{line}: {what} ({where or 'outside a function'})")
    status = clangsource.verdict(failures, "a text leaves, or comes into a record, outside the use gate: go through "
                                           "the text widgets' outlets (UseGate)")
    # An entry whose function stands but lets nothing out any more.
    by_relative = {source.relative: source for source in sources}
    for index, (path, function, _) in enumerate(ALLOWED):
        source = by_relative.get(path)
        if index not in used and source and stands(source, function):
            print(f"{path}: {function} lets nothing out: strike its entry", file=sys.stderr)
            status = 1
    status |= gated_uses(root, sources)
    status |= judged_uses(root, sources)
    return status


# <what the use is called> <the gate's name for it>
GATED_USES = (
    (re.compile(r"\bFolderKeyDocumentSearchDialog\s*(?:>\s*)?[*&]?\s*\w*\s*[({]"), re.compile(r"\bUse\s*::\s*Search\b"),
     "Use::Search"),
    (re.compile(r"\bDocumentKeyOpener\s*[({]"), re.compile(r"\bUse\s*::\s*(?:OpenAttachment|Search)\b"),
     "Use::OpenAttachment"),
)
# <path> <function, or the member a header declares> <why it need not ask>
UNGATED = (
    ("library/gui/keys/keyopeners.h", "DocumentKeyOpener", "the opener itself"),
    ("library/gui/keys/keyopeners.cpp", "DocumentKeyOpener", "the opener itself"),
    ("library/gui/search/documentsearchdialogs.h", "FolderKeyDocumentSearchDialog",
     "the dialog itself, run by the browser's search"),
    ("library/gui/search/documentsearchdialogs.cpp", "FolderKeyDocumentSearchDialog",
     "the dialog itself, run by the browser's search"),
    ("product/client/view/keys/keylistviews.cpp", "DocumentKeysView::openDocument",
     "the keys given to the user, each opened by its own opener's judgement"),
    ("product/client/view/documents/browser/documentbrowsernavigation.cpp",
     "DocumentBrowserNavigation::openDocumentKey",
     "a document key listed in the browser, or chosen in a search whose gate was asked"),
)


def named_in(entries, relative, where):
    """Whether an entry (path, function, why) names the site."""
    for path, function, _ in entries:
        short = "::" not in function or "::" not in where
        if path == relative and (function == where or short and function.split("::")[-1] == where.split("::")[-1]):
            return True
    return False


def gated_uses(root, sources):
    """A file that makes a key's search dialog or opener names the gate's
    use for it, but at the sites named with why."""
    status = 0
    for source in sources:
        for call, use, name in GATED_USES:
            if use.search(source.code):
                continue
            for match in call.finditer(source.code):
                if not named_in(UNGATED, source.relative, source.where(match.start())):
                    print(f"{source.relative}:{clangsource.line_of(source.code, match.start())}: {name.split('::')[-1]} "
                          f"without asking the gate for {name}", file=sys.stderr)
                    status = 1
    return status


# The dialogs whose choice is a use: where a file is written or a print
# goes, and the people or records that a use goes to.
DIALOGS = r"QFileDialog|QPrintDialog|QPageSetupDialog|SelectUsersDialog|SelectDocumentsDialog" \
          r"|FolderKeyDocumentSearchDialog"
HOLDERS = r"(?:std\s*::\s*)?(?:unique_ptr|shared_ptr)|QScopedPointer|QSharedPointer|QPointer"
DECLARED = re.compile(
    r"\b(?:" + DIALOGS + r")\b\s*[*&]?\s*(\w+)\s*[({;=]"
    r"|\b(\w+)\s*=\s*(?:std\s*::\s*make_unique|std\s*::\s*make_shared|new)\s*<?\s*(?:" + DIALOGS + r")\b"
    r"|\b(?:" + HOLDERS + r")\s*<\s*(?:" + DIALOGS + r")\s*>\s*(\w+)\s*[({;=]")
STATIC_RUN = re.compile(r"\bQFileDialog\s*::\s*get\w+\s*\(")
# A print from a preview takes effect in its paint request.
PREVIEW = re.compile(r"\bpaintRequested\b")
# The gate's use named, or the judge of who a reply may be addressed to.
JUDGED = re.compile(r"\bUse\s*::\s*\w+|\bAddableUsersOf\s*\(")
# <path> <function> <why its dialogs need no judgement after them>
UNJUDGED = (
    ("library/gui/richtext/texteditor.cpp", "TextEditor::insertPicture",
     "the picture dialog opens a picture to insert: nothing leaves"),
    ("product/client/view/console/picturedirectoriesdialog.cpp", "PictureDirectoriesDialog::addDirectory",
     "a folder to find pictures in"),
    ("product/client/view/groups/usergroupbrowserview.cpp", "UserGroupBrowserView::newUser",
     "the members of the user's own group"),
    ("product/client/view/messages/editor/messageeditorattachments.cpp", "MessageEditorAttachments::attach",
     "the user's own documents, attached to his own message"),
)


def judged_uses(root, sources):
    failures = []
    for source in sources:
        text = source.code
        if not re.search(DIALOGS + r"|paintRequested|insertFromMimeData", text):
            continue
        defined = [(f.short, text[f.start:f.end + 1], f.start, f.qualified) for f in source.defined]
        # The functions of the file that name the gate's use: a call of one
        # after the dialog judges the use there.
        judging = {name for name, body, _, _ in defined if name and JUDGED.search(body)}
        # Called on this object: not a base's or another object's function of
        # the same name (QTextEdit::print).
        judged_after = re.compile(JUDGED.pattern + "".join(r"|(?<![\w:.>])" + re.escape(name) + r"\s*\("
                                                          for name in sorted(judging)))
        for name, body, at, qualified in defined:
            unjudged = named_in(UNJUDGED, source.relative, qualified)
            if name == "insertFromMimeData" and not re.search(r"\bUse\s*::\s*Paste\b", body):
                failures.append(f"{source.relative}:{clangsource.line_of(text, at)}: a paste or drop comes in "
                                "without asking the gate for Use::Paste")
            if unjudged:
                continue
            runs = [m.end() for m in STATIC_RUN.finditer(body)]
            for declared in DECLARED.finditer(body):
                variable = next(group for group in declared.groups() if group)
                for run in re.finditer(r"\b" + variable + r"\s*(?:\.|->)\s*(exec|open|show)\s*\(", body):
                    runs.append(run.end())
                    if run.group(1) != "exec":
                        # Its choice is used in the slot connected to it.
                        for slot in re.finditer(r"\bconnect\s*\(\s*(?:&\s*)?" + variable + r"\b", body):
                            close = clangsource.matching(body, body.find("(", slot.start()), "(", ")")
                            if judged_after.search(body[slot.start():close]):
                                runs.pop()
                                break
            runs += [m.end() for m in PREVIEW.finditer(body)]
            for run in runs:
                if not judged_after.search(body, run):
                    failures.append(f"{source.relative}:{clangsource.line_of(text, at + run)}: a dialog's choice is "
                                    "used without the gate's use named after the dialog ran (judge it as it takes "
                                    "effect)")
    return clangsource.verdict(failures)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
