// Arbitrary UTF-16 text (every code unit reachable: NULs, controls, lone surrogates) as the plain form of a body:
// it is made a PlainPage, whose steps are appended to a document laid out at a reader's width, and the first
// screen is painted, as the client shows a body whose rich form costs too much.
//
// Beyond the sanitizers, every run checks what the page promises (tests/support/plainpageproperties.h): the steps
// appended give the shown form, every shown block is within each bound, every shown position leads back to the
// text, and every word of the text is shown in order. A run's -timeout turns a layout that runs away into a
// finding, and its -rss_limit_mb a blow-up of memory.

#include "library/gui/richtext/pageproof.h"
#include "library/gui/richtext/plainpage.h"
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
    const std::vector<std::string> faults = testsupport::PlainPageFaults(page, static_cast<unsigned int>(size));
    if (!faults.empty()) {
        std::fprintf(stderr, "a promise broken: %s\n", faults.front().c_str());
        std::abort();
    }
    return 0;
}
