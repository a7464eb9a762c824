#!/usr/bin/env python3
"""Fails when the client searches a text from a position outside the table
below.

A search that starts at a position (indexOf, find and their kin given where
to begin) is how a reading goes on through a text. Done once for each thing
read, it reads the rest of the text each time when what it looks for is not
there: a body of 150,000 comments searched for the end of each through the
rest of the body held the client half a minute. So every such search says
here why the text is read no more than once in all: the position only grows
past what the search found, the search stays within a bound, or where it
found what it looked for is kept for the next time.

A regular expression matched at a position reads the whole text each time
(it checks the text's UTF-16 before it matches): matched once for each block
of a long page, it held a save of 20,000 right-to-left paragraphs 17 s. So
it is matched on a view that ends where the match must, and listed here too.

The table is kept with the code: a new search fails until it is listed, and
a listed one that is gone fails until its line is struck. The test server is
not the client and is not read.

    scripts/check-text-scans.py [source-dir]
"""
import importlib.util
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("local_names", os.path.join(HERE, "check-local-names.py"))
local_names = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(local_names)

# (file, text of the call's line, why the text is read once in all)
SITES = [
    ("library/gui/log/eventscript.cpp", "path.find('.', start)",
     "a dotted name read forward, each part once"),
    ("library/gui/framework/resourcecopy.cpp", "text.indexOf('\\n', start)",
     "lines read forward, each once"),
    ("library/gui/proof/richtextstyle.cpp", 'sheet.indexOf(QLatin1String("/*"), at)',
     "comments read forward; the reading stops at the first one left open"),
    ("library/gui/proof/richtextstyle.cpp", 'sheet.indexOf(QLatin1String("*/"), open + 2)',
     "the end of the comment just found; the reading goes on after it"),
    ("library/gui/proof/richtextstyle.cpp", "text.indexOf(QLatin1Char('{'), at)",
     "rules read forward; the reading goes on after the block"),
    ("library/gui/richtext/plainshowing.cpp", "stored.lastIndexOf(text, at - 1, sensitivity)",
     "one search from the find dialogs' cursor; a match that is no whole word is passed, the search going on before it"),
    ("library/gui/richtext/plainshowing.cpp", "stored.indexOf(text, at, sensitivity)",
     "one search from the find dialogs' cursor; a match that is no whole word is passed, the search going on after it"),
    ("library/gui/proof/intakeattributes.cpp", "space = attributes.indexOf(QLatin1Char(' '), space + 1);",
     "the attributes read forward, a space passed over once"),
    ("library/gui/proof/intakeattributes.cpp", "const qsizetype close = attributes.indexOf(QLatin1Char('\"'), nameEnd + 2);",
     "the end of the value just opened; the reading goes on after it, or ends where none follows"),
    ("library/gui/proof/intakeattributes.cpp", "space = attributes.indexOf(QLatin1Char(' '), close + 1);",
     "the attributes read forward past the value just read"),
    ("library/gui/proof/htmlparts.cpp", "page.indexOf(mark, from)",
     "each kind of mark looked for again only once the last found is passed"),
    ("library/gui/proof/intakewritertables.cpp", "m_body.lastIndexOf(QLatin1Char('<'), at - 1)",
     "the end tags that end the body read backward, each once"),
    ("library/gui/proof/intakewritertables.cpp", "written.indexOf(QLatin1Char('>'), at)",
     "the tags read forward, each passed over once, up to the first text"),
    ("library/gui/proof/richtextintake.cpp", "text.indexOf('<', at + 1)",
     "the tags read forward, each '<' passed over once"),
    ("library/gui/proof/intakewriterwords.cpp", "m_body.indexOf(SheetPlaceStart, next)",
     "the places of the sheets read forward; the reading goes on after each"),
    ("library/gui/proof/intakewriterwords.cpp", "m_body.indexOf(SheetPlaceEnd, begins)",
     "the end of the place just found; the reading goes on after it"),
    ("library/gui/proof/htmlpieces.cpp", "html.indexOf(QLatin1Char('>'), at)",
     "the end of a list's tag, which the writer closes at once"),
    ("library/gui/proof/htmlpieces.cpp", "html.indexOf(QLatin1Char('>'), bodyTag)",
     "once, for the end of the body tag"),
    ("library/gui/proof/htmlpieces.cpp", "m_html.indexOf(m_text, m_next + 1)",
     "each place looked for once, past the last found"),
    ("library/gui/proof/htmlpieces.cpp", "return expression.match(QStringView(html).mid(start, end - start), 0,",
     "a view of the page that ends where the match must: a tag and the rest of its line"),
    ("library/gui/proof/richtextnesting.cpp", "m_html.indexOf('<', at)",
     "markup read forward; the reading goes on after each tag"),
    ("library/gui/proof/richtextnesting.cpp", "m_html.indexOf('<', rawEnd + 1)",
     "raw text read forward to its end tag"),
    ("library/gui/proof/richtextnesting.cpp", "m_html.indexOf(mark, from)",
     "where each mark was found last is kept"),
    ("library/network/messagechannel.cpp", "server.find(m_host, m_port, m_deadline)",
     "a name lookup, not a text search"),
    ("product/client/view/messages/messagechanges.cpp", 'name.rfind("message_user_", 0)',
     "a prefix of a field name"),
]

SEARCH = re.compile(
    r"(?:\.|->)(indexOf|lastIndexOf|find|rfind|find_first_of|find_last_of|find_first_not_of|find_last_not_of"
    r"|match|globalMatch)\(")


def has_start(source, open_at):
    """Whether the call whose arguments begin at `open_at` has a second one
    (comments and literals already blanked)."""
    depth = 1
    at = open_at
    while at < len(source) and depth:
        c = source[at]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 1:
            return True
        at += 1
    return False


def searches(root):
    found = []
    for top in ("library", "product"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, root)
                if relative.startswith("product/testserver/"):
                    continue
                with open(path, encoding="utf-8") as source_file:
                    source = source_file.read()
                code = local_names.code_of(source)
                lines = source.splitlines()
                for call in SEARCH.finditer(code):
                    if has_start(code, call.end()):
                        number = code.count("\n", 0, call.start()) + 1
                        found.append((relative, number, lines[number - 1].strip()))
    return found


def main(argv):
    root = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..")
    found = searches(root)
    failures = 0
    for relative, number, text in found:
        if not any(relative == file and site in text for file, site, _ in SITES):
            print(f"{relative}:{number}: {text}", file=sys.stderr)
            print("  searches a text from a position: list why it reads the text once in all, or keep what"
                  " it found", file=sys.stderr)
            failures += 1
    for file, site, _ in SITES:
        if os.path.exists(os.path.join(root, file)) and not any(
                relative == file and site in text for relative, _, text in found):
            print(f"{file}: no search holds '{site}' any more: strike it from the table", file=sys.stderr)
            failures += 1
    if failures:
        print(f"{failures} search(es) from a position not judged", file=sys.stderr)
        return 1
    print(f"every search from a position ({len(found)}) reads its text once in all")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
