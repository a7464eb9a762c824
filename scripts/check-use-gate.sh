#!/usr/bin/env bash
# Fails when a text can leave the client, or come into a record, outside the
# use gate: every clipboard, primary selection, drag, printer, print dialog or
# preview, file written (of any kind), and paste or drop into a text widget of
# library/ and product/ is reached only through the text widgets' outlets,
# each of which asks its window's UseGate (library/gui/framework/usegate.h).
# A new way out goes through those outlets; the few files below that handle
# the clipboard, a drag or a file for something of the client's own (a
# record's ids moved within the client, a web address the user typed, a
# resource copied for the spell checker) are named one by one with why they
# may.
#
# A search through a key that another user gave, and a document opened from
# a message through the user's key to it, are uses too: a file that runs a
# key's search dialog, or opens a document key, asks its gate for that use
# (Use::Search, Use::OpenAttachment) or is named below with why it need not.
#
# A use is judged at the moment it takes effect. A function that runs a file
# or print dialog, or a dialog that picks people or records for a use, names
# the gate's use (Use::...) after the dialog has run, directly or through a
# function of its file that names one, so that a right taken away while the
# dialog stood open holds; a print preview names it after its paint request,
# where a print from the preview takes effect; the editor's intake of what
# comes from elsewhere (insertFromMimeData) names Use::Paste.
#
#   scripts/check-use-gate.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# What lets a text out: the clipboard and the primary selection, a drag and
# the data it carries, a printer, its dialogs and its preview, a file written
# (opened for writing, saved, a temporary file, a document, PDF or picture
# writer, a stream or a descriptor opened to write). What lets a text into a
# record: a paste, or the text widget's intake of a paste or a drop.
ways_out='QClipboard|clipboard\(\)|setMimeData|new QMimeData|make_(unique|shared)<QMimeData>|QMimeData [A-Za-z_]+ *[;({]|\bQDrag\b|\bQPrinter\b|QPrintDialog|QPrintPreviewDialog|QPrintPreviewWidget|paintRequested|setOutputFileName|QTextDocumentWriter|QPdfWriter|QImageWriter|QSaveFile|QTemporaryFile|(QIODevice|QIODeviceBase|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)|QFile::(copy|link|rename)\b|\bofstream\b|\bfstream\b|\bfopen *\([^;]*"[^"]*[wa+]|\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b|insertFromMimeData|canInsertFromMimeData|\bpaste\(\)'

# <path pattern> <why it may>
allowed=(
    "library/gui/framework/usegate\.(h|cpp)    the gate itself"
    "library/gui/richtext/abstracttextreader\.(h|cpp)    the outlets: each export, print, preview and copy asks the gate first and again as it takes effect"
    "library/gui/richtext/abstracttexteditor\.(h|cpp)    the editor's cut, drag, paste and drop; each asks the gate"
    "library/gui/richtext/textreader\.cpp    the chain reader's drag, which asks the gate first"
    "library/gui/richtext/selectionmimedata\.(h|cpp)    the selection handed out, released by the gate when first taken"
    "library/gui/dialogs/urlwidgets\.cpp    a web address that the user gave, dragged"
    "library/gui/framework/resourcecopy\.(h|cpp)    a resource of the client's own (the spelling dictionary) copied for the spell checker"
    "product/client/clientstartup\.cpp    the temporary files of the dictionary's copy"
    "product/client/view/messages/browser/messagebrowser(drag|mainpanetreewidget)\.cpp    a message row's ids, moved between folders"
    "product/client/view/documents/browser/(documentbrowseroperations|documentbrowseractions|documentbrowserdrops|mainpanelistwidget)\.cpp    a document row's ids, cut or copied between folders"
    "product/client/view/documents/browser/documentbrowserview\.(h|cpp)    whether the clipboard holds a document row"
    "product/testserver/[a-z]+\.(h|cpp)    the test server, no client: its record of the requests it received"
)

sources() {
    grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$1" library product \
        | grep -Ev '^[^:]+:[0-9]+:\s*(//|#include)' || true
}

found=$(sources "$ways_out")
# A drop into a text widget: a file that names one and takes a drop.
text_widget='\b(QTextEdit|QPlainTextEdit|QTextBrowser|AbstractTextReader|AbstractTextEditor|TextReader|TextEditor|DocumentEditor|MessageEditor)\b'
drops=$(sources 'dropEvent|QDropEvent|QEvent::Drop\b')
if [[ -n $drops ]]; then
    declare -A dropping=()
    while IFS= read -r line; do
        dropping[${line%%:*}]=1
    done <<<"$drops"
    declare -A widgets=()
    while IFS= read -r line; do
        [[ -n $line ]] && widgets[${line%%:*}]=1
    done < <(grep -HnE "$text_widget" "${!dropping[@]}" | grep -Ev '^[^:]+:[0-9]+:\s*//' || true)
    while IFS= read -r line; do
        if [[ -n ${widgets[${line%%:*}]:-} ]]; then
            found+=$'\n'$line
        fi
    done <<<"$drops"
fi
# Every line found, but those of the files named above.
exempt=
for entry in "${allowed[@]}"; do
    exempt+="${exempt:+|}${entry%%    *}"
done
found=$(grep -Ev "^(${exempt}):|^$" <<<"$found" || true)
if [[ -n $found ]]; then
    echo "$found" >&2
    echo "a text leaves, or comes into a record, outside the use gate: go through the text widgets' outlets (UseGate)" >&2
    exit 1
fi

# <what the use is called> <the gate's name for it>
gated_uses=(
    "FolderKeyDocumentSearchDialog [A-Za-z_]+ *[({]    Use::Search"
    "DocumentKeyOpener *[({]    Use::(OpenAttachment|Search)"
)
# <path pattern> <why it need not ask>
ungated=(
    "library/gui/keys/keyopeners\.(h|cpp)    the opener itself"
    "library/gui/search/documentsearchdialogs\.(h|cpp)    the dialog itself, run by the browser's search"
    "product/client/view/keys/keylistviews\.cpp    the keys given to the user, each opened by its own opener's judgement"
    "product/client/view/documents/browser/documentbrowsernavigation\.cpp    a document key listed in the browser, or chosen in a search whose gate was asked"
)
status=0
unasked=
for entry in "${ungated[@]}"; do
    unasked+="${unasked:+|}${entry%%    *}"
done
for entry in "${gated_uses[@]}"; do
    call=${entry%%    *}
    use=${entry##*    }
    declare -A calling=()
    while IFS= read -r line; do
        [[ -n $line ]] && calling[${line%%:*}]=1
    done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$call" library product \
        | grep -Ev '^[^:]+:[0-9]+:\s*//' || true)
    for file in "${!calling[@]}"; do
        if ! [[ $file =~ ^(${unasked})$ ]] && ! grep -v '^\s*//' "$file" | grep -E "$use" >/dev/null; then
            echo "$file: $call without asking the gate for $use" >&2
            status=1
        fi
    done
    unset calling
done

# A use judged when it takes effect: the sites where a dialog's choice is
# used, each followed in its function by the gate's use. The dialogs whose
# choice is a use: where a file is written or a print goes, and the people or
# records that a use goes to.
dialogs='QFileDialog|QPrintDialog|QPageSetupDialog|SelectUsersDialog|SelectDocumentsDialog|FolderKeyDocumentSearchDialog'
# A tree none of whose files names a dialog, a preview's paint request or an
# editor's intake has no such site: the judging below is spared.
if grep -rqE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    "$dialogs|paintRequested|insertFromMimeData" library product; then
    python3 - "$PWD" "$dialogs" <<'PYTHON' || status=1
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
DIALOGS = sys.argv[2]
DECLARED = re.compile(
    r"\b(?:" + DIALOGS + r")\b\s*[*&]?\s*(\w+)\s*[({;=]"
    r"|\b(\w+)\s*=\s*(?:std::make_unique|std::make_shared|new)\s*<?\s*(?:" + DIALOGS + r")\b")
STATIC_RUN = re.compile(r"\bQFileDialog::get\w+\s*\(")
# A print from a preview takes effect in its paint request.
PREVIEW = re.compile(r"\bpaintRequested\b")
# The gate's use named, or the judge of who a reply may be addressed to.
JUDGED = re.compile(r"\bUse::\w+|\bAddableUsersOf\s*\(")
# <path pattern> <why its dialogs need no judgement after them>
UNJUDGED = [
    (r"library/gui/richtext/texteditor\.cpp", "the picture dialog opens a picture to insert: nothing leaves"),
    (r"product/client/view/console/picturedirectoriesdialog\.cpp", "a folder to find pictures in"),
    (r"product/client/view/groups/usergroupbrowserview\.cpp", "the members of the user's own group"),
    (r"product/client/view/messages/editor/messageeditorattachments\.cpp",
     "the user's own documents, attached to his own message"),
    (r"library/gui/(pickers|search)/\w+\.(h|cpp)", "the dialogs themselves"),
]
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')
DEFINITION = re.compile(r"(~?\w+)\s*\([^;{}]*\)[^;{}]*$", re.S)


def strip(text):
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


def functions(text):
    """(name, body) of each function defined at the top of a namespace: its
    opening brace is alone at the start of a line."""
    found = []
    for match in re.finditer(r"^\{\s*$", text, re.M):
        start = max(text.rfind(";", 0, match.start()), text.rfind("}", 0, match.start()))
        header = re.sub(r"^\s*(#.*)?$", "", text[start + 1:match.start()], flags=re.M).strip()
        if ")\n    :" in header:
            header = header.split(")\n    :")[0] + ")"
        definition = DEFINITION.search(header)
        name = definition.group(1) if definition else ""
        found.append((name, text[match.start():matching_brace(text, match.start()) + 1], match.start()))
    return found


def line_of(text, at):
    return text.count("\n", 0, at) + 1


failures = []
for path in sorted(list(root.glob("library/**/*")) + list(root.glob("product/**/*"))):
    if path.suffix not in (".h", ".hpp", ".cpp", ".cc") or not path.is_file():
        continue
    relative = path.relative_to(root).as_posix()
    text = strip(path.read_text(errors="replace"))
    defined = functions(text)
    # The functions of the file that name the gate's use: a call of one
    # after the dialog judges the use there.
    judging = {name for name, body, _ in defined if name and JUDGED.search(body)}
    # Called on this object: not a base's or another object's function of the
    # same name (QTextEdit::print).
    judged_after = JUDGED.pattern + "".join(r"|(?<![\w:.>])" + re.escape(name) + r"\s*\(" for name in sorted(judging))
    judged_after = re.compile(judged_after)
    unjudged = any(re.fullmatch(pattern, relative) for pattern, _ in UNJUDGED)
    for name, body, at in defined:
        if name == "insertFromMimeData" and not re.search(r"\bUse::Paste\b", body):
            failures.append(f"{relative}:{line_of(text, at)}: a paste or drop comes in without asking the gate "
                            "for Use::Paste")
        if unjudged:
            continue
        runs = [m.end() for m in STATIC_RUN.finditer(body)]
        for declared in DECLARED.finditer(body):
            variable = declared.group(1) or declared.group(2)
            runs += [m.end() for m in re.finditer(r"\b" + variable + r"\s*(?:\.|->)\s*exec\s*\(", body)]
        runs += [m.end() for m in PREVIEW.finditer(body)]
        for run in runs:
            if not judged_after.search(body, run):
                failures.append(f"{relative}:{line_of(text, at + run)}: a dialog's choice is used without the "
                                "gate's use named after the dialog ran (judge it as it takes effect)")
for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
PYTHON
fi
exit $status
