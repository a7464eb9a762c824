#!/usr/bin/env python3
"""Fails on a line written on a window's status bar outside its failure line.

What a window could not do is told through AbstractMainWindow's one failure
line (showFailureLine, tellOutcome, tellSilence, tellNotDone): the line
stands through the round of outcomes it was told in and gives way to the
next accepted outcome of its window. A line written on the status bar
(`showMessage`) or through a StandingStatusMessage (`show`) anywhere else
never gives way. The few sites below that write a line of another kind (a
timed one, a hint that its window takes away itself) are named one by one,
each by its function and, where the function writes other lines too, by the
words of its line, with why. An entry that names no site left fails until it
is struck.

    scripts/check-failure-lines.py [source-dir]
"""

import os
import pathlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clangsource  # noqa: E402

ROOTS = ("library", "product")
STATUS_BAR = re.compile(r"\bshowMessage\s*\(")
# A name that holds a StandingStatusMessage: declared of it, or given one.
STANDING = re.compile(r"\bStandingStatusMessage\s*\*\s*(?:const\s+)?(\w+)"
                      r"|\bauto\s*\*?\s*(?:const\s+)?(\w+)\s*=[^;]*\bStandingStatusMessage\b")

# <path> <function> <the words of its line, or None for every line of the
# function> <why it may>
ALLOWED = (
    ("library/gui/framework/abstractmainwindow.cpp", "AbstractMainWindow::showFailureLine", None,
     "the failure line itself"),
    ("library/gui/framework/abstractmainwindow.cpp", "AbstractMainWindow::outcomeAccepted", None,
     "the failure line itself, taken away"),
    ("library/gui/framework/standingstatusmessage.cpp", "StandingStatusMessage::show", None,
     "the standing line's own writes"),
    ("library/gui/framework/standingstatusmessage.cpp", "StandingStatusMessage::eventFilter", None,
     "the standing line's own writes, put back"),
    ("library/gui/framework/usegate.cpp", "UseGate::verdictOn", "showMessage(verdict.why)",
     "a gate over a bare main window, which has no failure line; over a window of the client it tells through it"),
    ("product/client/view/messages/editor/messageeditorsaving.cpp", "MessageEditorSaving::discard",
     'Tr("DeleteMessageWarning")', "the warning before a delete, shown for a time"),
    ("library/gui/richtext/abstracttexteditor.cpp", "AbstractTextEditor::AbstractTextEditor",
     'tr("PastedAsPlainText")', "that a paste went in as its plain text, which was done: shown for a time"),
    ("product/client/view/messages/browser/messagebrowsersupport.cpp", "ClearStatus", "standing->show(QString())",
     "the line cleared before an outcome that replaces it"),
    ("product/client/view/keys/keyringview.cpp", "KeyringView::setActiveHours",
     'KeyringTr("ActiveHoursEndNotAfterStart")',
     "the hint on active hours typed out of order, which the keyring takes away itself"),
    ("product/client/view/keys/keyringview.cpp", "KeyringView::sendChanges", "m_status->show(QString())",
     "the hint on active hours taken away"),
    ("product/client/view/console/abstractconsoleview.cpp", "AbstractConsoleView::userAuthenticated", None,
     "the console's log-on lines, each shown for a time"),
    ("product/client/view/console/consoleview.cpp", "ConsoleView::initializeWindow", 'tr("Greeting")',
     "the console's greeting"),
    ("product/client/view/console/consoleview.cpp", "ConsoleView::userAuthenticated", None,
     "the console's log-on lines, each shown for a time"),
    ("product/client/view/console/consoleview.cpp", "ConsoleView::loadDictionaryWords", "StatusTimeout",
     "the console's log-on line on the dictionary, shown for a time"),
)


def main(argv):
    root = pathlib.Path(argv[0] if argv else pathlib.Path(__file__).parent.parent)
    sources = {}
    for path in clangsource.sources(root, ROOTS, (".cpp", ".h")):
        text = path.read_text(encoding="utf-8", errors="replace")
        if "show" in text:
            sources[path] = (clangsource.code_of(text), clangsource.code_of(text, keep_strings=True))
    # Every name that holds a StandingStatusMessage, wherever it is declared.
    standing = {"standing"}
    for code, _ in sources.values():
        for match in STANDING.finditer(code):
            standing.add(match.group(1) or match.group(2))
    writes = re.compile(r"\b(" + "|".join(sorted(standing)) + r")\s*(?:->|\.)\s*show\s*\(")
    failures = []
    used = set()
    for path, (code, worded) in sources.items():
        relative = path.relative_to(root).as_posix()
        defined = None
        for pattern in (STATUS_BAR, writes):
            for match in pattern.finditer(code):
                if defined is None:
                    defined = clangsource.functions(code)
                function = clangsource.function_at(defined, match.start())
                name = function.qualified if function else ""
                line = clangsource.line_of(code, match.start())
                # The words of the statement the write stands in, from its line.
                words = worded[code.rfind("\n", 0, match.start()) + 1:code.find(";", match.start()) + 1]
                entries = [index for index, (where, what, fragment, _) in enumerate(ALLOWED)
                           if where == relative and what == name and (fragment is None or fragment in words)]
                if entries:
                    used.update(entries)
                    continue
                failures.append(f"{relative}:{line}: a status line outside the window's failure line")
    for index, (where, what, fragment, _) in enumerate(ALLOWED):
        if index not in used and (root / where).exists():
            failures.append(f"{where}: {what} writes no line {fragment or ''}: strike its entry")
    return clangsource.verdict(failures, "what a window could not do goes through AbstractMainWindow::showFailureLine"
                               " (or tellOutcome, tellSilence, tellNotDone), so that it gives way to the next outcome")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
