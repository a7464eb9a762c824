// Arbitrary bytes as the body of a message or document that another user
// wrote: they pass the intake, are laid out whole in a reader offscreen and
// the first screen is painted, as the client shows a body.
//
// Beyond the sanitizers, every run checks what the intake promises: the
// document the reader holds nests no deeper and reaches no further than the
// bounds. A run's -timeout turns a layout that runs away into a finding,
// and its -rss_limit_mb a blow-up of memory.

#include "library/gui/richtext/richtextintake.h"
#include "library/gui/richtext/textreader.h"
#include "tests/support/boundeddocument.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Made once and never destroyed: the toolkit's teardown at the process's
// exit, after the fuzzer's own, reads what is gone by then.
QApplication* BodyFuzzerApplication = nullptr;
TextReader* BodyFuzzerReader = nullptr;

}  // namespace

// The system's font and bus libraries keep what they allocate until the
// process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    BodyFuzzerApplication = new QApplication(*argc, *argv);
    BodyFuzzerReader = new TextReader(nullptr);
    BodyFuzzerReader->resize(800, 600);
    BodyFuzzerReader->setReadOnly(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    BodyFuzzerReader->setHtml(richtextintake::BoundedHtml(body));
    QTextDocument& document = *BodyFuzzerReader->document();
    document.setTextWidth(780);
    // The whole layout, then the first screen.
    const QSizeF whole = document.documentLayout()->documentSize();
    QImage screen(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    document.drawContents(&painter, QRectF(0, 0, 800, 600));
    painter.end();
    const std::vector<std::string> exceeded = testsupport::BoundsExceeded(document);
    if (!exceeded.empty() || !(whole.height() >= 0)) {
        std::fprintf(stderr, "beyond the bounds: %s\n", exceeded.empty() ? "height" : exceeded.front().c_str());
        std::abort();
    }
    return 0;
}
