#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <utility>

class QMainWindow;

// The uses of a right on a record that a window shows. Each is judged on its
// own right: Copy is not Print. Paste is text from elsewhere put into the
// record (menu, keys, the primary selection, a drop).
enum class Use : std::uint8_t
{
    Copy,
    Paste,
    ExportToTextFile,
    ExportToPdfFile,
    Print,
    Update,
    Reply,
    ReplyAll,
    Forward,
    OpenAttachment,
    Search
};

// How a judge found a use: granted, refused by what it read, or not known
// because the read was not done. Why it was not granted, in words.
struct UseVerdict
{
    enum class Standing : std::uint8_t
    {
        Granted,
        Refused,
        Unread
    };

    Standing standing = Standing::Granted;
    QString why;

    static UseVerdict Granted() { return {}; }
    static UseVerdict Refused(QString why) { return {Standing::Refused, std::move(why)}; }
    static UseVerdict Unread(QString why) { return {Standing::Unread, std::move(why)}; }
    bool granted() const { return standing == Standing::Granted; }
};

// What a window knows of its record's rights: it reads the record (or the
// key it was opened through) as the server holds it now and judges the use
// on what it read. Where View or the key is gone it blanks or ends the
// window, as at the end of its session, before it answers. It tells nothing
// itself: the gate does.
class UseJudge
{
public:
    virtual ~UseJudge() = default;
    virtual UseVerdict judge(Use use) = 0;

protected:
    UseJudge() = default;
    UseJudge(const UseJudge&) = default;
    UseJudge& operator=(const UseJudge&) = default;
};

// The one door through which a use of a right leaves a window: a copy or
// cut (menu, keys, a drag, the primary selection), a paste or drop into the
// record, an export, a print or its preview, a save, a search, a reply or
// forward, an attachment opened. Every outlet of the window's text widgets
// asks it at the moment the use takes effect: after the dialog that chose
// where it goes has closed, before the file, the printer or the clipboard is
// touched (and before the dialog shows, so that a use already refused
// offers nothing). It asks the
// window's judge under one ActionDeadline (the use's own, or the one of the
// action the use belongs to); a use that was not granted does not happen,
// and why is said once on the window's status bar. A window without a judge
// shows only what the user owns: every use is granted.
class UseGate : public QObject
{
    Q_OBJECT

public:
    // The window that says why; the gate is its child.
    explicit UseGate(QMainWindow& window);

    // The judge of the window's record, which outlives the gate or is
    // unset before it goes; none grants every use.
    void setJudge(UseJudge* judge) { m_judge = judge; }
    bool judged() const { return m_judge != nullptr; }

    // Whether `use` may happen now.
    bool admits(Use use);
    // The verdict itself, told as admits tells it.
    UseVerdict verdictOn(Use use);

private:
    QMainWindow& m_window;
    UseJudge* m_judge = nullptr;
};
