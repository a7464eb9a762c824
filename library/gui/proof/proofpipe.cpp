/*
 * Turns messages into byte frames and back, and carries them over a socket. The writers share
 * Frame, which puts length and kind before the fields; the readers share Fields, which gives
 * nothing unless the bytes fit exactly. Channel::receive checks length and kind before a reader
 * decodes the fields. Channel keeps no place in the stream between calls: after one that fails
 * midway the socket may stand inside a frame, and nothing looks for the start of the next.
 */
#include "library/gui/proof/proofpipe.h"

#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QTextOption>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace proofpipe {

namespace {

// How long one wait on the socket lasts before `stop` is asked again.
constexpr int PollMilliseconds = 10;

// A frame of `kind` whose fields `write` puts in.
template <typename Write>
QByteArray Frame(Kind kind, Write write)
{
    QByteArray body;
    {
        QDataStream stream(&body, QIODevice::WriteOnly);
        // Fields sets the same version, because the encoding of types such as QFont depends on it;
        // the two change together.
        stream.setVersion(QDataStream::Qt_6_4);
        stream << static_cast<quint8>(kind);
        write(stream);
    }
    QByteArray frame;
    QDataStream length(&frame, QIODevice::WriteOnly);
    // The length counts the kind byte but not itself. PaintedFrame's body is 1 byte of kind and 8
    // of qint64, so its frame is 00 00 00 09, then 06, then the 8 bytes.
    length << static_cast<quint32>(body.size());
    return frame + body;
}

// The fields that `read` takes from `fields`, when they are all there and
// nothing follows them.
template <typename Value, typename Read>
std::optional<Value> Fields(const QByteArray& fields, Read read)
{
    QDataStream stream(fields);
    stream.setVersion(QDataStream::Qt_6_4);
    Value value{};
    read(stream, value);
    // Too few bytes set the status and too many leave the stream short of its end, so neither
    // passes for a message.
    if (stream.status() != QDataStream::Ok || !stream.atEnd()) {
        return std::nullopt;
    }
    return value;
}

// Relies on the kinds being numbered without gaps from Ready to Painted: 0 and 7 are refused. A
// kind added after Painted must move the upper end here.
bool KnownKind(quint8 kind)
{
    return kind >= static_cast<quint8>(Kind::Ready) && kind <= static_cast<quint8>(Kind::Painted);
}

}  // namespace

QByteArray ReadyFrame()
{
    return Frame(Kind::Ready, [](QDataStream&) {});
}

QByteArray SetupFrame(const Setup& setup)
{
    return Frame(Kind::Setup, [&setup](QDataStream& stream) {
        const ProofLayout& layout = setup.layout;
        const QTextOption& option = layout.textOption;
        // ReadSetup takes these fields in the same order and widths, so a field added here must be
        // added there at the same place.
        stream << layout.font << layout.textWidth << layout.viewHeight << layout.documentMargin << layout.indentWidth
               << layout.defaultStyleSheet << static_cast<qint32>(option.alignment())
               << static_cast<qint32>(option.wrapMode()) << static_cast<qint32>(option.flags())
               << option.tabStopDistance() << static_cast<qint32>(option.textDirection()) << setup.pictureFolders
               << setup.envelopeStart << setup.envelopeEnd;
    });
}

QByteArray FirstFrame(const QString& html)
{
    return Frame(Kind::First, [&html](QDataStream& stream) { stream << html; });
}

QByteArray StepFrame(const QString& html)
{
    return Frame(Kind::Step, [&html](QDataStream& stream) { stream << html; });
}

QByteArray ResultFrame(const Result& result)
{
    return Frame(Kind::Result, [&result](QDataStream& stream) {
        stream << result.empty << result.cpuMilliseconds << result.height << result.bandsBelow;
    });
}

QByteArray PaintedFrame(qint64 cpuMilliseconds)
{
    return Frame(Kind::Painted, [cpuMilliseconds](QDataStream& stream) { stream << cpuMilliseconds; });
}

std::optional<Setup> ReadSetup(const QByteArray& fields)
{
    return Fields<Setup>(fields, [](QDataStream& stream, Setup& setup) {
        ProofLayout& layout = setup.layout;
        qint32 alignment = 0;
        qint32 wrapMode = 0;
        qint32 flags = 0;
        qreal tabStop = 0;
        qint32 direction = 0;
        stream >> layout.font >> layout.textWidth >> layout.viewHeight >> layout.documentMargin >> layout.indentWidth
            >> layout.defaultStyleSheet >> alignment >> wrapMode >> flags >> tabStop >> direction
            >> setup.pictureFolders >> setup.envelopeStart >> setup.envelopeEnd;
        // These setters run even when the stream ended early; Fields then sees the status and
        // drops the whole Setup.
        layout.textOption.setAlignment(Qt::Alignment(alignment));
        layout.textOption.setWrapMode(static_cast<QTextOption::WrapMode>(wrapMode));
        layout.textOption.setFlags(QTextOption::Flags(flags));
        layout.textOption.setTabStopDistance(tabStop);
        layout.textOption.setTextDirection(static_cast<Qt::LayoutDirection>(direction));
    });
}

std::optional<QString> ReadHtml(const QByteArray& fields)
{
    return Fields<QString>(fields, [](QDataStream& stream, QString& html) { stream >> html; });
}

std::optional<Result> ReadResult(const QByteArray& fields)
{
    return Fields<Result>(fields, [](QDataStream& stream, Result& result) {
        stream >> result.empty >> result.cpuMilliseconds >> result.height >> result.bandsBelow;
    });
}

std::optional<qint64> ReadPainted(const QByteArray& fields)
{
    return Fields<qint64>(fields, [](QDataStream& stream, qint64& cpuMilliseconds) { stream >> cpuMilliseconds; });
}

// The descriptor is borrowed: nothing here closes it. The maximum bounds received frames only, so
// each end passes the limit for what the other one sends.
Channel::Channel(int fd, quint32 maximumFrame)
    : m_fd(fd)
    , m_maximumFrame(maximumFrame)
{}

bool Channel::send(const QByteArray& frame, const Stop& stop) const
{
    qint64 sent = 0;
    while (sent < frame.size()) {
        if (stop && stop()) {
            return false;
        }
        // MSG_NOSIGNAL: an end whose program is gone fails the call rather
        // than raising SIGPIPE.
        const ssize_t wrote = ::send(m_fd, frame.constData() + sent, static_cast<size_t>(frame.size() - sent),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
        if (wrote > 0) {
            sent += wrote;
            continue;
        }
        if (wrote < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        pollfd ready{m_fd, POLLOUT, 0};
        ::poll(&ready, 1, PollMilliseconds);
    }
    return true;
}

bool Channel::read(char* into, qint64 bytes, const Stop& stop) const
{
    qint64 got = 0;
    while (got < bytes) {
        if (stop && stop()) {
            return false;
        }
        // MSG_DONTWAIT keeps the call from blocking even on a blocking descriptor, so the wait
        // stays in the short poll below and `stop` is asked again after it.
        const ssize_t read = ::recv(m_fd, into + got, static_cast<size_t>(bytes - got), MSG_DONTWAIT);
        if (read > 0) {
            got += read;
            continue;
        }
        // Zero is the other end's orderly close, which does not set errno, so it is tested before
        // errno is looked at.
        if (read == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            return false;
        }
        pollfd ready{m_fd, POLLIN, 0};
        ::poll(&ready, 1, PollMilliseconds);
    }
    return true;
}

std::optional<Message> Channel::receive(const Stop& stop) const
{
    unsigned char length[4];
    if (!read(reinterpret_cast<char*>(length), sizeof length, stop)) {
        return std::nullopt;
    }
    const quint32 bytes =
        (quint32(length[0]) << 24) | (quint32(length[1]) << 16) | (quint32(length[2]) << 8) | quint32(length[3]);
    // Checked before the buffer is allocated, so a garbled length cannot ask for gigabytes. Zero
    // is refused because the kind byte is read from the body below.
    if (bytes < 1 || bytes > m_maximumFrame) {
        return std::nullopt;
    }
    QByteArray body(static_cast<qsizetype>(bytes), Qt::Uninitialized);
    if (!read(body.data(), bytes, stop)) {
        return std::nullopt;
    }
    const auto kind = static_cast<quint8>(body.at(0));
    if (!KnownKind(kind)) {
        return std::nullopt;
    }
    return Message{static_cast<Kind>(kind), body.mid(1)};
}

// Takes the very next message as the answer, so the Painted messages of the step before must be
// read first. After a Result whose bandsBelow is 3, painted() is due three times; one left over
// would be taken here and give nothing.
std::optional<Result> Channel::answer(const QByteArray& frame, const Stop& stop) const
{
    if (!send(frame, stop)) {
        return std::nullopt;
    }
    const std::optional<Message> message = receive(stop);
    if (!message || message->kind != Kind::Result) {
        return std::nullopt;
    }
    return ReadResult(message->fields);
}

std::optional<qint64> Channel::painted(const Stop& stop) const
{
    const std::optional<Message> message = receive(stop);
    if (!message || message->kind != Kind::Painted) {
        return std::nullopt;
    }
    return ReadPainted(message->fields);
}

}  // namespace proofpipe
