// The text dialog of the About box: the notice formatted, the text as it
// stands, OK and Escape.

#include "library/gui/framework/textdialog.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using testsupport::WhenModal;

// The two strings are treated differently although both hold markup: the notice may be shown as
// rich text, the text must appear literally.
TEST(TextDialogTest, ShowsTheNoticeFormattedAndTheTextAsItStands)
{
    const QString notice = QStringLiteral("<p><b>Quenlark Client</b> 1.0.1</p>");
    const QString text = QStringLiteral("<html><body><b>Licence</b>\n  terms &amp; conditions</body></html>");
    TextDialog dialog(nullptr, QStringLiteral("About Quenlark..."), notice, text);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Quenlark..."));
    EXPECT_EQ(dialog.minimumSize(), QSize(640, 480));
    QLabel* label = dialog.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), notice);
    // AutoText lets the label recognize the tags of the notice as rich text by itself.
    EXPECT_EQ(label->textFormat(), Qt::AutoText);
    QTextEdit* body = dialog.findChild<QTextEdit*>();
    ASSERT_NE(body, nullptr);
    // Equality with the source proves that the text was set as plain text. Parsed as HTML it would
    // lose its tags, and &amp; would read as a single ampersand.
    EXPECT_EQ(body->toPlainText(), text);
    EXPECT_TRUE(body->isReadOnly());
}

TEST(TextDialogTest, OkAcceptsAndEscapeRejects)
{
    TextDialog dialog(nullptr, QStringLiteral("Title"), QStringLiteral("Notice"), QStringLiteral("Text"));
    // Must be arranged before exec(), which blocks in its own event loop until the dialog closes.
    WhenModal<TextDialog>(
        [](TextDialog* shown) { shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);

    // The same dialog object runs a second time, so the earlier Accepted result must not carry
    // over.
    WhenModal<TextDialog>([](TextDialog* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

}  // namespace
