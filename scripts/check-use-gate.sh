#!/usr/bin/env bash
# Fails when a text can leave the client outside the use gate: every
# clipboard, primary selection, drag, printer, print dialog or export file of
# library/ and product/ is reached only through the text widgets' outlets,
# each of which asks its window's UseGate (library/gui/framework/usegate.h)
# before anything leaves. A new way out goes through those outlets; the few
# files below that handle the clipboard or a drag for a row of the client's
# own (a record's ids moved within the client, a web address the user typed)
# are named one by one with why they may.
#
#   scripts/check-use-gate.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# What lets a text out: the clipboard and the primary selection, a drag and
# the data it carries, a printer and its dialogs, a file written.
ways_out='QClipboard|clipboard\(\)|setMimeData|new QMimeData|make_(unique|shared)<QMimeData>|QMimeData [A-Za-z_]+ *[;({]|\bQDrag\b|\bQPrinter\b|QPrintDialog|QPrintPreviewDialog|QTextDocumentWriter|QSaveFile|QIODevice::(WriteOnly|ReadWrite|Append)'

# <path pattern> <why it may>
allowed=(
    "library/gui/framework/usegate\.(h|cpp)    the gate itself"
    "library/gui/richtext/abstracttextreader\.(h|cpp)    the outlets: each export, print, preview and copy asks the gate first"
    "library/gui/richtext/abstracttexteditor\.cpp    the editor's cut, drag and paste; a cut and a drag ask the gate first"
    "library/gui/richtext/textreader\.cpp    the chain reader's drag, which asks the gate first"
    "library/gui/richtext/selectionmimedata\.(h|cpp)    the selection handed out, released by the gate when first taken"
    "library/gui/dialogs/urlwidgets\.cpp    a web address that the user gave, dragged"
    "product/client/view/messages/browser/messagebrowser(drag|mainpanetreewidget)\.cpp    a message row's ids, moved between folders"
    "product/client/view/documents/browser/(documentbrowseroperations|documentbrowseractions|documentbrowserdrops|mainpanelistwidget)\.cpp    a document row's ids, cut or copied between folders"
    "product/client/view/documents/browser/documentbrowserview\.(h|cpp)    whether the clipboard holds a document row"
)

found=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$ways_out" library product \
    | grep -Ev '^[^:]+:[0-9]+:\s*(//|#include)' || true)
for entry in "${allowed[@]}"; do
    pattern=${entry%%    *}
    found=$(grep -Ev "^${pattern}:" <<<"$found" || true)
done
if [[ -n $found ]]; then
    echo "$found" >&2
    echo "a text leaves outside the use gate: go through the text widgets' outlets (UseGate)" >&2
    exit 1
fi
