#pragma once

#include "library/gui/proof/prooflayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

// What a page's proof and the program that proves it (ProofChild) say to
// each other through the socket between them. Each message is a frame: its
// length in four bytes, big-endian, then its kind in one byte and its fields
// in a QDataStream. The proof sends the page's layout, then its steps one at
// a time; the program answers each step once it is laid out and its first
// band is painted (ProofLayout::bandsOf), then paints its bands below one at
// a time, telling the cost of each, before it reads the next step.
namespace proofpipe {

enum class Kind : quint8
{
    // The program is up and waits for a page (from the program).
    Ready = 1,
    // The layout of the page and the folders of its pictures (to it).
    Setup = 2,
    // More of the first step: the page's start, sent a part at a time until
    // it shows a character (to it).
    First = 3,
    // A further step, inserted at the end of the page (to it).
    Step = 4,
    // What a step cost (from it).
    Result = 5,
    // What one band of the step below its first cost to paint (from it).
    Painted = 6
};

struct Setup
{
    ProofLayout layout;
    QStringList pictureFolders;
    QString envelopeStart;
    QString envelopeEnd;
};

struct Result
{
    // The page holds no character yet: the proof sends more of its start.
    bool empty = false;
    // The processor time that the step took the program, in milliseconds.
    qint64 cpuMilliseconds = 0;
    // The height of the page with the step, laid out.
    qreal height = 0;
    // The bands of the step below its first, whose paints are told after
    // this (Kind::Painted), one message each.
    qint32 bandsBelow = 0;
};

// The most bytes of one frame from the proof (a step of a bounded body with
// its style sheet) and from the program (a result): a longer one is garbled.
constexpr quint32 MaximumToProgram = 256 * 1024 * 1024;
constexpr quint32 MaximumFromProgram = 1024;
// The socket's end in the program.
constexpr int ProgramFd = 3;

QByteArray ReadyFrame();
QByteArray SetupFrame(const Setup& setup);
QByteArray FirstFrame(const QString& html);
QByteArray StepFrame(const QString& html);
QByteArray ResultFrame(const Result& result);
QByteArray PaintedFrame(qint64 cpuMilliseconds);

// A frame read, whose kind is known; nothing from a frame that is garbled.
struct Message
{
    Kind kind = Kind::Ready;
    QByteArray fields;
};
std::optional<Setup> ReadSetup(const QByteArray& fields);
std::optional<QString> ReadHtml(const QByteArray& fields);
std::optional<Result> ReadResult(const QByteArray& fields);
std::optional<qint64> ReadPainted(const QByteArray& fields);

// One end of the socket. `stop` is asked while a call waits (about every
// 10 ms): once it says so, the call gives up. An end that is not blocking
// never holds the caller past that.
class Channel
{
public:
    using Stop = std::function<bool()>;

    Channel(int fd, quint32 maximumFrame);
    // Whether the whole frame went out.
    bool send(const QByteArray& frame, const Stop& stop = {}) const;
    // The next message; nothing once the other end is gone or wrote a frame
    // that is garbled, or once `stop` says so.
    std::optional<Message> receive(const Stop& stop = {}) const;
    // The program's answer to `frame` (a first step or a step): nothing
    // once the other end is gone, garbled or answers otherwise, or once
    // `stop` says so.
    std::optional<Result> answer(const QByteArray& frame, const Stop& stop = {}) const;
    // The processor time that the program's next band below a step took to
    // paint: nothing once the other end is gone, garbled or says otherwise,
    // or once `stop` says so.
    std::optional<qint64> painted(const Stop& stop = {}) const;

private:
    bool read(char* into, qint64 bytes, const Stop& stop) const;

    int m_fd;
    quint32 m_maximumFrame;
};

}  // namespace proofpipe
