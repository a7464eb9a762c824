#!/usr/bin/env python3
"""Fails on a write's not-done text that has no unconfirmed form at hand.

A write whose reply never came may have been done all the same: it is told
"may not have been …", and only a refusal "was not …". So every text of the
translations that says a write was not done ("The key of %1 was not saved.",
"… could not be created …") has its unconfirmed form beside it, the same
sentence with "may not have been" in place of "was not", "were not" or
"could not be", in the same translation file; and every source of the client
that names the refused text's id names the unconfirmed text's id too, so
that the code has both forms to choose from by the verdict.

A text told only of a change that was never sent (a lookup before it
failed) stands in the table of exemptions below, with why.

    scripts/check-unconfirmed-texts.py [source-dir]
"""

import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

WRITES = ("created", "saved", "deleted", "moved", "renamed", "changed", "added", "removed", "attached", "detached",
          "granted", "restored", "marked read", "stored", "sent", "updated", "inserted")
NOT_DONE = re.compile(r"\b(?:was not|were not|could not be) (" + "|".join(WRITES) + r")\b")

# Texts of a write that are told only when the write was never sent.
EXEMPT = {
    # The addressees' lookup before the change failed: nothing was sent.
    "AddresseesNotChanged",
}


def texts(path):
    """(source id, translation) of every message of the file."""
    found = []
    for message in ElementTree.parse(path).getroot().iter("message"):
        source = message.findtext("source") or ""
        translation = message.find("translation")
        found.append((source, "".join(translation.itertext()) if translation is not None else ""))
    return found


def main(argv):
    root = pathlib.Path(argv[0] if argv else pathlib.Path(__file__).parent.parent)
    failures = []
    pairs = {}
    for path in sorted((root / "resources/translations").glob("*.ts")):
        messages = texts(path)
        by_text = {}
        for source, text in messages:
            by_text.setdefault(text, source)
        for source, text in messages:
            match = NOT_DONE.search(text)
            if not match or source in EXEMPT:
                continue
            unconfirmed = text[:match.start()] + "may not have been " + match.group(1) + text[match.end():]
            if unconfirmed not in by_text:
                failures.append(f"{path.relative_to(root)}: {source} \"{text}\" has no \"{unconfirmed}\"")
                continue
            pairs[source] = by_text[unconfirmed]
    for base in ("library", "product"):
        for path in sorted((root / base).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            code = path.read_text(encoding="utf-8", errors="replace")
            for refused, unconfirmed in pairs.items():
                if f'"{refused}"' in code and f'"{unconfirmed}"' not in code:
                    failures.append(f"{path.relative_to(root)}: names {refused} without {unconfirmed}")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print("a write not done is told \"may not have been\" when no reply came: keep both forms at hand",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
