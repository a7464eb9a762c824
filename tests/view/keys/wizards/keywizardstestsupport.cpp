/*
 * Sets up the data and session that the key wizard tests run on, and reads back what a wizard
 * shows. A TessSession starts from keywizards.textproto with the given faults, then opens session
 * 33 with Tess as its user. The summary helpers work in a chain: SummaryOf finds the text view on
 * the current page, ShownText or RedTexts reads it, and InOrder checks the text. SummaryOf gives
 * null when there is no current page or no text view on it, so a caller must rule that out before
 * it dereferences the result.
 */
#include "tests/view/keys/wizards/keywizardstestsupport.h"

#include "tests/support/modaldialogdriver.h"
#include "tests/support/wizardpagetestsupport.h"

#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTimeEdit>
#include <QWizardPage>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace keywizardtest {

namespace {

// Tess's open session in the fixture.
constexpr int OpenSessionId = 33;

}  // namespace

zarv::data::User Tess()
{
    zarv::data::User tess = Person(TessId, "Tess", "Owen");
    tess.set_user_group_id(33010);
    return tess;
}

TessSession::TessSession(const std::vector<std::string>& faults)
    : TestSession("keywizards.textproto", faults)
{
    openSession(OpenSessionId).setUser(Tess());
}

zarv::data::User Person(int id, const std::string& first, const std::string& last, const std::string& middle)
{
    zarv::data::User user;
    user.set_user_id(id);
    user.set_user_first_name(first);
    user.set_user_last_name(last);
    if (!middle.empty()) {
        user.set_user_middle_name(middle);
    }
    return user;
}

void ChooseHours(QWizardPage& page, bool restricted, const QTime& from, const QTime& to)
{
    testsupport::ChildWithText<QRadioButton>(page, restricted ? QStringLiteral("Restricted hours")
                                                              : QStringLiteral("Unrestricted hours"))
        ->click();
    wizardtest::Buddy<QTimeEdit>(page, QStringLiteral("To:"))->setTime(to);
    wizardtest::Buddy<QTimeEdit>(page, QStringLiteral("From:"))->setTime(from);
}

QString ShownText(const QTextEdit& summary)
{
    return summary.document()->toPlainText();
}

QStringList RedTexts(const QTextEdit& summary)
{
    QStringList texts;
    for (QTextBlock block = summary.document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            // Only exact Qt::red counts, not another shade. A fragment is a run of one character
            // format, so a red phrase that is partly bold yields several entries.
            if (part.charFormat().foreground().color() == QColor(Qt::red)) {
                texts << part.text();
            }
        }
    }
    return texts;
}

bool InOrder(const QString& shown, const QStringList& texts)
{
    qsizetype from = 0;
    for (const QString& text : texts) {
        const qsizetype at = shown.indexOf(text, from);
        if (at < 0) {
            ADD_FAILURE() << "not found in order: \"" << text.toStdString() << "\" in\n" << shown.toStdString();
            return false;
        }
        // The search goes on behind the match, so matches cannot overlap and a repeated text needs
        // a second occurrence: "ab", "ab" is not found in "ab".
        from = at + text.size();
    }
    return true;
}

QTextEdit* SummaryOf(const QWizard& wizard)
{
    return wizard.currentPage() ? wizard.currentPage()->findChild<QTextEdit*>() : nullptr;
}

void Settle()
{
    wizardtest::Settle();
}

}  // namespace keywizardtest
