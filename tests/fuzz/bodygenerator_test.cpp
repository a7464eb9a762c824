// The generator of hostile bodies (fuzz/bodygenerator.cpp) writes each
// body's numbered words in the order that it lists them, whichever order the
// compiler evaluates the operands of an expression in: the shapes tests, the
// benchmark and the fuzzer's seeds read the list as the order the words show.

#include "fuzz/bodygenerator.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using bodygenerator::GeneratedBodies;
using bodygenerator::GeneratedBody;

TEST(BodyGeneratorTest, WritesEveryWordInTheOrderItListsThem)
{
    // A word is "w" and its number, after anything but a letter or a digit.
    static const QRegularExpression Word(QStringLiteral("(?<![A-Za-z0-9])w([0-9]+)"));
    for (const GeneratedBody& body : GeneratedBodies(20000)) {
        SCOPED_TRACE(body.family.toStdString());
        std::vector<int> written;
        for (const QRegularExpressionMatch& match : Word.globalMatch(body.html)) {
            written.push_back(match.captured(1).toInt());
        }
        ASSERT_EQ(written.size(), static_cast<std::size_t>(body.words.size()));
        for (int index = 0; index < body.words.size(); ++index) {
            // The first word out of its place says enough.
            if (written[index] != index || !body.words[index].startsWith(QStringLiteral("w%1").arg(index))) {
                ADD_FAILURE() << "word " << index << " is written as w" << written[index] << " and listed as "
                              << body.words[index].left(20).toStdString();
                break;
            }
        }
    }
}

}  // namespace
