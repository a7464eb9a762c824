/*
 * Wraps a toolkit message box so that a text shows as plain text unless its caller asks for
 * markup. The box is held by a guarded pointer, because its parent may delete it while it is open;
 * the setters then do nothing and exec() gives NoButton. The static questions build a box and run
 * it through exec(), which turns to the installed answerer, if there is one, instead of waiting
 * for the user.
 */
#include "library/gui/framework/messagebox.h"

#include "library/gui/framework/dialogsover.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QWidget>

#include <utility>

namespace {

MessageBox::Answerer& TheAnswerer()
{
    // Made on first use and empty until one is set, which exec() takes as no answerer. The
    // reference lets setAnswerer() exchange it in place.
    static MessageBox::Answerer answerer;
    return answerer;
}

Qt::TextFormat TextFormatOf(MessageBox::Format format)
{
    return format == MessageBox::OwnMarkup ? Qt::RichText : Qt::PlainText;
}

}  // namespace

MessageBox::MessageBox(QWidget* parent)
    : m_box(new QMessageBox(parent))
{
    m_box->setTextFormat(Qt::PlainText);
}

MessageBox::MessageBox(Icon icon,
                       const QString& title,
                       const QString& text,
                       Buttons buttons,
                       QWidget* parent,
                       Format format)
    : m_box(new QMessageBox(icon, title, text, buttons, parent))
{
    m_box->setTextFormat(TextFormatOf(format));
}

MessageBox::~MessageBox()
{
    // Gone already when its parent went while it was open.
    delete m_box.data();
}

void MessageBox::setIcon(Icon icon)
{
    if (m_box) {
        m_box->setIcon(icon);
    }
}

void MessageBox::setWindowTitle(const QString& title)
{
    if (m_box) {
        m_box->setWindowTitle(title);
    }
}

void MessageBox::setWindowIcon(const QIcon& icon)
{
    if (m_box) {
        m_box->setWindowIcon(icon);
    }
}

void MessageBox::setText(const QString& text, Format format)
{
    if (m_box) {
        m_box->setText(text);
        m_box->setTextFormat(TextFormatOf(format));
    }
}

void MessageBox::setInformativeText(const QString& text, Format format)
{
    if (!m_box) {
        return;
    }
    m_box->setInformativeText(text);
    // The box's own format is its main text's; the label of the informative
    // text reads markup unless told otherwise.
    if (auto* label = m_box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(TextFormatOf(format));
    }
}

void MessageBox::setStandardButtons(Buttons buttons)
{
    if (m_box) {
        m_box->setStandardButtons(buttons);
    }
}

void MessageBox::setDefaultButton(Button button)
{
    if (m_box) {
        m_box->setDefaultButton(button);
    }
}

void MessageBox::setMinimumWidth(int width)
{
    if (m_box) {
        m_box->setMinimumWidth(width);
    }
}

void MessageBox::markOpenedOver(QWidget* window)
{
    if (m_box) {
        MarkOpenedOver(m_box, window);
    }
}

MessageBox::Button MessageBox::exec()
{
    if (!m_box) {
        return NoButton;
    }
    // A copy: the answerer may set another one while it answers.
    const Answerer answerer = TheAnswerer();
    if (answerer) {
        // show() returns at once, unlike the toolkit's exec(), so the answerer runs while the box
        // is open.
        m_box->show();
        const Button answer = answerer(*m_box);
        // The answerer may have closed the box or ended its window, so only a box still open takes
        // the answer. An answer of Yes clicks the Yes button; one that the box has no button for,
        // such as Cancel on a box with Yes and No, rejects it.
        if (m_box && m_box->isVisible()) {
            if (QAbstractButton* button = m_box->button(answer)) {
                button->click();
            } else {
                m_box->reject();
            }
        }
    } else {
        m_box->exec();
    }
    // A box rejected from code has no clicked button, which the toolkit maps to NoButton; a box
    // deleted with its parent gives the same.
    return m_box ? m_box->standardButton(m_box->clickedButton()) : NoButton;
}

MessageBox::Button MessageBox::information(QWidget* parent,
                                           const QString& title,
                                           const QString& text,
                                           Buttons buttons,
                                           Button defaultButton)
{
    return show(Information, parent, title, text, buttons, defaultButton);
}

MessageBox::Button
MessageBox::warning(QWidget* parent, const QString& title, const QString& text, Buttons buttons, Button defaultButton)
{
    return show(Warning, parent, title, text, buttons, defaultButton);
}

MessageBox::Button
MessageBox::question(QWidget* parent, const QString& title, const QString& text, Buttons buttons, Button defaultButton)
{
    return show(Question, parent, title, text, buttons, defaultButton);
}

MessageBox::Answerer MessageBox::setAnswerer(Answerer answerer)
{
    // The replaced answerer is returned so that the caller can put it back later; setting an empty
    // one makes exec() wait for the user again.
    return std::exchange(TheAnswerer(), std::move(answerer));
}

MessageBox::Button MessageBox::show(Icon icon,
                                    QWidget* parent,
                                    const QString& title,
                                    const QString& text,
                                    Buttons buttons,
                                    Button defaultButton)
{
    MessageBox box(icon, title, text, buttons, parent);
    // NoButton leaves the choice of the default button to the toolkit.
    if (defaultButton != NoButton) {
        box.setDefaultButton(defaultButton);
    }
    return box.exec();
}
