/*
 * Builds a keypad from one table and collects the digits in a masked field. Each click goes
 * through keyClicked, which looks up the key's action by its index and adds a digit, removes the
 * last one or ends the dialog. The field holds the entry in progress, and Enter copies it to
 * m_passcode.
 */
#include "library/gui/dialogs/passcodedialog.h"

#include <QFont>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A key's digit, or one of these for the two keys that enter no digit.
constexpr char EnterKey = '\n';
constexpr char DeleteKey = '\b';

struct Key
{
    const char* textId;
    int row;
    int column;
    char action;
};

// The keypad by key number: key 10 is Enter and key 11 the zero.
const Key Keys[] = {
    {"P01BL", 0, 0, '1'}, {"P02BL", 0, 1, '2'},      {"P03BL", 0, 2, '3'}, {"P04BL", 1, 0, '4'},
    {"P05BL", 1, 1, '5'}, {"P06BL", 1, 2, '6'},      {"P07BL", 2, 0, '7'}, {"P08BL", 2, 1, '8'},
    {"P09BL", 2, 2, '9'}, {"P10BL", 3, 0, EnterKey}, {"P11BL", 3, 1, '0'}, {"P12BL", 3, 2, DeleteKey},
};

}  // namespace

PasscodeDialog::PasscodeDialog(QWidget* parent)
    : QDialog(parent)
    , m_passcodeLineEdit(new QLineEdit(this))
{
    // The buttons are made in table order, so m_keys[i] belongs to Keys[i]. initializeLayout loops
    // over m_keys and therefore has to run after this.
    for (const Key& key : Keys) {
        m_keys.push_back(new QPushButton(tr(key.textId), this));
    }
    initializeLayout();
}

void PasscodeDialog::setPasscode(const QString& passcode)
{
    if (passcode != m_passcode) {
        m_passcode = passcode.trimmed();
    }
}

void PasscodeDialog::enterPasscodeDigit(char digit)
{
    m_passcodeLineEdit->setText(m_passcodeLineEdit->text() + QChar::fromLatin1(digit));
}

void PasscodeDialog::initializeLayout()
{
    setWindowTitle(tr("PasscodeDialog"));

    QFont keyFont(QStringLiteral("Courier"), 12, QFont::Normal, false);
    auto* keypad = new QGridLayout;
    for (std::size_t index = 0; index < m_keys.size(); ++index) {
        QPushButton* button = m_keys[index];
        button->setFont(keyFont);
        // Return submits, whichever key has the focus: a key that a click
        // left focused must not take it as a press.
        button->setAutoDefault(false);
        button->setDefault(Keys[index].action == EnterKey);
        keypad->addWidget(button, Keys[index].row, Keys[index].column);
        // The lambda takes its own copy of the index, because the loop variable is gone by the
        // time a key is clicked.
        const int key = static_cast<int>(index);
        connect(button, &QPushButton::clicked, this, [this, key]() { keyClicked(key); });
    }

    m_passcodeLineEdit->setReadOnly(true);
    m_passcodeLineEdit->setAlignment(Qt::AlignHCenter);
    m_passcodeLineEdit->setEchoMode(QLineEdit::Password);
    // Read-only and without focus, the field takes no typed text; it changes only through setText.
    m_passcodeLineEdit->setFocusPolicy(Qt::NoFocus);

    auto* inner = new QVBoxLayout;
    inner->addWidget(m_passcodeLineEdit);
    inner->addLayout(keypad);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(inner);
}

void PasscodeDialog::keyClicked(int key)
{
    // Index 9 is Enter and index 11 Delete; index 10, for example, falls to the default and enters
    // '0'.
    switch (Keys[key].action) {
    case EnterKey:
        enterPasscode();
        break;
    case DeleteKey:
        deleteLastDigit();
        break;
    default:
        enterPasscodeDigit(Keys[key].action);
        break;
    }
}

void PasscodeDialog::deleteLastDigit()
{
    QString text = m_passcodeLineEdit->text();
    if (!text.isEmpty()) {
        text.chop(1);
        m_passcodeLineEdit->setText(text);
    }
}

void PasscodeDialog::enterPasscode()
{
    // Replaces what setPasscode stored, even with an empty text, before the result is chosen from
    // it. done() then closes the dialog and makes that result the return value of exec().
    m_passcode = m_passcodeLineEdit->text();
    done(m_passcode.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}
