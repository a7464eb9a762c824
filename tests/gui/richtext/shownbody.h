#pragma once

// A reading window that shows a body as the Reading form writes it, and
// what leaves it by each road a selection goes out by, for the tables of
// what leaves a reading window.

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/intakepage.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/leavingtext.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/textreader.h"
#include "tests/gui/richtext/leavingcompare.h"
#include "tests/support/editingroundtrip.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/proofseams.h"
#include "tests/support/textmouse.h"
#include "tests/support/turnuntil.h"

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QDrag>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIODevice>
#include <QLatin1String>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPoint>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace shownbody {

// The reading windows: the message preview, reader and chain panes (a
// TextReader), and the document's revision, read-only (a text widget filled
// by steps of its own).
enum class Window
{
    Reader,
    ReadOnlyDocument,
};

class Reader : public TextReader
{
public:
    Reader()
        : TextReader(nullptr)
    {}
    using TextReader::createMimeDataFromSelection;
};

class ReadOnlyDocument : public AbstractTextReader
{
public:
    ReadOnlyDocument()
        : AbstractTextReader(nullptr)
    {}
    using AbstractTextReader::createMimeDataFromSelection;
};

enum class Way
{
    Copy,
    Drag,
    MouseSelection,
    ExportText,
    ExportHtml,
};

struct Left
{
    QString text;
    QString html;
};

inline QByteArray WrittenFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline Left Export(AbstractTextReader& widget, const QString& path)
{
    testsupport::WhenModal<QFileDialog>([path](QFileDialog* dialog) {
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    widget.exportToTextFile(QStringLiteral("Body"));
    const QString written = QString::fromUtf8(WrittenFile(path));
    return path.endsWith(QLatin1String(".txt")) ? Left{written, QString()} : Left{QString(), written};
}

inline Left Take(const QMimeData* data)
{
    if (!data) {
        return Left{};
    }
    return Left{data->text(), QString::fromUtf8(data->data(QStringLiteral("text/html")))};
}

// A reading window that shows `html` whole; what leaves it is taken with
// all of it selected. One window serves every way out of it: showing the page
// costs far more than taking what leaves.
class ShownBody
{
public:
    ShownBody(Window window, const QString& html)
        : ShownBody(window, richtextintake::BoundedBody(html))
    {}

    // Of the Reading form of a body, where the caller bounded it already (to
    // find where its steps are cut).
    ShownBody(Window window, const richtextintake::BoundedPage& page)
        : m_window(window)
    {
        const HtmlParts parts = page.stepParts();
        // Pages trusted at once: the subject is what leaves a page shown
        // rich, not the proof that lets it show so.
        const ProofSeams trusting = testsupport::SeamsOfMode(PageProof::Mode::Trusting);
        if (window == Window::Reader) {
            auto* reader = new Reader;
            ProofSeams::Give(*reader, trusting);
            m_widget.reset(reader);
            reader->resize(600, 400);
            reader->show();
            reader->showPage(parts);
            EXPECT_TRUE(testsupport::TurnUntil([reader] { return !reader->pagePending(); }));
        } else {
            m_widget = std::make_unique<ReadOnlyDocument>();
            m_widget->setDocument(&m_shown);
            // A child of the document, as the revision's window makes it.
            auto* steps = new PageSteps(m_shown);
            steps->setSeams(trusting);
            steps->setViewer(m_widget.get());
            steps->show(parts);
            steps->finish();
        }
        m_widget->resize(600, 400);
    }

    // What leaves `way`, with all of the page selected, or the part from
    // `part.first` to `part.second`.
    Left leaving(Way way, const QTemporaryDir& folder, std::optional<std::pair<int, int>> part = std::nullopt)
    {
        AbstractTextReader* const widget = m_widget.get();
        if (part) {
            // From its end back: the widget shows where it begins.
            QTextCursor selection(widget->document());
            selection.setPosition(part->second);
            selection.setPosition(part->first, QTextCursor::KeepAnchor);
            widget->setTextCursor(selection);
        } else {
            widget->selectAll();
        }
        switch (way) {
        case Way::Copy:
            QGuiApplication::clipboard()->clear();
            widget->copyToClipboard();
            return Take(QGuiApplication::clipboard()->mimeData());
        case Way::Drag: {
            // Dragged from its first letter: a page may begin with a table.
            widget->window()->show();
            const QTextCursor letter = widget->document()->find(QRegularExpression(QStringLiteral("\\w")));
            if (part) {
                widget->ensureCursorVisible();
            }
            const QPoint start = testsupport::PointOnCharacter(*widget, part ? part->first : letter.selectionStart());
            QTest::mousePress(widget->viewport(), Qt::LeftButton, {}, start);
            const QPoint to = start + QPoint(0, QApplication::startDragDistance() + 1);
            QMouseEvent move(QEvent::MouseMove, to, widget->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(widget->viewport(), &move);
            const QDrag* drag = widget->findChild<QDrag*>();
            const Left left = Take(drag ? drag->mimeData() : nullptr);
            testsupport::EndDrags();
            return left;
        }
        case Way::MouseSelection: {
            const std::unique_ptr<QMimeData> data(
                m_window == Window::Reader ? static_cast<Reader*>(widget)->createMimeDataFromSelection()
                                           : static_cast<ReadOnlyDocument*>(widget)->createMimeDataFromSelection());
            return Take(data.get());
        }
        // A file of its own for each window and form: the dialog would ask
        // before it overwrites one.
        case Way::ExportText:
            return Export(*widget, folder.filePath(QStringLiteral("body%1.txt").arg(static_cast<int>(m_window))));
        case Way::ExportHtml:
            return Export(*widget, folder.filePath(QStringLiteral("body%1.html").arg(static_cast<int>(m_window))));
        }
        return Left{};
    }

    AbstractTextReader& widget() { return *m_widget; }

private:
    Window m_window;
    // Before the widget, which shows it and goes first.
    TextDocument m_shown{nullptr};
    std::unique_ptr<AbstractTextReader> m_widget;
};

// A body shown in a reader as the caller bounded it (`bounded`, of `html`),
// beside the body as stored read whole, with a folder of its own for what
// leaves it by a file (the dialog would ask before it overwrites one). A
// test asserts the folder valid.
struct ShownAndStored
{
    ShownAndStored(const QString& html, const richtextintake::BoundedPage& bounded)
        : shown(Window::Reader, bounded)
    {
        stored.setHtml(richtextintake::BoundedBody(html, richtextintake::Purpose::Editing).html());
    }

    QTemporaryDir folder;
    TextDocument stored{nullptr, TextDocument::Use::ParsedOnly};
    ShownBody shown;
    QTextDocument* page = shown.widget().document();
};

// The part of `document` from the second letter of the word `from` to the
// last letter but one of the word `to` after it.
inline std::optional<std::pair<int, int>> WordsPart(const QTextDocument& document, const char* from, const char* to)
{
    const QTextCursor first = document.find(QString::fromLatin1(from), 0, QTextDocument::FindWholeWords);
    if (first.isNull()) {
        return std::nullopt;
    }
    const QTextCursor last =
        document.find(QString::fromLatin1(to), first.selectionEnd(), QTextDocument::FindWholeWords);
    if (last.isNull()) {
        return std::nullopt;
    }
    return std::pair(first.selectionStart() + 1, last.selectionEnd() - 1);
}

// What leaves the whole of `shown`'s page is `stored` as the toolkit reads
// it: taken in one pass and as the toolkit's copy, by Copy and the mouse
// selection where `bySelection`, and exported to text and HTML in `folder`.
inline void
ExpectWholeLeavesAsStored(ShownBody& shown, QTextDocument& stored, const QTemporaryDir& folder, bool bySelection)
{
    using leavingcompare::FirstDifference;
    using leavingcompare::SignatureOfHtml;
    using leavingcompare::TextDifference;
    QTextCursor all(&stored);
    all.select(QTextCursor::Document);
    const QTextDocumentFragment whole(all);
    const QStringList storedFormats = SignatureOfHtml(FragmentHtml(whole));
    QTextCursor shownAll(shown.widget().document());
    shownAll.select(QTextCursor::Document);
    LeavingText taken(shownAll);
    EXPECT_TRUE(taken.plainText() == whole.toPlainText())
        << "whole, in one pass, text: " << TextDifference(whole.toPlainText(), taken.plainText());
    const QStringList formats = SignatureOfHtml(taken.html());
    EXPECT_TRUE(formats == storedFormats) << "whole, in one pass: " << FirstDifference(storedFormats, formats);
    // Written of a copy of the page whose cut lists are kept apart and joined
    // where they are written.
    const QStringList copied = SignatureOfHtml(LeavingText(shownAll, LeavingText::Taken::AsTheToolkitsCopy).html());
    EXPECT_TRUE(copied == storedFormats) << "whole, the toolkit's copy: " << FirstDifference(storedFormats, copied);
    if (bySelection) {
        for (const Way way : {Way::Copy, Way::MouseSelection}) {
            SCOPED_TRACE(way == Way::Copy ? "whole, copy" : "whole, mouse selection");
            const Left left = shown.leaving(way, folder);
            EXPECT_TRUE(left.text == whole.toPlainText()) << TextDifference(whole.toPlainText(), left.text);
            const QStringList leftFormats = SignatureOfHtml(left.html);
            EXPECT_TRUE(leftFormats == storedFormats) << FirstDifference(storedFormats, leftFormats);
        }
    }
    const Left text = shown.leaving(Way::ExportText, folder);
    EXPECT_TRUE(text.text == stored.toPlainText())
        << "export to text: " << TextDifference(stored.toPlainText(), text.text);
    const QStringList storedDocumentFormats = SignatureOfHtml(DocumentHtml(stored));
    const QStringList exported = SignatureOfHtml(shown.leaving(Way::ExportHtml, folder).html);
    EXPECT_TRUE(exported == storedDocumentFormats)
        << "export to HTML: " << FirstDifference(storedDocumentFormats, exported);
}

// The part `shownPart` of a page leaves as `storedPart` of the stored body
// read whole: taken in one pass and as the toolkit's copy.
inline void ExpectPartLeavesAsStored(const QTextCursor& shownPart, const QTextCursor& storedPart)
{
    using leavingcompare::FirstDifference;
    using leavingcompare::SignatureOfHtml;
    using leavingcompare::TextDifference;
    const QTextDocumentFragment storedFragment(storedPart);
    const QStringList storedPartFormats = SignatureOfHtml(FragmentHtml(storedFragment));
    LeavingText part(shownPart);
    EXPECT_TRUE(part.plainText() == storedFragment.toPlainText())
        << "part, in one pass, text: " << TextDifference(storedFragment.toPlainText(), part.plainText());
    const QStringList partFormats = SignatureOfHtml(part.html());
    EXPECT_TRUE(partFormats == storedPartFormats)
        << "part, in one pass: " << FirstDifference(storedPartFormats, partFormats);
    const QStringList partCopied =
        SignatureOfHtml(LeavingText(shownPart, LeavingText::Taken::AsTheToolkitsCopy).html());
    EXPECT_TRUE(partCopied == storedPartFormats)
        << "part, the toolkit's copy: " << FirstDifference(storedPartFormats, partCopied);
}

// The part of a page and the same part of the stored body, selected, and
// where the page's begins and ends as its words do (the toolkit widens a
// selection that leaves a table to the whole table).
struct Parts
{
    QTextCursor shown;
    QTextCursor stored;
    std::pair<int, int> shownWords;
};

// The parts of `page` and of `stored` from inside the word `from` to inside
// the word `to` (WordsPart); none where either does not hold the words.
inline std::optional<Parts> WordsParts(QTextDocument& page, QTextDocument& stored, const char* from, const char* to)
{
    const std::optional<std::pair<int, int>> storedWords = WordsPart(stored, from, to);
    const std::optional<std::pair<int, int>> shownWords = WordsPart(page, from, to);
    if (!storedWords || !shownWords) {
        return std::nullopt;
    }
    QTextCursor storedPart(&stored);
    storedPart.setPosition(storedWords->first);
    storedPart.setPosition(storedWords->second, QTextCursor::KeepAnchor);
    QTextCursor shownPart(&page);
    shownPart.setPosition(shownWords->first);
    shownPart.setPosition(shownWords->second, QTextCursor::KeepAnchor);
    return Parts{shownPart, storedPart, *shownWords};
}

// The part of `page` from inside the word `from` to inside the word `to`
// leaves as the same part of `stored`, the stored body read whole
// (WordsPart, ExpectPartLeavesAsStored).
inline void ExpectWordsPartLeavesAsStored(QTextDocument& page, QTextDocument& stored, const char* from, const char* to)
{
    SCOPED_TRACE(std::string("part from ") + from + " to " + to);
    const std::optional<Parts> parts = WordsParts(page, stored, from, to);
    ASSERT_TRUE(parts);
    ExpectPartLeavesAsStored(parts->shown, parts->stored);
}

// The part of `shown`'s page from inside the word `from` to inside the word
// `to` leaves by every road of a selection as the same part of `stored`,
// the stored body read whole: by each of `ways`, taken in one pass and as
// the toolkit's copy (ExpectPartLeavesAsStored), and in the document a print
// of it writes.
inline void ExpectWordsPartLeavesByEveryRoad(ShownBody& shown,
                                             QTextDocument& stored,
                                             const char* from,
                                             const char* to,
                                             const QTemporaryDir& folder,
                                             std::initializer_list<Way> ways)
{
    using leavingcompare::FirstDifference;
    using leavingcompare::SignatureOfHtml;
    using leavingcompare::TextDifference;
    SCOPED_TRACE(std::string("part from ") + from + " to " + to);
    const std::optional<Parts> parts = WordsParts(*shown.widget().document(), stored, from, to);
    ASSERT_TRUE(parts);
    const QTextCursor& shownPart = parts->shown;
    const QTextCursor& storedPart = parts->stored;
    const QTextDocumentFragment storedFragment(storedPart);
    const QStringList storedFormats = SignatureOfHtml(FragmentHtml(storedFragment));
    for (const Way way : ways) {
        SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)));
        const Left left = shown.leaving(way, folder, parts->shownWords);
        EXPECT_TRUE(left.text == storedFragment.toPlainText())
            << TextDifference(storedFragment.toPlainText(), left.text);
        const QStringList formats = SignatureOfHtml(left.html);
        EXPECT_TRUE(formats == storedFormats) << FirstDifference(storedFormats, formats);
    }
    ExpectPartLeavesAsStored(shownPart, storedPart);
    TextDocument storedPrinted(nullptr, TextDocument::Use::ParsedOnly);
    QTextCursor(&storedPrinted).insertFragment(storedFragment);
    const QStringList expectedPrinted = leavingcompare::Signature(storedPrinted);
    const std::unique_ptr<QTextDocument> printed = LeavingText(shownPart).document("pdf");
    const QStringList printedFormats = leavingcompare::Signature(*printed);
    EXPECT_TRUE(printedFormats == expectedPrinted) << "print: " << FirstDifference(expectedPrinted, printedFormats);
}

// `html` opened in an editor, a word typed in it and saved, reads as
// `stored`, the toolkit's reading of it, with the same word typed.
inline void ExpectSavedAsStored(const QString& html, TextDocument& stored)
{
    using leavingcompare::FirstDifference;
    using leavingcompare::SignatureOfHtml;
    TextDocument opened(nullptr, TextDocument::Use::ParsedOnly);
    testsupport::OpenForEditing(opened, html);
    testsupport::TypeInTheMiddle(opened, QStringLiteral("typed"));
    testsupport::TypeInTheMiddle(stored, QStringLiteral("typed"));
    const QStringList expected = SignatureOfHtml(DocumentHtml(stored));
    const QStringList saved = SignatureOfHtml(DocumentHtml(opened));
    EXPECT_TRUE(saved == expected) << "saved: " << FirstDifference(expected, saved);
}

// A case's name as a test's: its letters and digits, '_' for the rest.
inline std::string CaseName(const std::string& name)
{
    std::string written;
    for (const char c : name) {
        written += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return written;
}

}  // namespace shownbody
