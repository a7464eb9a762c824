#!/usr/bin/env bash
# Fails when rich text may be parsed into a text document, or a document
# handed to a widget, or plain text put into one, outside the tables below. A body (a message, a chain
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

# file|text of the call's line|why it parses no more than one step[|scripts]
#
# The last field, scripts, is how a site that puts text a server or the
# clipboard gave into a document that the user's thread lays out meets the
# scripts that the toolkit shapes only through a font's tables
# (library/gui/proof/shapedscripts.h): a thread that first lays out a
# letter of one that no installed font's tables name tries every installed
# font for it, for a second and more, so no such letter is laid out there
# before the fonts' tables are read (on a thread of their own), nor one of a
# script that none of them names. What is shown (a page, a print) shows such
# a letter as a box once the tables are read: "shown", the call puts in the
# form ShapedScripts::Boxed gives (shownStep). What becomes the user's own
# (a paste) goes in as it is, once the tables are read: "awaited", one of the
# 40 lines before the call asks ShapedScripts::Knows or awaitVerdicts, or
# passes the steps' one gate (ProvenSteps::scriptsKnown); a step of a rich page
# passes it too, in the form PageProof::ShownStep gives.
sites=(
    "library/gui/proof/proofchild.cpp|m_document.setHtml(m_setup.envelopeStart + m_first|the first step of a page, in the proof's program"
    "library/gui/proof/proofchild.cpp|tail.insertHtml(html)|each further step of a page, in the proof's program"
    "library/gui/richtext/pagesteps.cpp|m_edit->setHtml(html)|the first step of a page, once proven"
    "library/gui/richtext/pagesteps.cpp|m_target->setHtml(html)|the first step of a page, once proven"
    "library/gui/richtext/pagesteps.cpp|tail.insertHtml(html)|each further step of a page, once proven|awaited"
    "library/gui/richtext/pastesteps.cpp|QTextDocumentFragment::fromHtml(|one step of what is pasted or dropped, once proven|awaited"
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
    "library/gui/proof/displaymarks.cpp|document.setHtml(|one block of the client's own markup around a mark's margin and line height declarations, kept bounded, read once a pass and never laid out"
    "library/gui/richtext/leavingtext.cpp|document->setHtml(SelectionHtmlWriter(*m_snapshot).html())|the client's own HTML of a copied selection, read into a document never laid out once its page is gone"
    "product/client/view/account/resetpasswordwizard.cpp|m_confirmationTextEdit->setHtml(|the client's own sentences"
    "product/client/view/keys/wizards/setrulewizards.cpp|wizardpage::AddConfirmationText(this)->setHtml(|the client's summary, names escaped"
    "product/client/view/keys/wizards/setrulewizards.cpp|m_summaryTextEdit->setHtml(|the client's summary, names escaped"
    "product/client/view/keys/wizards/createkeyconfirmationwizardpages.cpp|m_summaryTextEdit->setHtml(summary())|the client's own sentences and a date"
)

# Plain text reaches a text document only in steps that bound what one call
# lays out: the toolkit lays a paragraph out whole, in a time that grows with
# the square of its changes of direction and of a stretch of it without a
# break opportunity, so a megabyte of letters that change direction holds the
# window for minutes. A body shown plain goes in as the steps of its plain page
# (library/gui/richtext/plainpage.h), a paste as the proven steps of its plain
# text (plainpaste.h); every other site says why what it puts in is bounded.
# file|text of the call's line|why what it puts in is bounded[|scripts]
plain_sites=(
    "library/gui/richtext/pagesteps.cpp|tail.insertText(m_plain->|one step of a plain page|shown"
    "library/gui/richtext/pagesteps.cpp|m_page.setPlainText(std::exchange(m_wholePlainText|a page's plain form, not a document"
    "library/gui/richtext/abstracttextreader.cpp|end.insertText(plainSteps.|one step of a plain page, into a document printed|shown"
    "library/gui/proof/proofchild.cpp|document.setPlainText(QStringLiteral(\"Aa\"))|two letters that load the page's font"
    "library/gui/richtext/pastesteps.cpp|m_at.insertText(text)|one step of a plain paste, once proven whole|awaited"
    "library/gui/richtext/abstracttexteditor.cpp|void AbstractTextEditor::insertFromMimeData(|the editor's intake, which hands what comes in to PasteSteps"
    "library/gui/richtext/abstracttexteditor.cpp|AbstractTextReader::insertFromMimeData(source)|a move within the editor: text it lays out already"
    "library/gui/richtext/abstracttextreader.cpp|plainText.setPlainText(plain->text())|a document written to a file, never laid out"
    "library/gui/richtext/leavingtext.cpp|QTextDocumentFragment::fromPlainText(*m_text)|a fragment that leaves, never laid out"
    "library/gui/richtext/snapshotdocument.cpp|m_cursor.insertText(text.mid(run.from, run.length)|one run of a block already shown, into a document written out and never laid out"
    "library/gui/proof/displaymarks.cpp|cursor.insertText(at->leftOut, at->format)|what the display left out of a run already shown, into a document that leaves and is never laid out"
    "library/gui/proof/intakepage.cpp|parts.setPlainText(plainText)|a page's plain form, not a document"
    "library/gui/proof/htmlparts.cpp|parts.setPlainText(plainText)|a page's plain form, not a document"
    "product/client/view/messages/messageviewer.cpp|frames.setPlainText(bounded->plainText())|a page's plain form, not a document"
    "library/gui/richtext/spellcheckerdialog.cpp|m_wordCursor.insertText(suggestion->text())|a dictionary's word"
    "library/gui/richtext/spellcheckerdialog.cpp|m_wordCursor.insertText(replacement.value())|the word the user typed"
    "library/gui/richtext/replacedialog.cpp|cursor.insertText(m_replaceWithLineEdit->text())|the text the user typed"
    "library/gui/richtext/replacedialog.cpp|match.insertText(replacement)|the text the user typed"
    "library/gui/framework/textdialog.cpp|m_textEdit->setPlainText(text)|the client's own notice"
    "product/client/view/account/restoredocumentwizard.cpp|m_confirmationTextEdit->setPlainText(QString())|an empty text"
    "product/client/view/account/restoredocumentwizard.cpp|m_confirmationTextEdit->setPlainText(|the client's sentence, its names cut (ShownBeginning)"
    "product/client/view/console/abstractconsoleview.cpp|cursor.insertText(FailedOutcome, failed)|the client's own word"
    "product/client/view/console/abstractconsoleview.cpp|cursor.insertText(parts.at(index), QTextCharFormat())|a part of an audit line, cut (ShownBeginning)"
)

failures=0
# judge <calls> <what a call outside the table does> <the table's name>:
# every call stands in the table, and every site of the table is a call.
judge() {
    local calls=$1 advice=$2
    local -n table=$3
    local call file text listed site siteFile siteText found
    while IFS= read -r call; do
        [[ -z $call ]] && continue
        file=${call%%:*}
        text=${call#*:*:}
        listed=false
        for site in "${table[@]}"; do
            IFS='|' read -r siteFile siteText _ <<<"$site"
            if [[ $file == "$siteFile" && $text == *"$siteText"* ]]; then
                listed=true
                break
            fi
        done
        if ! $listed; then
            echo "$call" >&2
            echo "  $advice" >&2
            failures=$((failures + 1))
        fi
    done <<<"$calls"

    for site in "${table[@]}"; do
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
}

# Every call, comments aside: file:line:text.
calls_of() {
    grep -rnE --include='*.cpp' --include='*.h' "(\\.|->|::)($1)\\(" library product \
        | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true
}

# judge_scripts <calls> <the table's name>: every call of a site whose
# scripts field names the gate meets it.
judge_scripts() {
    local calls=$1
    local -n rows=$2
    local row call file line text siteFile siteText why gate
    for row in "${rows[@]}"; do
        IFS='|' read -r siteFile siteText why gate <<<"$row"
        [[ -z $gate ]] && continue
        while IFS= read -r call; do
            [[ -z $call ]] && continue
            file=${call%%:*}
            line=${call#*:}
            line=${line%%:*}
            text=${call#*:*:}
            [[ $file == "$siteFile" && $text == *"$siteText"* ]] || continue
            case $gate in
            shown)
                if [[ $text != *"shownStep("* ]]; then
                    echo "$call" >&2
                    echo "  shows a page's letters as they are: put in the form that ShapedScripts::Boxed gives (shownStep)" >&2
                    failures=$((failures + 1))
                fi
                ;;
            awaited)
                if ! sed -n "$((line > 40 ? line - 40 : 1)),${line}p" "$file" \
                    | grep -qE 'ShapedScripts::Knows\(|awaitVerdicts\(|scriptsKnown\('; then
                    echo "$call" >&2
                    echo "  puts letters in before the verdicts on their scripts are known: ask ShapedScripts::Knows first" >&2
                    failures=$((failures + 1))
                fi
                ;;
            *)
                echo "$siteFile: '$siteText': no such way to meet the scripts: '$gate' (shown, awaited)" >&2
                failures=$((failures + 1))
                ;;
            esac
        done <<<"$calls"
    done
}

html_calls=$(calls_of 'setHtml|insertHtml|fromHtml|setMarkdown|insertMarkdown|setDocument')
plain_calls=$(calls_of 'setPlainText|insertPlainText|fromPlainText|insertText|insertFromMimeData')
judge "$html_calls" \
    "parses rich text outside the steps: hand a body to PageSteps, or list why this site is bounded" sites
judge "$plain_calls" \
    "puts plain text into a document outside the steps: show it as a PlainPage, paste it by PasteSteps, or list why this site is bounded" plain_sites
judge_scripts "$html_calls" sites
judge_scripts "$plain_calls" plain_sites

# A body is handed over in parts, never as one page to parse at once.
if found=$(grep -rn --include='*.cpp' --include='*.h' 'BoundedHtml(' library product \
    | grep -vE '^library/gui/proof/richtextintake\.(h|cpp):'); then
    echo "$found" >&2
    echo "  a body parsed as one page: take richtextintake::BoundedBody(...).stepParts() and show them in steps" >&2
    failures=$((failures + 1))
fi

# Nor in parts cut only before its tables: a body without tables would be
# one step.
if found=$(grep -rnE --include='*.cpp' --include='*.h' 'BoundedBody\(' library product \
    | grep -vE '^library/gui/proof/richtextintake\.(h|cpp):' | grep -v 'stepParts()'); then
    echo "$found" >&2
    echo "  a body in parts cut only before tables: take richtextintake::BoundedBody(...).stepParts()" >&2
    failures=$((failures + 1))
fi

if ((failures > 0)); then
    exit 1
fi
