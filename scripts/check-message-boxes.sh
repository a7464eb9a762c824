#!/usr/bin/env bash
# Fails when a message box is built outside the one door that shows every box
# of the client (library/gui/framework/messagebox.h): its texts show as typed
# unless the caller says they are the client's own markup, and tests answer
# it through its seam.
#
#   scripts/check-message-boxes.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

door='^library/gui/framework/messagebox\.(h|cpp):'
if found=$(grep -rnw --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    'QMessageBox' library product | grep -Ev "$door"); then
    echo "$found" >&2
    echo "QMessageBox used outside library/gui/framework/messagebox.h: build the box with MessageBox" >&2
    exit 1
fi
