#!/usr/bin/env bash
# Fails when rich text may be parsed into a text document, or a document
# handed to a widget, outside the table below. A body (a message, a chain
# page, a document, a revision, what is pasted or dropped) is parsed and laid
# out in steps (library/gui/richtext/pagesteps.h) of a bounded size: one call
# that parses a whole body holds the window for as long as the body takes,
# seconds for a megabyte. So a body reaches a text document only as the parts
# of the bounded form cut between its blocks as well as before its tables
# (richtextintake::BoundedBody(...).stepParts()), never as one page
# (BoundedHtml) nor in parts cut only before tables (parts(), which leaves a
# body without tables one step), and every other site that parses HTML says here why
# what it parses is bounded: text the client writes itself, or one step.
#
# The table is kept with the code: a new site fails until it is listed, and a
# listed site that is gone fails until its line is struck.
#
#   scripts/check-body-steps.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# file|text of the call's line|why it parses no more than one step
sites=(
    "library/gui/richtext/pageproof.cpp|document.setHtml(page.envelopeStart() + first|the first step of a page, on the proof's worker"
    "library/gui/richtext/pageproof.cpp|document.setHtml(page.stepPage(next))|each further step of a page, on the proof's worker"
    "library/gui/richtext/pagesteps.cpp|m_edit->setHtml(html)|the first step of a page, once proven"
    "library/gui/richtext/pagesteps.cpp|m_target->setHtml(html)|the first step of a page, once proven"
    "library/gui/richtext/pagesteps.cpp|tail.insertHtml(html)|each further step of a page, once proven"
    "library/gui/richtext/pastesteps.cpp|QTextDocumentFragment::fromHtml(|one step of what is pasted or dropped, once proven"
    "library/gui/richtext/abstracttexteditor.cpp|cursor.insertHtml(QStringLiteral(\"<hr><br>\"))|a fixed rule"
    "library/gui/richtext/abstracttexteditor.cpp|textCursor().insertHtml(QStringLiteral(\"<img src=%1>\")|one picture the user chose"
    "library/gui/dialogs/documentrevisiondialog.cpp|m_contentTextEdit->setDocument(shown)|a document that steps fill"
    "product/client/view/messages/messageviewer.cpp|document.setHtml(body.envelopeStart() + body.part(piece)|one step of a body, per step"
    "product/client/view/messages/messageviewer.cpp|m_chainReader->setHtml(NotLoadedLine())|one line of the client's"
    "product/client/view/messages/editor/messageeditorview.cpp|m_textEditor->setDocument(m_textDocument)|a document that steps fill"
    "product/client/view/messages/browser/messagebrowserview.cpp|chainReader()->setDocument(new TextDocument(|an empty document"
    "product/client/view/messages/messagereadermixin.cpp|chainReader()->setDocument(new TextDocument(|an empty document"
    "product/client/view/documents/editor/documenteditorview.cpp|m_textEditor->setDocument(m_textDocument)|a document that steps fill"
    "product/client/view/documents/editor/documenteditorrevisiondock.cpp|m_editor.setDocument(m_revisionText)|a document that steps fill"
    "product/client/view/documents/editor/documenteditorrevisiondock.cpp|m_editor.setDocument(&m_body)|a document that steps fill"
    "product/client/view/account/resetpasswordwizard.cpp|m_confirmationTextEdit->setHtml(|the client's own sentences"
    "product/client/view/keys/wizards/setrulewizards.cpp|wizardpage::AddConfirmationText(this)->setHtml(|the client's summary, names escaped"
    "product/client/view/keys/wizards/setrulewizards.cpp|m_summaryTextEdit->setHtml(|the client's summary, names escaped"
    "product/client/view/keys/wizards/createkeyconfirmationwizardpages.cpp|m_summaryTextEdit->setHtml(summary())|the client's own sentences and a date"
)

failures=0
# Every call, comments aside: file:line:text.
calls=$(grep -rnE --include='*.cpp' --include='*.h' \
    '(\.|->|::)(setHtml|insertHtml|fromHtml|setMarkdown|insertMarkdown|setDocument)\(' library product \
    | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)

while IFS= read -r call; do
    [[ -z $call ]] && continue
    file=${call%%:*}
    text=${call#*:*:}
    listed=false
    for site in "${sites[@]}"; do
        IFS='|' read -r siteFile siteText _ <<<"$site"
        if [[ $file == "$siteFile" && $text == *"$siteText"* ]]; then
            listed=true
            break
        fi
    done
    if ! $listed; then
        echo "$call" >&2
        echo "  parses rich text outside the steps: hand a body to PageSteps, or list why this site is bounded" >&2
        failures=$((failures + 1))
    fi
done <<<"$calls"

for site in "${sites[@]}"; do
    IFS='|' read -r siteFile siteText _ <<<"$site"
    found=false
    while IFS= read -r call; do
        [[ -z $call ]] && continue
        if [[ ${call%%:*} == "$siteFile" && ${call#*:*:} == *"$siteText"* ]]; then
            found=true
            break
        fi
    done <<<"$calls"
    if ! $found && [[ -e $siteFile ]]; then
        echo "$siteFile: no call holds '$siteText' any more: strike it from the table" >&2
        failures=$((failures + 1))
    fi
done

# A body is handed over in parts, never as one page to parse at once.
if found=$(grep -rn --include='*.cpp' --include='*.h' 'BoundedHtml(' library product \
    | grep -vE '^library/gui/richtext/richtextintake\.(h|cpp):'); then
    echo "$found" >&2
    echo "  a body parsed as one page: take richtextintake::BoundedBody(...).stepParts() and show them in steps" >&2
    failures=$((failures + 1))
fi

# Nor in parts cut only before its tables: a body without tables would be
# one step.
if found=$(grep -rnE --include='*.cpp' --include='*.h' 'BoundedBody\(' library product \
    | grep -vE '^library/gui/richtext/richtextintake\.(h|cpp):' | grep -v 'stepParts()'); then
    echo "$found" >&2
    echo "  a body in parts cut only before tables: take richtextintake::BoundedBody(...).stepParts()" >&2
    failures=$((failures + 1))
fi

if ((failures > 0)); then
    exit 1
fi
