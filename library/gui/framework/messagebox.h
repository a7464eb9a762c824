#pragma once

// The one door through which the client shows a message box. A label reads
// text that looks like markup as rich text, with live links and picture
// loads, and most boxes show something that another user wrote (a name, a
// subject, a description) or that the server said; so every text of a box
// shows as typed unless its caller says that it is the client's own markup.

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>

class QIcon;
class QWidget;

class MessageBox
{
public:
    using Icon = QMessageBox::Icon;
    using Button = QMessageBox::StandardButton;
    using Buttons = QMessageBox::StandardButtons;

    static constexpr Icon NoIcon = QMessageBox::NoIcon;
    static constexpr Icon Information = QMessageBox::Information;
    static constexpr Icon Warning = QMessageBox::Warning;
    static constexpr Icon Critical = QMessageBox::Critical;
    static constexpr Icon Question = QMessageBox::Question;

    static constexpr Button NoButton = QMessageBox::NoButton;
    static constexpr Button Ok = QMessageBox::Ok;
    static constexpr Button Cancel = QMessageBox::Cancel;
    static constexpr Button Yes = QMessageBox::Yes;
    static constexpr Button No = QMessageBox::No;
    static constexpr Button Save = QMessageBox::Save;
    static constexpr Button Discard = QMessageBox::Discard;

    // How a text of the box shows: as typed, or as the client's own markup
    // (a translated text with tags, and nothing in it from elsewhere).
    enum Format : int
    {
        Typed,
        OwnMarkup
    };

    explicit MessageBox(QWidget* parent = nullptr);
    MessageBox(Icon icon,
               const QString& title,
               const QString& text,
               Buttons buttons = NoButton,
               QWidget* parent = nullptr,
               Format format = Typed);
    ~MessageBox();
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;

    void setIcon(Icon icon);
    void setWindowTitle(const QString& title);
    void setWindowIcon(const QIcon& icon);
    void setText(const QString& text, Format format = Typed);
    void setInformativeText(const QString& text, Format format = Typed);
    void setStandardButtons(Buttons buttons);
    void setDefaultButton(Button button);
    void setMinimumWidth(int width);
    // For a box without a parent: it is one of the dialogs over `window`
    // (`MarkOpenedOver`), closed unanswered when the window must end.
    void markOpenedOver(QWidget* window);

    // Shows the box modally and gives the button that answered it, NoButton
    // when it was closed unanswered.
    Button exec();

    // A box of one icon, built, shown and answered at once.
    static Button information(QWidget* parent,
                              const QString& title,
                              const QString& text,
                              Buttons buttons = Ok,
                              Button defaultButton = NoButton);
    static Button warning(QWidget* parent,
                          const QString& title,
                          const QString& text,
                          Buttons buttons = Ok,
                          Button defaultButton = NoButton);
    static Button question(QWidget* parent,
                           const QString& title,
                           const QString& text,
                           Buttons buttons = Buttons(Yes | No),
                           Button defaultButton = NoButton);

    // The seam through which tests answer boxes. While an answerer is set,
    // `exec` shows each box without waiting for the user and calls the
    // answerer with the box open; the answerer may act meanwhile (a window
    // that ends closes the box unanswered) and gives the button that answers
    // the box when it is still open. Gives the answerer it replaces.
    using Answerer = std::function<Button(QMessageBox& box)>;
    static Answerer setAnswerer(Answerer answerer);

private:
    static Button
    show(Icon icon, QWidget* parent, const QString& title, const QString& text, Buttons buttons, Button defaultButton);

    QPointer<QMessageBox> m_box;
};
