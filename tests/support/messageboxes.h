#pragma once

// The message boxes that a test meets, answered through the door's seam as a
// user would, and kept as the user saw them.

#include "library/gui/framework/messagebox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

// A message box as the user saw it.
struct ShownBox
{
    // The window it showed over; compared only, it may be gone.
    const QWidget* over = nullptr;
    MessageBox::Icon icon = MessageBox::NoIcon;
    QString title;
    // The texts as the client gave them.
    QString text;
    QString informativeText;
    // The texts as the user read them: a label that reads markup shows the
    // text that the markup makes.
    QString shownText;
    QString shownInformativeText;
    // Whether a label made a link or loaded a picture of its text.
    bool live = false;
    MessageBox::Buttons buttons;
    MessageBox::Button defaultButton = MessageBox::NoButton;
    // Whether one of the answers given to the test's `MessageBoxes::answer`
    // answered it.
    bool givenAnswer = false;
};

namespace detail {

struct LabelReading
{
    QString shown;
    bool live = false;
};

// What a label of a box shows of `text` in `format`.
inline LabelReading ReadLabel(const QString& text, Qt::TextFormat format)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich) {
        return {text, false};
    }
    const bool live = text.contains(QLatin1String("<a"), Qt::CaseInsensitive)
                      || text.contains(QLatin1String("<img"), Qt::CaseInsensitive);
    return {QTextDocumentFragment::fromHtml(text).toPlainText(), live};
}

inline Qt::TextFormat FormatOf(const QMessageBox& box, const char* labelName, Qt::TextFormat otherwise)
{
    const auto* label = box.findChild<const QLabel*>(QLatin1String(labelName));
    return label ? label->textFormat() : otherwise;
}

}  // namespace detail

// A box as it shows now.
inline ShownBox Seen(const QMessageBox& box)
{
    ShownBox seen;
    seen.over = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    seen.icon = box.icon();
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.informativeText = box.informativeText();
    const detail::LabelReading text =
        detail::ReadLabel(box.text(), detail::FormatOf(box, "qt_msgbox_label", box.textFormat()));
    const detail::LabelReading informative =
        detail::ReadLabel(box.informativeText(), detail::FormatOf(box, "qt_msgbox_informativelabel", Qt::AutoText));
    seen.shownText = text.shown;
    seen.shownInformativeText = informative.shown;
    seen.live = text.live || informative.live;
    seen.buttons = box.standardButtons();
    seen.defaultButton = box.defaultButton() ? box.standardButton(box.defaultButton()) : MessageBox::NoButton;
    return seen;
}

// While it lives, every message box that the client shows is kept as seen
// and answered in turn with the answers given, while it is open; a box that
// comes when none is left gets its default button (else its escape button,
// else its first).
class MessageBoxes
{
public:
    MessageBoxes()
        : m_replaced(MessageBox::setAnswerer([this](QMessageBox& box) { return take(box); }))
    {}
    ~MessageBoxes() { MessageBox::setAnswerer(std::move(m_replaced)); }
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    // The answers of the next boxes, in turn, in place of those that no box
    // took yet.
    void answer(const std::vector<MessageBox::Button>& buttons) { m_answers.assign(buttons.begin(), buttons.end()); }
    // One more answer, after those that no box took yet.
    void alsoAnswer(MessageBox::Button button) { m_answers.push_back(button); }
    // Answers given that no box took.
    int unanswered() const { return static_cast<int>(m_answers.size()); }

    const std::vector<ShownBox>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

    // Runs with each box open, once it is kept and before it is answered (a
    // window may end under it and close it unanswered).
    std::function<void(const ShownBox&)> whileOpen;

private:
    MessageBox::Button take(QMessageBox& box)
    {
        ShownBox seen = Seen(box);
        MessageBox::Button answer = MessageBox::NoButton;
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
            seen.givenAnswer = true;
            EXPECT_NE(box.button(answer), nullptr) << "the box has no such button: " << box.text().toStdString();
        } else if (QAbstractButton* button = box.defaultButton() ? box.defaultButton() : box.escapeButton()) {
            answer = box.standardButton(button);
        } else if (!box.buttons().isEmpty()) {
            answer = box.standardButton(box.buttons().first());
        }
        m_shown.push_back(seen);
        if (whileOpen) {
            // A copy: the hook may show further boxes.
            const ShownBox kept = seen;
            whileOpen(kept);
        }
        return answer;
    }

    MessageBox::Answerer m_replaced;
    std::deque<MessageBox::Button> m_answers;
    std::vector<ShownBox> m_shown;
};

// Runs `action`, answering every message box that it shows with its default
// button; the boxes shown, in order.
inline std::vector<ShownBox> BoxesDuring(const std::function<void()>& action)
{
    MessageBoxes boxes;
    action();
    return boxes.shown();
}

}  // namespace testsupport
