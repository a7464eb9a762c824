#!/usr/bin/env python3
"""Fails on a line written on a window's status bar outside its failure line.

What a window could not do is told through AbstractMainWindow's one failure
line (showFailureLine, tellOutcome, tellSilence, tellNotDone): the line
stands through the round of outcomes it was told in and gives way to the
next accepted outcome of its window. A line written on the status bar
(`showMessage`) or through a StandingStatusMessage (`show`) anywhere else
never gives way. The few sites below that write a line of another kind (a
timed one, a hint that its window takes away itself) are named one by one
with why.

    scripts/check-failure-lines.py [source-dir]
"""

import pathlib
import re
import sys

ROOTS = ("library", "product")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')
STATUS_BAR = re.compile(r"\bshowMessage\s*\(")
STANDING = re.compile(r"\bStandingStatusMessage\s*\*\s*(?:const\s+)?(\w+)")

# <path> <what it writes> <why it may>
ALLOWED = (
    ("library/gui/framework/abstractmainwindow.cpp", "showMessage", "the failure line itself"),
    ("library/gui/framework/abstractmainwindow.cpp", "standing", "the failure line itself"),
    ("library/gui/framework/standingstatusmessage.cpp", "showMessage", "the standing line's own writes"),
    ("library/gui/framework/usegate.cpp", "showMessage",
     "a gate over a bare main window, which has no failure line; over a window of the client it tells through it"),
    ("product/client/view/messages/editor/messageeditorsaving.cpp", "showMessage",
     "the warning before a delete, shown for a time"),
    ("library/gui/richtext/abstracttexteditor.cpp", "showMessage",
     "that a paste went in as its plain text, which was done: shown for a time"),
    ("product/client/view/messages/browser/messagebrowsersupport.cpp", "standing",
     "the line cleared before an outcome that replaces it"),
    ("product/client/view/keys/keyringview.cpp", "m_status",
     "the hint on active hours typed out of order, which the keyring takes away itself"),
    ("product/client/view/console/abstractconsoleview.cpp", "m_statusMessage",
     "the console's log-on lines, each shown for a time"),
    ("product/client/view/console/consoleview.cpp", "m_statusMessage",
     "the console's greeting and log-on lines, each shown for a time"),
)


def strip(text):
    """The code without comments and string literals, lines kept."""
    text = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    return STRING.sub('""', text)


def main(argv):
    root = pathlib.Path(argv[0] if argv else pathlib.Path(__file__).parent.parent)
    sources = {}
    for base in ROOTS:
        for path in sorted((root / base).rglob("*.cpp")) + sorted((root / base).rglob("*.h")):
            sources[path] = strip(path.read_text(encoding="utf-8", errors="replace"))
    # Every name that holds a StandingStatusMessage, wherever it is declared.
    standing = {"standing"}
    for text in sources.values():
        standing.update(STANDING.findall(text))
    writes = re.compile(r"\b(" + "|".join(sorted(standing)) + r")\s*->\s*show\s*\(")
    failures = []
    for path, text in sources.items():
        relative = path.relative_to(root).as_posix()
        for pattern, kind in ((STATUS_BAR, None), (writes, "standing")):
            for match in pattern.finditer(text):
                what = "showMessage" if kind is None else match.group(1)
                if any(relative == allowed and what == name for allowed, name, _ in ALLOWED):
                    continue
                line = text.count("\n", 0, match.start()) + 1
                failures.append(f"{relative}:{line}: a status line outside the window's failure line")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print("what a window could not do goes through AbstractMainWindow::showFailureLine (or tellOutcome, "
              "tellSilence, tellNotDone), so that it gives way to the next outcome", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
