// Arbitrary UTF-16 text (every code unit reachable: NULs, controls, lone surrogates) as the plain form of a body:
// it is made a PlainPage, whose steps are appended to a document laid out at a reader's width, and the first
// screen is painted, as the client shows a body whose rich form costs too much. The same text is cut into the
// steps of a plain paste (PlainPaste), as the editor takes a paste too costly to show with its formatting.
//
// Beyond the sanitizers, every run checks what the page promises (tests/support/plainpageproperties.h): the steps
// appended give the shown form, every shown block is within each bound, every shown position leads back to the
// text, and every word of the text is shown in order. A run's -timeout turns a layout that runs away into a
// finding, and its -rss_limit_mb a blow-up of memory.

#include "library/gui/proof/pageproof.h"
#include "library/gui/richtext/plainpage.h"
#include "library/gui/richtext/plainpaste.h"
#include "tests/support/plainpageproperties.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What a plain paste of `text` promises: its steps in order are the text; a step holds at most StepParagraphs
// paragraphs, and more than StepCharacters characters (a paragraph's separator after them aside) only as one
// paragraph; the page that proves them has a part for each.
std::string PlainPasteFault(const QString& text)
{
    const PlainPaste paste(text, QStringLiteral("Before"), QStringLiteral("After"));
    if (paste.proofPage().count() != paste.stepCount()) {
        return "a plain paste's proof has not a part for each step";
    }
    QString joined;
    for (int index = 0; index < paste.stepCount(); ++index) {
        const QString& step = paste.step(index);
        joined += step;
        int paragraphs = 1;
        for (qsizetype at = 0; at + 1 < step.size(); ++at) {
            const bool crlf = step.at(at) == QLatin1Char('\r') && step.at(at + 1) == QLatin1Char('\n');
            paragraphs += PlainPaste::EndsBlock(step.at(at)) && !crlf ? 1 : 0;
        }
        if (paragraphs > PlainPaste::StepParagraphs) {
            return "a plain paste's step of " + std::to_string(paragraphs) + " paragraphs";
        }
        if (paragraphs > 1 && step.size() > PlainPaste::StepCharacters + 2) {
            return "a plain paste's step of " + std::to_string(step.size()) + " characters";
        }
    }
    if (joined != text) {
        return "a plain paste's steps are not the text";
    }
    return {};
}

// Made once and never destroyed: the toolkit's teardown at the process's exit, after the fuzzer's own, reads
// what is gone by then.
QApplication* PlainFuzzerApplication = nullptr;

}  // namespace

// The system's font and bus libraries keep what they allocate until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PlainFuzzerApplication = new QApplication(*argc, *argv);
    return 0;
}

// libFuzzer ends the process with exit(), here linked with --wrap=exit: not
// under a page's proof that still runs (none does, unless a unit starts one).
extern "C" [[noreturn]] void __real_exit(int status);
extern "C" [[noreturn]] void __wrap_exit(int status)
{
    PageProof::EndWorkersOrLeave(status, 10000);
    __real_exit(status);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (std::size_t unit = 0; unit < size / 2; ++unit) {
        text[static_cast<qsizetype>(unit)] = QChar(static_cast<char16_t>(data[2 * unit] | data[2 * unit + 1] << 8));
    }
    const PlainPage page(text);
    QTextDocument document;
    document.documentLayout();
    document.setTextWidth(780);
    for (int index = 0; index < page.stepCount(); ++index) {
        QTextCursor end(&document);
        end.movePosition(QTextCursor::End);
        end.insertText(page.step(index));
    }
    document.documentLayout()->documentSize();
    QImage screen(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    document.drawContents(&painter, QRectF(0, 0, 800, 600));
    painter.end();
    std::vector<std::string> faults = testsupport::PlainPageFaults(page, static_cast<unsigned int>(size));
    if (const std::string fault = PlainPasteFault(text); !fault.empty()) {
        faults.push_back(fault);
    }
    if (!faults.empty()) {
        std::fprintf(stderr, "a promise broken: %s\n", faults.front().c_str());
        std::abort();
    }
    return 0;
}
