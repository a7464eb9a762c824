#include "library/gui/framework/inputdialog.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QSpinBox>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::WhenModal;

// What the dialog showed when it came up, read before it is answered.
struct ShownPrompt
{
    QString title;
    QList<QLabel*> labels;
    QString labelText;
    Qt::TextFormat labelFormat = Qt::AutoText;
};

ShownPrompt ReadPrompt(const InputDialog& dialog)
{
    ShownPrompt shown;
    shown.title = dialog.windowTitle();
    shown.labels = dialog.findChildren<QLabel*>();
    if (shown.labels.size() == 1) {
        shown.labelText = shown.labels.front()->text();
        shown.labelFormat = shown.labels.front()->textFormat();
    }
    return shown;
}

// A label that looks like markup, as a folder name another user typed.
const QString MarkupLabel = QStringLiteral("<b>Plan</b> <img src=\"file:///etc/passwd\">");

// Each way the client asks: the two static questions, and a dialog built and
// labelled by its caller, twice labelled so that the second text reaches the
// label the first one made.
TEST(InputDialogTest, TheLabelShowsAsTypedWhicheverWayTheDialogIsAsked)
{
    QWidget window;
    const std::function<void()> asks[] = {
        [&window]() {
            bool accepted = false;
            InputDialog::getText(&window, QStringLiteral("Title"), MarkupLabel, QLineEdit::Normal, QString(),
                                 &accepted);
        },
        [&window]() {
            bool accepted = false;
            InputDialog::getInt(&window, QStringLiteral("Title"), MarkupLabel, 20, 20, 9999, 1, &accepted);
        },
        [&window]() {
            InputDialog dialog(&window);
            dialog.setWindowTitle(QStringLiteral("Title"));
            dialog.setLabelText(QStringLiteral("<i>first</i>"));
            dialog.setLabelText(MarkupLabel);
            dialog.exec();
        },
    };
    for (const auto& ask : asks) {
        ShownPrompt shown;
        WhenModal<InputDialog>([&shown](InputDialog* dialog) {
            shown = ReadPrompt(*dialog);
            dialog->reject();
        });
        ask();
        EXPECT_EQ(shown.title, QStringLiteral("Title"));
        ASSERT_EQ(shown.labels.size(), 1);
        EXPECT_EQ(shown.labelText, MarkupLabel);
        EXPECT_EQ(shown.labelFormat, Qt::PlainText);
    }
}

TEST(InputDialogTest, TextIsGivenBackOnlyWhenAccepted)
{
    QWidget window;
    struct Answer
    {
        bool accept;
        QString expected;
    };
    for (const Answer& answer : {Answer{true, QStringLiteral("Plan B")}, Answer{false, QString()}}) {
        SCOPED_TRACE(answer.accept);
        QString offered;
        WhenModal<InputDialog>([&offered, answer](InputDialog* dialog) {
            offered = dialog->textValue();
            dialog->setTextValue(QStringLiteral("Plan B"));
            answer.accept ? dialog->accept() : dialog->reject();
        });
        bool accepted = !answer.accept;
        const QString text = InputDialog::getText(&window, QStringLiteral("Title"), QStringLiteral("Name"),
                                                  QLineEdit::Normal, QStringLiteral("Plan A"), &accepted);
        EXPECT_EQ(offered, QStringLiteral("Plan A"));
        EXPECT_EQ(accepted, answer.accept);
        EXPECT_EQ(text, answer.expected);
    }
}

TEST(InputDialogTest, NumberIsGivenBackWhenAcceptedAndTheStartOtherwise)
{
    QWidget window;
    struct Answer
    {
        bool accept;
        int expected;
    };
    for (const Answer& answer : {Answer{true, 120}, Answer{false, 30}}) {
        SCOPED_TRACE(answer.accept);
        int offered = 0;
        int minimum = 0;
        int maximum = 0;
        WhenModal<InputDialog>([&](InputDialog* dialog) {
            offered = dialog->intValue();
            minimum = dialog->intMinimum();
            maximum = dialog->intMaximum();
            dialog->setIntValue(120);
            answer.accept ? dialog->accept() : dialog->reject();
        });
        bool accepted = !answer.accept;
        const int value = InputDialog::getInt(&window, QStringLiteral("Title"), QString(), 30, 20, 9999, 1, &accepted);
        EXPECT_EQ(offered, 30);
        EXPECT_EQ(minimum, 20);
        EXPECT_EQ(maximum, 9999);
        EXPECT_EQ(accepted, answer.accept);
        EXPECT_EQ(value, answer.expected);
    }
}

}  // namespace
