// An OpenDocument text that leaves a reading widget (a copy's, an export to
// .odt) is well-formed XML, or none leaves: the toolkit's writer, which
// writes what the one-pass writer does not, put a lone surrogate in its XML
// as it is and dropped the control characters, U+FFFE and U+FFFF.

#include "library/gui/richtext/textreader.h"
#include "tests/gui/richtext/odfcontent.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"

#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString OdfType = QStringLiteral("application/vnd.oasis.opendocument.text");

TEST(LeavingOpenDocumentTest, WhatLeavesIsWellFormedOrNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct
    {
        const char* name;
        QString text;
        // Whether XML carries it: an OpenDocument text leaves.
        bool carried;
    } cases[] = {
        {"a lone high surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), false},
        {"a lone low surrogate", QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b"), false},
        {"a control character", QStringLiteral("a\u0001b"), false},
        {"U+FFFE", QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b"), false},
        {"U+FFFF", QStringLiteral("a") + QChar(0xFFFF) + QStringLiteral("b"), false},
        {"a pair of surrogates", QStringLiteral("a\U0001F600b"), true},
        {"tabs and lines", QStringLiteral("a\tb\nc"), true},
    };
    int file = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TextReader reader(nullptr);
        reader.setPlainText(each.text);
        reader.selectAll();
        QGuiApplication::clipboard()->clear();
        reader.copyToClipboard();
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        const QByteArray odf = copied->hasFormat(OdfType) ? copied->data(OdfType) : QByteArray();
        EXPECT_EQ(!odf.isEmpty(), each.carried);
        if (!odf.isEmpty()) {
            EXPECT_TRUE(odfcontent::ContentFault(odf).isEmpty()) << odfcontent::ContentFault(odf).toStdString();
        }

        // The export to .odt writes it, or says it could not.
        const QString path = folder.filePath(QStringLiteral("body%1.odt").arg(file++));
        testsupport::WhenModal<QFileDialog>([path](QFileDialog* dialog) {
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const std::vector<testsupport::ShownBox> boxes =
            testsupport::BoxesDuring([&reader] { reader.exportToTextFile(QStringLiteral("Body")); });
        EXPECT_EQ(boxes.size(), each.carried ? 0u : 1u);
        QFile written(path);
        if (each.carried) {
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_TRUE(odfcontent::ContentFault(written.readAll()).isEmpty());
        } else {
            EXPECT_FALSE(QFileInfo(path).exists() && QFileInfo(path).size() > 0);
        }
    }
}

}  // namespace
