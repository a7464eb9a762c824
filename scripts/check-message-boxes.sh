#!/usr/bin/env bash
# Fails when a message box, or another of the toolkit's dialogs that shows its
# texts as rich text when they look like markup (an input dialog, an error
# message), is built outside the door that shows it: every message box of the
# client goes through library/gui/framework/messagebox.h, every input dialog
# through library/gui/framework/inputdialog.h. Their texts show as typed
# unless the caller says they are the client's own markup, and tests answer
# them through their seams.
#
#   scripts/check-message-boxes.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

failures=0
check() {
    local class=$1 door=$2 found
    if found=$(grep -rnw --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
        "$class" library product | grep -Ev "^${door//./\\.}\\.(h|cpp):"); then
        echo "$found" >&2
        echo "$class used outside $door.h: go through its door" >&2
        failures=$((failures + 1))
    fi
}
check QMessageBox library/gui/framework/messagebox
check QInputDialog library/gui/framework/inputdialog
# The toolkit's error message has no door: a MessageBox says what went wrong.
check QErrorMessage library/gui/framework/messagebox

if ((failures > 0)); then
    exit 1
fi
