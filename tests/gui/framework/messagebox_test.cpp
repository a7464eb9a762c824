#include "library/gui/framework/dialogsover.h"
#include "library/gui/framework/messagebox.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::MessageBoxes;
using testsupport::ShownBox;

// Names as a hostile user writes them: a picture from the reader's disk, a
// live link, styling, and a comment that would swallow what follows it.
const char* const HostileNames[] = {
    "<img src=\"file:///etc/passwd\">Plan",
    "<a href=\"https://example.org/\">Plan</a>",
    "<b>Plan</b>",
    "Plan <!-- the rest",
    "<img src=x><a href=y>Plan</a>",
};

// The labels read their own format, so what they show is the text itself:
// no markup is rendered, no link made, nothing hidden after a comment.
TEST(MessageBoxTest, EveryTextShowsAsTyped)
{
    QWidget window;
    for (const char* each : HostileNames) {
        const QString name = QString::fromUtf8(each);
        SCOPED_TRACE(each);
        const QString sentence = QStringLiteral("The changes to %1 were not saved.").arg(name);
        MessageBoxes boxes;
        MessageBox box(MessageBox::Warning, QStringLiteral("Quenlark"), sentence, MessageBox::Ok, &window);
        box.setInformativeText(name);
        box.exec();
        MessageBox built(&window);
        built.setText(name);
        built.setInformativeText(sentence);
        built.exec();
        MessageBox::question(&window, name, sentence);
        ASSERT_EQ(boxes.shown().size(), 3u);
        for (const ShownBox& seen : boxes.shown()) {
            EXPECT_EQ(seen.shownText, seen.text);
            EXPECT_EQ(seen.shownInformativeText, seen.informativeText);
            EXPECT_FALSE(seen.live);
        }
        EXPECT_EQ(boxes.shown()[0].shownText, sentence);
        EXPECT_EQ(boxes.shown()[0].shownInformativeText, name);
        EXPECT_EQ(boxes.shown()[1].shownText, name);
        EXPECT_EQ(boxes.shown()[1].shownInformativeText, sentence);
        EXPECT_EQ(boxes.shown()[2].title, name);
    }
}

TEST(MessageBoxTest, TheClientsOwnMarkupShowsFormatted)
{
    QWidget window;
    MessageBoxes boxes;
    MessageBox box(&window);
    box.setText(QStringLiteral("The document contains 1 excess characters.<br />Please delete them."),
                MessageBox::OwnMarkup);
    box.setInformativeText(QStringLiteral("<b>Plan</b>"), MessageBox::OwnMarkup);
    box.exec();
    MessageBox::warning(&window, QStringLiteral("Quenlark"), QStringLiteral("<b>Plan</b>"));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].shownText,
              QStringLiteral("The document contains 1 excess characters.\nPlease delete them."));
    EXPECT_EQ(boxes.shown()[0].shownInformativeText, QStringLiteral("Plan"));
    // The one-icon boxes have no markup of their own.
    EXPECT_EQ(boxes.shown()[1].shownText, QStringLiteral("<b>Plan</b>"));
}

// The boxes of one icon, as their callers build them: the icon, the title,
// the buttons and the default, and the answer given back.
TEST(MessageBoxTest, OneIconBoxesCarryTheirButtonsAndGiveTheAnswer)
{
    using Show =
        MessageBox::Button (*)(QWidget*, const QString&, const QString&, MessageBox::Buttons, MessageBox::Button);
    struct Case
    {
        const char* name;
        Show show;
        MessageBox::Icon icon;
        MessageBox::Buttons buttons;
        MessageBox::Button defaultButton;
        MessageBox::Button answer;
    };
    const Case cases[] = {
        {"information", &MessageBox::information, MessageBox::Information, MessageBox::Ok, MessageBox::NoButton,
         MessageBox::Ok},
        {"warning", &MessageBox::warning, MessageBox::Warning, MessageBox::Ok | MessageBox::Cancel, MessageBox::Cancel,
         MessageBox::Ok},
        {"question", &MessageBox::question, MessageBox::Question, MessageBox::Yes | MessageBox::No, MessageBox::No,
         MessageBox::Yes},
    };
    QWidget window;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        MessageBoxes boxes;
        boxes.answer({each.answer});
        EXPECT_EQ(each.show(&window, QStringLiteral("Title"), QStringLiteral("Text"), each.buttons, each.defaultButton),
                  each.answer);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const ShownBox& seen = boxes.shown()[0];
        EXPECT_EQ(seen.over, &window);
        EXPECT_EQ(seen.icon, each.icon);
        EXPECT_EQ(seen.title, QStringLiteral("Title"));
        EXPECT_EQ(seen.buttons, each.buttons);
        EXPECT_EQ(seen.defaultButton, each.defaultButton);
    }
}

// A window that must end closes the boxes over it unanswered, those with a
// parent and those marked as opened over it; the answer meant for a closed
// box is not taken.
TEST(MessageBoxTest, ABoxClosedUnderItsAnswerGivesNoButton)
{
    QWidget window;
    for (const bool parented : {true, false}) {
        SCOPED_TRACE(parented ? "parent" : "marked");
        MessageBoxes boxes;
        boxes.answer({MessageBox::Ok});
        boxes.whileOpen = [&window](const ShownBox&) { CloseDialogsOver(&window); };
        MessageBox box(MessageBox::Question, QStringLiteral("Title"), QStringLiteral("Delete?"),
                       MessageBox::Ok | MessageBox::Cancel, parented ? &window : nullptr);
        if (!parented) {
            box.markOpenedOver(&window);
        }
        EXPECT_EQ(box.exec(), MessageBox::NoButton);
    }
}

TEST(MessageBoxTest, WithoutAnAnswererTheBoxWaitsForTheUser)
{
    QWidget window;
    testsupport::WhenModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(MessageBox::question(&window, QStringLiteral("Title"), QStringLiteral("<b>Go?</b>")), MessageBox::Yes);
}

TEST(MessageBoxTest, AnAnswererThatGoesGivesBackTheOneItReplaced)
{
    int outerAnswers = 0;
    MessageBox::setAnswerer([&outerAnswers](QMessageBox&) {
        ++outerAnswers;
        return MessageBox::Ok;
    });
    {
        MessageBoxes inner;
        MessageBox::information(nullptr, QString(), QStringLiteral("inner"));
        EXPECT_EQ(inner.shown().size(), 1u);
    }
    MessageBox::information(nullptr, QString(), QStringLiteral("outer"));
    EXPECT_EQ(outerAnswers, 1);
    MessageBox::setAnswerer(nullptr);
}

}  // namespace
