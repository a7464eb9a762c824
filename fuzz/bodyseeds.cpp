// Writes the generator's bodies, every shape family at a few sizes up to the
// fuzzer's longest unit (a longer seed would be cut, its end tags and closing
// words lost), into a folder as seeds of the body fuzzer.
//
//     body_seeds <folder>

#include "fuzz/bodygenerator.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace {

// The body fuzzer's longest unit (scripts/fuzz.sh, -max_len).
constexpr int MaximumSeedBytes = 65536;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: body_seeds <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (const int bytes : {2 * 1024, 16 * 1024, 64 * 1024}) {
        for (int family = 0; family < bodygenerator::GeneratedFamilyCount(); ++family) {
            // A family of letters beyond ASCII fills its length with more
            // bytes: generated shorter, it still fits.
            QByteArray html = bodygenerator::GeneratedBodyOf(family, bytes).html.toUtf8();
            for (int shorter = bytes; html.size() > MaximumSeedBytes && shorter > 256;) {
                shorter = static_cast<int>(static_cast<qint64>(shorter) * MaximumSeedBytes / html.size()) - 128;
                html = bodygenerator::GeneratedBodyOf(family, shorter).html.toUtf8();
            }
            QFile seed(folder.filePath(QStringLiteral("generated-%1-%2").arg(bytes).arg(family)));
            if (!seed.open(QIODevice::WriteOnly) || seed.write(html) < 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(seed.fileName()));
                return 1;
            }
        }
    }
    return 0;
}
