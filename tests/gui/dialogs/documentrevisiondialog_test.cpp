// The dialog of a document's revision: its title in local time, its content
// shown as HTML and not selectable, Close.

#include "library/gui/dialogs/documentrevisiondialog.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/qtmessagecapture.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/translationfixture.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::WhenModal;

// Revisions are shown in local time; the tests fix the zone to one east of
// UTC without daylight saving time.
class DocumentRevisionDialogTest : public testsupport::TranslationFixture
{
private:
    // As a member it is in force before the test body runs and until after it. Tokyo is nine hours
    // ahead of UTC.
    testsupport::ScopedTimeZone m_zone{"Asia/Tokyo"};
};

TEST_F(DocumentRevisionDialogTest, TitleShowsTheRevisionInLocalTime)
{
    struct Case
    {
        const char* name;
        const char* revision;
        const char* title;
    };
    // 22:30:45 plus nine hours is 07:30:45 on the next day, with the fraction dropped, and 15:00
    // on 31 December becomes midnight of the new year. The %2 in the last name would be replaced
    // by the revision if the name were put into the title before the revision in a separate step.
    const Case cases[] = {
        // Late in the evening in UTC is the next morning in Tokyo.
        {"Plan", "2024-05-01 22:30:45.123456", "Document 'Plan' (revision 2024-05-02 07:30:45)"},
        {"Plan", "2024-05-01 10:00:00", "Document 'Plan' (revision 2024-05-01 19:00:00)"},
        // A name is shown as it stands, placeholders included.
        {"Q%2 report", "2023-12-31 15:00:00", "Document 'Q%2 report' (revision 2024-01-01 00:00:00)"},
    };
    for (const Case& c : cases) {
        // Constructed before the dialog, so that it also sees messages from the dialog's
        // constructor.
        testsupport::QtMessageCapture capture;
        DocumentRevisionDialog dialog(QString::fromUtf8(c.name), QString::fromUtf8(c.revision),
                                      QStringLiteral("<p>body</p>"), nullptr);
        ASSERT_TRUE(testsupport::PagesIn(dialog));
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.title);
        EXPECT_TRUE(capture.messages().empty());
    }
}

TEST_F(DocumentRevisionDialogTest, AnUnreadableRevisionLeavesTheDialogUntitledWithOneWarning)
{
    // Besides empty and meaningless text, a date without a time is refused here, although
    // DbTimestamp reads one as midnight.
    for (const char* revision : {"", "yesterday", "2024-05-01"}) {
        testsupport::QtMessageCapture capture;
        DocumentRevisionDialog dialog(QStringLiteral("Plan"), QString::fromUtf8(revision),
                                      QStringLiteral("<p>still shown</p>"), nullptr);
        ASSERT_TRUE(testsupport::PagesIn(dialog));
        EXPECT_EQ(dialog.windowTitle(), QString()) << revision;
        // Comparing the whole list also proves that nothing else was logged.
        EXPECT_EQ(capture.messages(),
                  std::vector<std::string>{
                      "DocumentRevisionDialog::DocumentRevisionDialog: not documentRevisionDateTimeUTC.isValid()"})
            << revision;
        // The failed check costs only the title: the constructor goes on and fills in the content.
        QTextEdit* content = dialog.findChild<QTextEdit*>();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->toPlainText(), QStringLiteral("still shown"));
    }
}

TEST_F(DocumentRevisionDialogTest, ContentIsShownAsHtmlAndCannotBeSelected)
{
    DocumentRevisionDialog dialog(QStringLiteral("Plan"), QStringLiteral("2024-05-01 10:00:00"),
                                  QStringLiteral("<h1>Heading</h1><p>Some <b>bold</b> text</p>"), nullptr);
    ASSERT_TRUE(testsupport::PagesIn(dialog));
    EXPECT_EQ(dialog.minimumSize(), QSize(800, 600));
    QTextEdit* content = dialog.findChild<QTextEdit*>();
    ASSERT_NE(content, nullptr);
    // Plain text has no tags, and heading and paragraph are separate blocks joined by a line
    // break, which shows that the markup was interpreted.
    EXPECT_EQ(content->toPlainText(), QStringLiteral("Heading\nSome bold text"));
    EXPECT_TRUE(content->isReadOnly());
    // Read-only alone would still let the user select and copy text; without any interaction flags
    // that is ruled out too.
    EXPECT_EQ(content->textInteractionFlags(), Qt::NoTextInteraction);

    dialog.show();
    // Select all and extend to the end of the line are the usual keyboard ways to select, and
    // neither may have an effect.
    QTest::keyClick(content, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(content, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_FALSE(content->textCursor().hasSelection());
}

TEST_F(DocumentRevisionDialogTest, CloseEndsTheDialog)
{
    DocumentRevisionDialog dialog(QStringLiteral("Plan"), QStringLiteral("2024-05-01 10:00:00"), QString(), nullptr);
    ASSERT_TRUE(testsupport::PagesIn(dialog));
    // Registered before exec(), which blocks until the callback has clicked the button.
    WhenModal<DocumentRevisionDialog>([](DocumentRevisionDialog* shown) {
        shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
    });
    // Close has the reject role in a Qt button box, so the result is Rejected although there is
    // nothing to refuse.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
