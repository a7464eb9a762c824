/*
 * Lets the user choose between no passcode and one typed twice on a keypad of buttons. The
 * constructor builds the keys from a table, then the layout, then the state machine, which needs
 * the Enter key found on the way. Digit and Delete clicks edit the entry line directly, while
 * Enter only moves the machine. On entry to a validating state a slot checks the line and emits a
 * signal, and that signal picks the next state. The first entry is kept in m_passcode, the second
 * stays in the line, and validatePage() compares the two again when the user leaves.
 */
#include "product/client/view/keys/wizards/selectpasscodewizardpage.h"

#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "product/client/view/shared/wizardpagesupport.h"

#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QState>
#include <QStateMachine>
#include <QVBoxLayout>

namespace {

// Digit and Delete keys get click handlers in initializeLayout(); Enter gets none, because its
// clicks are transitions of the state machine.
enum class KeyAction
{
    Digit,
    Enter,
    Delete
};

// The keypad, row by row; captions are ids of the shared context Linguist.
struct Key
{
    const char* captionId;
    KeyAction action;
    // Read for Digit keys only; the other two hold '\0'.
    char digit;
    // Null for a key that shows its caption alone.
    const char* icon;
};

// The order matters twice: it sets each key's place in the grid, and m_keys is filled in the same
// order, so one index serves both lists. Enter must be present, since the transitions use the
// button found for it.
const Key Keys[] = {
    {"P01BL", KeyAction::Digit, '1', nullptr}, {"P02BL", KeyAction::Digit, '2', nullptr},
    {"P03BL", KeyAction::Digit, '3', nullptr}, {"P04BL", KeyAction::Digit, '4', nullptr},
    {"P05BL", KeyAction::Digit, '5', nullptr}, {"P06BL", KeyAction::Digit, '6', nullptr},
    {"P07BL", KeyAction::Digit, '7', nullptr}, {"P08BL", KeyAction::Digit, '8', nullptr},
    {"P09BL", KeyAction::Digit, '9', nullptr}, {"P10BL", KeyAction::Enter, '\0', "keypad-enter"},
    {"P11BL", KeyAction::Digit, '0', nullptr}, {"P12BL", KeyAction::Delete, '\0', "keypad-delete"},
};

constexpr int KeypadColumns = 3;

const char* const BlackPrompt = "QLabel {color : black; }";
const char* const RedPrompt = "QLabel {color : red; }";

}  // namespace

// The five inner states take m_passcodeState as their parent, so the class must declare it before
// them: members are initialised in the order of declaration, not of this list.
SelectPasscodeWizardPage::SelectPasscodeWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_noPasscodeRadioButton(new QRadioButton)
    , m_passcodeRadioButton(new QRadioButton)
    , m_promptLabel(new QLabel)
    , m_passcodeLineEdit(new QLineEdit)
    , m_passcodeIsValid(false)
    , m_enterKey(nullptr)
    , m_stateMachine(new QStateMachine(this))
    , m_noPasscodeState(new QState)
    , m_passcodeState(new QState)
    , m_enterState(new QState(m_passcodeState))
    , m_validatingEnteredState(new QState(m_passcodeState))
    , m_reenterState(new QState(m_passcodeState))
    , m_validatingReenteredState(new QState(m_passcodeState))
    , m_enteredState(new QState(m_passcodeState))
{
    wizardpage::InitializeHeader(this, tr("SelectPasscodeWizardPageTitle"), tr("SelectPasscodeWizardPageSubTitle"),
                                 "passcode");
    m_noPasscodeRadioButton->setText(tr("NoPasscode"));
    m_passcodeRadioButton->setText(tr("Passcode"));
    // Read-only blocks typing on the real keyboard but not setText(), through which the keypad and
    // the state machine change the line.
    m_passcodeLineEdit->setReadOnly(true);
    m_passcodeLineEdit->setAlignment(Qt::AlignHCenter);
    m_passcodeLineEdit->setEchoMode(QLineEdit::Password);
    m_passcodeLineEdit->setFocusPolicy(Qt::NoFocus);

    QFont keyFont;
    keyFont.setStyleHint(QFont::TypeWriter);
    for (const Key& key : Keys) {
        auto* button = new QPushButton(Linguist::tr(key.captionId));
        button->setFont(keyFont);
        button->setFocusPolicy(Qt::NoFocus);
        if (key.icon) {
            button->setIcon(QIcon(wizardpage::IconPath(key.icon)));
        }
        // Kept apart because addStateTransitions() needs this button as the sender of two
        // transitions.
        if (key.action == KeyAction::Enter) {
            m_enterKey = button;
        }
        m_keys.append(button);
    }

    registerField(QStringLiteral("noPasscode"), m_noPasscodeRadioButton, "checked");
    // The page itself is the field's object, so the wizard reads the value through the Q_PROPERTY
    // getter.
    registerField(QStringLiteral("passcode"), this, "passcode");
    registerField(QStringLiteral("passcodeIsValid"), this, "passcodeIsValid");
    // The layout comes first and the machine last, because the machine assigns properties to the
    // widgets and starts at once.
    initializeLayout();
    initializeStateMachine();
}

QString SelectPasscodeWizardPage::getPasscode() const
{
    return m_passcode;
}

void SelectPasscodeWizardPage::setPasscode(const QString& passcode)
{
    if (passcode != m_passcode) {
        m_passcode = passcode;
    }
}

bool SelectPasscodeWizardPage::getPasscodeIsValid() const
{
    return m_passcodeIsValid;
}

void SelectPasscodeWizardPage::setPasscodeIsValid(bool passcodeIsValid)
{
    if (passcodeIsValid != m_passcodeIsValid) {
        m_passcodeIsValid = passcodeIsValid;
    }
}

void SelectPasscodeWizardPage::initializeLayout()
{
    // Matches the machine's initial state, m_noPasscodeState.
    m_noPasscodeRadioButton->setChecked(true);
    auto* keypadLayout = new QGridLayout;
    for (int i = 0; i < m_keys.size(); ++i) {
        // Index 10, the 0 key, lands in row 10 / 3 = 3 and column 10 % 3 = 1, the middle of the
        // bottom row between Enter and Delete.
        keypadLayout->addWidget(m_keys[i], i / KeypadColumns, i % KeypadColumns);
        const Key& key = Keys[i];
        if (key.action == KeyAction::Digit) {
            // The digit is captured by value, since the handler runs long after this loop has
            // ended.
            connect(m_keys[i], &QPushButton::clicked, this, [this, digit = key.digit]() { enterPasscodeDigit(digit); });
        } else if (key.action == KeyAction::Delete) {
            connect(m_keys[i], &QPushButton::clicked, this, &SelectPasscodeWizardPage::deleteLastDigit);
        }
    }
    auto* entryLayout = new QVBoxLayout;
    entryLayout->addWidget(m_passcodeLineEdit);
    entryLayout->addLayout(keypadLayout);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_noPasscodeRadioButton);
    layout->addWidget(m_passcodeRadioButton);
    layout->addWidget(wizardpage::CreateSeparatorLabel());
    layout->addWidget(m_promptLabel);
    layout->addLayout(entryLayout);
}

void SelectPasscodeWizardPage::initializeStateMachine()
{
    assignStateProperties();
    addStateTransitions();
    connectStateSignalsToSlots();
    // Adding the two top-level states hands them to the machine, which then owns them; the inner
    // states belong to m_passcodeState.
    m_stateMachine->addState(m_noPasscodeState);
    m_stateMachine->addState(m_passcodeState);
    m_passcodeState->setInitialState(m_enterState);
    m_stateMachine->setInitialState(m_noPasscodeState);
    // The start is asynchronous: the initial state's properties are applied once the event loop
    // runs, not before this call returns.
    m_stateMachine->start();
}

// By default the machine does not restore a property when a state is left. A value stays until
// another state assigns it, so each state has to set whatever an earlier one may have changed.
void SelectPasscodeWizardPage::assignStateProperties()
{
    const auto assignKeys = [this](QState* state, bool visible) {
        for (QPushButton* key : m_keys) {
            state->assignProperty(key, "visible", visible);
        }
    };

    // These two assignments go through the page's property setters and drop an earlier passcode
    // whenever the user returns to "no passcode".
    m_noPasscodeState->assignProperty(this, "passcode", QString());
    m_noPasscodeState->assignProperty(this, "passcodeIsValid", false);
    m_noPasscodeState->assignProperty(m_promptLabel, "visible", false);
    m_noPasscodeState->assignProperty(m_promptLabel, "styleSheet", BlackPrompt);
    m_noPasscodeState->assignProperty(m_passcodeLineEdit, "visible", false);
    assignKeys(m_noPasscodeState, false);

    m_passcodeState->assignProperty(m_promptLabel, "visible", true);
    m_passcodeState->assignProperty(m_promptLabel, "styleSheet", BlackPrompt);
    m_passcodeState->assignProperty(m_passcodeLineEdit, "visible", true);
    assignKeys(m_passcodeState, true);

    // Empties the line each time a first entry begins, also after a switch to "no passcode" and
    // back, which leaves the old text in place.
    m_enterState->assignProperty(m_passcodeLineEdit, "text", QString());
    m_enterState->assignProperty(m_promptLabel, "styleSheet", BlackPrompt);
    m_enterState->assignProperty(m_promptLabel, "text", tr("EnterPasscode"));

    m_validatingEnteredState->assignProperty(m_promptLabel, "text", tr("ValidatingPasscode"));
    m_validatingEnteredState->assignProperty(m_promptLabel, "styleSheet", BlackPrompt);

    m_reenterState->assignProperty(m_promptLabel, "text", tr("ReenterPasscode"));
    // Red marks the request for the second entry. The states that can follow set black again,
    // otherwise the colour would stay.
    m_reenterState->assignProperty(m_promptLabel, "styleSheet", RedPrompt);
    // Clears the first entry, so the second must be typed in full. After a mismatch the state is
    // entered again and the line is cleared again, while m_passcode keeps the first entry.
    m_reenterState->assignProperty(m_passcodeLineEdit, "text", QString());

    m_validatingReenteredState->assignProperty(m_promptLabel, "text", tr("ValidatingReenteredPasscode"));
    m_validatingReenteredState->assignProperty(m_promptLabel, "styleSheet", BlackPrompt);

    m_enteredState->assignProperty(m_promptLabel, "text", tr("PasscodeHasBeenEntered"));
    m_enteredState->assignProperty(m_promptLabel, "styleSheet", BlackPrompt);
    // Only hidden, not cleared: validatePage() still compares this text with m_passcode when the
    // user chooses Next.
    m_enteredState->assignProperty(m_passcodeLineEdit, "visible", false);
    // The keys come back when m_passcodeState is next entered from m_noPasscodeState, which
    // assigns them visible.
    assignKeys(m_enteredState, false);
}

void SelectPasscodeWizardPage::addStateTransitions()
{
    m_noPasscodeState->addTransition(m_passcodeRadioButton, &QRadioButton::pressed, m_passcodeState);
    // Set on the parent state, so it applies in every inner state, from the first entry to
    // success.
    m_passcodeState->addTransition(m_noPasscodeRadioButton, &QRadioButton::pressed, m_noPasscodeState);
    m_passcodeState->addTransition(this, &SelectPasscodeWizardPage::passcodeDiscarded, m_noPasscodeState);
    // The same button also drives m_reenterState below. Only transitions of active states fire, so
    // a click checks the entry that is being typed.
    m_enterState->addTransition(m_enterKey, &QPushButton::clicked, m_validatingEnteredState);
    m_validatingEnteredState->addTransition(this, &SelectPasscodeWizardPage::validPasscodeEntered, m_reenterState);
    m_validatingEnteredState->addTransition(this, &SelectPasscodeWizardPage::invalidPasscodeEntered, m_enterState);
    m_reenterState->addTransition(m_enterKey, &QPushButton::clicked, m_validatingReenteredState);
    // A matching second entry confirmed by leaving the page instead of Enter.
    m_reenterState->addTransition(this, &SelectPasscodeWizardPage::validPasscodeReentered, m_enteredState);
    m_validatingReenteredState->addTransition(this, &SelectPasscodeWizardPage::validPasscodeReentered, m_enteredState);
    m_validatingReenteredState->addTransition(this, &SelectPasscodeWizardPage::invalidPasscodeReentered,
                                              m_reenterState);
}

// The validating states wait for no user action: their slots emit the result signal that leads out
// of them.
void SelectPasscodeWizardPage::connectStateSignalsToSlots()
{
    connect(m_validatingEnteredState, &QState::entered, this, &SelectPasscodeWizardPage::validatingEnteredPasscode);
    connect(m_validatingReenteredState, &QState::entered, this, &SelectPasscodeWizardPage::validatingReenteredPasscode);
}

void SelectPasscodeWizardPage::enterPasscodeDigit(char digit)
{
    m_passcodeLineEdit->setText(m_passcodeLineEdit->text() + QLatin1Char(digit));
}

void SelectPasscodeWizardPage::deleteLastDigit()
{
    QString text = m_passcodeLineEdit->text();
    if (!text.isEmpty()) {
        text.chop(1);
        m_passcodeLineEdit->setText(text);
    }
}

// A non-empty entry is stored before the signal is emitted, so m_passcode is set by the time the
// second entry begins. There is no check on length or content beyond that.
void SelectPasscodeWizardPage::validatingEnteredPasscode()
{
    const QString text = m_passcodeLineEdit->text();
    if (!text.isEmpty()) {
        m_passcode = text;
        emit validPasscodeEntered();
        return;
    }
    MessageBox::warning(this, Linguist::tr("Warning"), tr("PasscodeCannotBeEmptyWarning"), MessageBox::Ok);
    m_passcode.clear();
    emit invalidPasscodeEntered();
}

void SelectPasscodeWizardPage::validatingReenteredPasscode()
{
    // With "1234" stored, "1234" leads to success, while "1243" warns and returns to
    // m_reenterState for another try against the same first entry.
    if (m_passcodeLineEdit->text() == m_passcode) {
        m_passcodeIsValid = true;
        emit validPasscodeReentered();
        return;
    }
    MessageBox::warning(this, Linguist::tr("Warning"), tr("PasscodesDoNotMatchWarning"), MessageBox::Ok);
    m_passcodeIsValid = false;
    emit invalidPasscodeReentered();
}

// Marks a matching second entry as validated and shows the success state,
// as Enter would have done.
void SelectPasscodeWizardPage::confirmPasscode()
{
    // After a confirmation by Enter the flag is already true and the machine has moved to success,
    // so nothing is left to do.
    if (!m_passcodeIsValid) {
        setPasscodeIsValid(true);
        emit validPasscodeReentered();
    }
}

bool SelectPasscodeWizardPage::validatePage()
{
    // Without a passcode there is nothing to compare, whatever text the hidden line still holds.
    if (m_noPasscodeRadioButton->isChecked()) {
        return true;
    }
    const QString text = m_passcodeLineEdit->text();
    if (text.isEmpty()) {
        MessageBox::warning(this, Linguist::tr("Warning"), tr("PasscodeCannotBeEmptyWarning"), MessageBox::Ok);
        return false;
    }
    // m_passcode is filled when Enter accepts the first entry, so a passcode typed only once does
    // not pass here.
    if (text == m_passcode) {
        confirmPasscode();
        return true;
    }
    MessageBox::warning(this, Linguist::tr("Warning"), tr("PasscodesDoNotMatchWarning"), MessageBox::Ok);
    return false;
}

void SelectPasscodeWizardPage::cleanupPage()
{
    // The base class puts the fields back to their original values, and the signal then takes the
    // machine out of any passcode state. In m_noPasscodeState the signal has no transition and
    // changes nothing.
    QWizardPage::cleanupPage();
    emit passcodeDiscarded();
}
