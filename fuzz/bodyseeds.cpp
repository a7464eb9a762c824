// Writes the generator's bodies, every shape family at a few sizes up to the
// limit of a body, into a folder as seeds of the body fuzzer.
//
//     body_seeds <folder>

#include "fuzz/bodygenerator.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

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
    for (const int bytes : {2 * 1024, 64 * 1024, 1024 * 1024}) {
        int index = 0;
        for (const bodygenerator::GeneratedBody& body : bodygenerator::GeneratedBodies(bytes)) {
            QFile seed(folder.filePath(QStringLiteral("generated-%1-%2").arg(bytes).arg(index++)));
            if (!seed.open(QIODevice::WriteOnly) || seed.write(body.html.toUtf8()) < 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(seed.fileName()));
                return 1;
            }
        }
    }
    return 0;
}
