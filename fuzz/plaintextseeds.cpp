// Writes the plain-text generator's texts, every kind at a few lengths, into a folder as seeds of the plain
// page fuzzer, each as the UTF-16 code units (least significant byte first) that the fuzzer reads.
//
//     plaintext_seeds <folder>

#include "fuzz/plaintextgenerator.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: plaintext_seeds <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (const int characters : {1024, 16 * 1024}) {
        int index = 0;
        for (const plaintextgenerator::GeneratedText& generated :
             plaintextgenerator::GeneratedTexts(characters, 1, 4)) {
            QByteArray units;
            for (const QChar c : generated.text) {
                units += static_cast<char>(c.unicode() & 0xFF);
                units += static_cast<char>(c.unicode() >> 8);
            }
            QFile seed(folder.filePath(QStringLiteral("generated-%1-%2").arg(characters).arg(index++)));
            if (!seed.open(QIODevice::WriteOnly) || seed.write(units) < 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(seed.fileName()));
                return 1;
            }
        }
    }
    return 0;
}
