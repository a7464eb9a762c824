#include "product/client/view/messages/messageviewer.h"

#include "library/common/codes.h"
#include "library/core/proxy/keyreader.h"
#include "library/core/proxy/messagereader.h"
#include "library/core/proxy/userreader.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/waitcursor.h"
#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/textreader.h"

#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"

#include <QCoreApplication>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString Rule = QStringLiteral("<hr>");
// The rule between two messages where the page shows as plain text.
const QString PlainRule = QString(24, QChar(0x2015));

// The addressees of one field, or the failure of the call.
ServerResult<zarv::data::Users> FetchMessageUsers(const zarv::data::Message& message, zarv::data::Message_ufield field)
{
    zarv::data::SelectMessageUserRequest request;
    request.set_message_user_message_id(message.has_message_id() ? message.message_id() : 0);
    request.set_message_user_field(field);
    const auto reply = ServerCall(common::SelectMessageUser).call<zarv::data::SelectMessageUserReply>(request);
    if (!reply) {
        return ServerResult<zarv::data::Users>(std::nullopt, reply.verdict());
    }
    zarv::data::Users users;
    for (const zarv::data::Message& row : reply->message()) {
        *users.add_user() = row.message_recipient();
    }
    return ServerResult<zarv::data::Users>(std::move(users), reply.verdict());
}

// The requests for one page. A lookup that fails leaves the page incomplete;
// after the first that got no reply the server is not asked again, so a server
// that stopped answering holds the page for one deadline, not one per request.
class PageFetch
{
public:
    // The addressees of one field; none when the lookup failed or was not
    // made.
    zarv::data::Users users(const zarv::data::Message& message, zarv::data::Message_ufield field)
    {
        if (m_silent) {
            m_complete = false;
            return zarv::data::Users();
        }
        const ServerResult<zarv::data::Users> result = FetchMessageUsers(message, field);
        note(result.verdict());
        return result ? *result : zarv::data::Users();
    }

    // The messages of the chain; nothing when the request failed or was not
    // made.
    std::optional<zarv::data::SelectMessageReply> chain(int chainId)
    {
        if (m_silent) {
            m_complete = false;
            return std::nullopt;
        }
        zarv::data::SelectMessageRequest request;
        request.set_message_chain_id(chainId);
        auto reply = ServerCall(common::SelectMessage).call<zarv::data::SelectMessageReply>(request);
        note(reply.verdict());
        return reply ? std::make_optional(*reply) : std::nullopt;
    }

    bool complete() const { return m_complete; }

private:
    void note(const ReplyVerdict& verdict)
    {
        m_complete = m_complete && verdict.accepted();
        m_silent = m_silent || verdict.outcome() == ReplyVerdict::Outcome::NoReply;
    }

    bool m_complete = true;
    bool m_silent = false;
};

QString ViewerFromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

QString ViewerLocalDate(const std::string& stored)
{
    return ViewerFromUtf8(proxy::LocalText(DbTimestamp(stored), &DbTimestamp::toLocalDisplayString));
}

// The most blocks of a body that stand in one frame of a page. The reader lays
// a page out bit by bit between the user's input only between its top-level
// items, and a frame whole at once: a longer body stands in several frames,
// one after the other, so that the start of the page shows at once and the
// rest is laid out while the user goes on.
constexpr int BlocksPerFrame = 500;

// Whether `document`, a body parsed, is one empty block outside any list or
// table: a body that shows no words (a style sheet alone).
bool ShowsNoWords(const QTextDocument& document)
{
    const QTextBlock only = document.begin();
    return document.blockCount() == 1 && only.length() == 1 && !only.textList()
           && document.rootFrame()->childFrames().isEmpty();
}

// One step of a body in the bounded form that every text of another user
// takes (at most a step's blocks, or one long table's), parsed alone (with
// the body's head) and cut into the pieces of its frames. A body is parsed
// step by step, each when the page's step that shows it asks for it, so that
// no turn of the event loop parses more than one step of it.
struct ParsedPiece
{
    ParsedPiece(const HtmlParts& body, int piece)
        : document(nullptr, TextDocument::Use::ParsedOnly)
    {
        document.setHtml(body.envelopeStart() + body.part(piece) + body.envelopeEnd());
        // A body may not give the page a frame of its own.
        QTextFrameFormat page;
        page.setMargin(document.documentMargin());
        document.rootFrame()->setFrameFormat(page);
        pieces.emplace(document, BlocksPerFrame, displaymarks::BeforeNext());
    }

    TextDocument document;
    std::optional<DocumentPieces> pieces;
};

// `fragment`, a piece of a body written back, as a frame's content that the
// toolkit reads as the piece's blocks. It reads a rule that begins a frame
// after a block of the frame's own, not as that block (as it reads a rule
// that begins a body): the block is marked, and goes as the page leaves.
QString FrameContent(const QString& fragment)
{
    if (fragment.startsWith(QLatin1String("<hr"))) {
        return displaymarks::BeforeNext() + fragment;
    }
    return fragment;
}

// One frame of a body on a page: a piece of the body written back as
// balanced rich text, so that nothing in the body (an unclosed comment or
// tag, a style sheet, a format for the whole page) reaches the lines after
// it; drawn with a border. Spaces keep their width, as in the editor that
// wrote it.
//
// A frame after the body's first goes on from the frame before it: the mark
// between them (displaymarks::FramesGoOn) makes them one body again in what
// leaves the page (a copy, a drag, an export, a print).
QString BodyFrame(const ParsedPiece& body, int piece, bool goesOn)
{
    QString fragment = FrameContent(body.pieces->html(piece));
    if (ShowsNoWords(body.document)) {
        // The toolkit reads an empty block written back in a frame as two,
        // and the frame with it, written back again as it leaves, without
        // the block after it: the frame holds a mark alone, which goes with
        // the frame as the page leaves.
        fragment = displaymarks::NoWords();
    } else if (body.pieces->count() == 1 && fragment.isEmpty()) {
        fragment = body.document.toPlainText().toHtmlEscaped();
    }
    return (goesOn ? displaymarks::FramesGoOn() : QString())
           + QStringLiteral(
                 "<table border=\"1\" cellspacing=\"0\" style=\"-qt-table-type: frame; "
                 "border-style:solid; border-color:#a0a0a0; margin-top:4px; "
                 "margin-bottom:4px;\"><tr><td><div style=\"white-space:pre-wrap\">%1</div></td></tr></table>")
                 .arg(fragment);
}

// The frames of one step of a body, written into a few parts of the page,
// each about a step's worth of it: the step is parsed when its first part is
// written and kept until its last is. Its parts are counted from the step's
// size, which the intake tells without writing the step: no step of a body
// is written before the page asks for it.
class PieceFrames
{
public:
    // The body is shared by all its pieces: a copy for each would cost the
    // square of its pieces.
    // `goesOn`: the body's frames stand before it.
    PieceFrames(std::shared_ptr<const HtmlParts> body, int piece, bool goesOn)
        : m_body(std::move(body))
        , m_piece(piece)
        , m_goesOn(goesOn)
        , m_parts(std::max(1, static_cast<int>(m_body->partSize(piece) / PartCharacters)))
        , m_unwritten(m_parts)
    {}

    int parts() const { return m_parts; }

    // The frames of part `part`; empty when the piece has fewer frames than
    // parts.
    QString part(int part)
    {
        // Its parts may be written on the worker that proves the page and on
        // the user's thread.
        const std::lock_guard<std::mutex> lock(m_writing);
        if (!m_parsed) {
            m_parsed = std::make_unique<ParsedPiece>(*m_body, m_piece);
        }
        const int count = m_parsed->pieces->count();
        QString frames;
        for (int frame = part * count / m_parts; frame < (part + 1) * count / m_parts; ++frame) {
            frames += BodyFrame(*m_parsed, frame, m_goesOn || frame > 0);
        }
        if (--m_unwritten == 0) {
            m_parsed.reset();
        }
        return frames;
    }

private:
    static constexpr int PartCharacters = PageSteps::StepCharacters;

    const std::shared_ptr<const HtmlParts> m_body;
    const int m_piece;
    const bool m_goesOn;
    const int m_parts;
    int m_unwritten;
    std::unique_ptr<ParsedPiece> m_parsed;
    std::mutex m_writing;
};

// A body on a page: inside frames of its own, bounded now and parsed
// (loading only what a text document may) and written piece by piece when
// the page is. The page's own lines (the headers, the rules, the note that
// part of it is missing) stand outside every frame, so that nothing a body
// holds can pass for them.
HtmlParts FramedBody(const std::string& body)
{
    HtmlParts frames;
    if (body.empty()) {
        return frames;
    }
    const auto bounded =
        std::make_shared<const HtmlParts>(richtextintake::BoundedBody(ViewerFromUtf8(body)).stepParts());
    frames.setPlainText(bounded->plainText());
    frames.setCostly(bounded->costly());
    frames.setReading(bounded->reading());
    // A body that begins with a table begins with an empty step: it gets no
    // frame of its own, but a body that is nothing but one gets one.
    bool framed = false;
    for (int piece = 0; piece < bounded->count(); ++piece) {
        if (piece == 0 && bounded->count() > 1 && bounded->part(0).trimmed().isEmpty()) {
            continue;
        }
        const auto written = std::make_shared<PieceFrames>(bounded, piece, framed);
        framed = true;
        for (int part = 0; part < written->parts(); ++part) {
            frames.appendPart([written, part] { return written->part(part); });
        }
    }
    return frames;
}

// One message's block as read: its lines, written already, and its body,
// to be taken in when the page is built.
struct BlockRead
{
    QString lines;
    QString plainLines;
    std::string body;
};

// The block of one message, its addressees fetched through the page's
// requests.
BlockRead ReadBlock(const zarv::data::Message& message, PageFetch& fetch)
{
    // Both lookups of the addressees end by the page's deadline.
    const ActionDeadline lookups;
    const MessageReader reader(message);
    const zarv::data::Users to = fetch.users(message, zarv::data::Message::TO);
    const zarv::data::Users cc = fetch.users(message, zarv::data::Message::CC);
    const QString sender = ViewerFromUtf8(reader.senderDisplayNameAlphabetical());
    const QString created = ViewerLocalDate(message.message_creation_date());
    const QString modified = ViewerLocalDate(message.message_modification_date());
    const QString subject = ViewerFromUtf8(message.message_subject());
    const QString toNames = FormatUserNames(to);
    QString lines = QStringLiteral("<b>From</b>: %1<br><b>Created</b>: %2<br><b>Modified</b>: %3<br><b>Subject</b>: "
                                   "%4<br><b>To</b>: %5<br>")
                        .arg(sender.toHtmlEscaped(), created.toHtmlEscaped(), modified.toHtmlEscaped(),
                             subject.toHtmlEscaped(), toNames.toHtmlEscaped());
    QString plainLines = QStringLiteral("From: %1\nCreated: %2\nModified: %3\nSubject: %4\nTo: %5")
                             .arg(sender, created, modified, subject, toNames);
    if (cc.user_size() > 0) {
        const QString ccNames = FormatUserNames(cc);
        lines += QStringLiteral("<b>Cc</b>: %1<br>").arg(ccNames.toHtmlEscaped());
        plainLines += QStringLiteral("\nCc: %1").arg(ccNames);
    }
    return BlockRead{lines, plainLines, message.message_body()};
}

// The block with its body taken in: the body's cost grows with its length.
HtmlParts MessageBlock(const BlockRead& read)
{
    HtmlParts block;
    block.append(read.lines);
    block.appendPlainText(read.plainLines);
    block.append(FramedBody(read.body));
    return block;
}

HtmlParts Joined(const HtmlParts& first, const HtmlParts& second)
{
    HtmlParts joined = first;
    if (!first.isEmpty() && !second.isEmpty()) {
        joined.append(Rule);
        joined.appendPlainText(PlainRule);
    }
    joined.append(second);
    return joined;
}

// The line below a page of which part could not be loaded.
QString NotLoadedText()
{
    return QCoreApplication::translate("MessageViewer", "ConversationIncomplete");
}

QString NotLoadedLine()
{
    return QStringLiteral("<p><i>%1</i></p>").arg(NotLoadedText().toHtmlEscaped());
}

}  // namespace

// What both pages are built from, and whether every request for them went
// through.
struct MessageViewer::ChainPages
{
    std::optional<BlockRead> own;
    std::vector<BlockRead> chain;
    bool complete = true;
    // The messages of the chain, when it was read.
    std::optional<std::vector<zarv::data::Message>> links;
};

MessageViewer::MessageViewer()
    : m_chainReader(new TextReader(nullptr))
{}

MessageViewer::~MessageViewer()
{
    if (m_chainReader && !m_chainReader->parent()) {
        delete m_chainReader;
    }
}

bool MessageViewer::canDisplayMessage(const zarv::data::Message& message,
                                      bool copy,
                                      bool text,
                                      bool pdf,
                                      bool print) const
{
    const MessageReader reader(message);
    if (!reader.permission(MessageProxy::View)) {
        return false;
    }
    if (copy && !reader.permission(MessageProxy::CopyToClipboard)) {
        return false;
    }
    if (text && !reader.permission(MessageProxy::ExportToTextFile)) {
        return false;
    }
    if (pdf && !reader.permission(MessageProxy::ExportToPdfFile)) {
        return false;
    }
    if (print) {
        return reader.permission(MessageProxy::Print);
    }
    return true;
}

MessageViewer::ChainPages
MessageViewer::buildChainPages(const zarv::data::Message& message, bool copy, bool text, bool pdf, bool print) const
{
    // Every request of the page ends by one deadline.
    const ActionDeadline fetching;
    ChainPages pages;
    PageFetch fetch;
    if (canDisplayMessage(message, copy, text, pdf, print)) {
        pages.own = ReadBlock(message, fetch);
    }
    const auto reply = fetch.chain(message.has_message_parent_id() ? message.message_parent_id() : 0);
    if (reply) {
        pages.links.emplace(reply->message().begin(), reply->message().end());
        for (const zarv::data::Message& link : reply->message()) {
            if (canDisplayMessage(link, copy, text, pdf, print)) {
                pages.chain.push_back(ReadBlock(link, fetch));
            }
        }
    }
    pages.complete = fetch.complete();
    return pages;
}

std::pair<HtmlParts, HtmlParts>
MessageViewer::messageChainParts(const zarv::data::Message& message,
                                 bool copy,
                                 bool text,
                                 bool pdf,
                                 bool print,
                                 std::optional<std::vector<zarv::data::Message>>* chainShown) const
{
    return messageChainBuild(message, copy, text, pdf, print, chainShown)();
}

MessageViewer::ChainBuild
MessageViewer::messageChainBuild(const zarv::data::Message& message,
                                 bool copy,
                                 bool text,
                                 bool pdf,
                                 bool print,
                                 std::optional<std::vector<zarv::data::Message>>* chainShown) const
{
    ChainPages read = buildChainPages(message, copy, text, pdf, print);
    if (chainShown) {
        *chainShown = std::move(read.links);
    }
    // Read once, built by whoever calls it (the proof's worker, for a
    // reader): nothing in it asks the server or touches a window.
    // Its own texts are looked up here, on the user's thread.
    return [read = std::make_shared<const ChainPages>(std::move(read)), notLoadedLine = NotLoadedLine(),
            notLoadedText = NotLoadedText()] {
        HtmlParts own = read->own ? MessageBlock(*read->own) : HtmlParts();
        HtmlParts chain;
        for (const BlockRead& block : read->chain) {
            chain = Joined(chain, MessageBlock(block));
        }
        std::pair<HtmlParts, HtmlParts> parts{Joined(own, chain), chain};
        if (!read->complete) {
            for (HtmlParts* page : {&parts.first, &parts.second}) {
                page->append(notLoadedLine);
                page->appendPlainText(notLoadedText);
            }
        }
        return parts;
    };
}

std::optional<std::vector<zarv::data::Message>> MessageViewer::ChainNow(const zarv::data::Message& message)
{
    zarv::data::SelectMessageRequest request;
    request.set_message_chain_id(message.has_message_parent_id() ? message.message_parent_id() : 0);
    const auto reply = ServerCall(common::SelectMessage).call<zarv::data::SelectMessageReply>(request);
    if (!reply) {
        return std::nullopt;
    }
    return std::vector<zarv::data::Message>(reply->message().begin(), reply->message().end());
}

std::pair<QString, QString>
MessageViewer::getMessageChain(const zarv::data::Message& message, bool copy, bool text, bool pdf, bool print) const
{
    const auto [whole, chain] = messageChainParts(message, copy, text, pdf, print);
    return {whole.joined(), chain.joined()};
}

void MessageViewer::displayMessageChain(const zarv::data::Message& message, bool copy, bool text, bool pdf, bool print)
{
    utils::WaitCursor waitCursor(true);
    m_chainReader->showPage(FirstPage(messageChainBuild(message, copy, text, pdf, print)));
}

void MessageViewer::displayChainNotLoaded()
{
    m_chainReader->clear();
    m_chainReader->setHtml(NotLoadedLine());
}

QString FormatMessageReplyContent(const zarv::data::Message& message)
{
    PageFetch fetch;
    const QString block = MessageBlock(ReadBlock(message, fetch)).joined();
    return fetch.complete() ? block : block + NotLoadedLine();
}

PageProof::Build FirstPage(MessageViewer::ChainBuild build)
{
    return [build = std::move(build)] { return build().first; };
}

zarv::data::Message WithoutChainPages(zarv::data::Message message)
{
    message.clear_message_chain_cache();
    message.clear_message_parent_chain_cache();
    return message;
}

QString FormatMessageReplySubject(const zarv::data::Message& message)
{
    return QStringLiteral("RE: %1").arg(ViewerFromUtf8(message.message_subject()));
}

QString FormatUserNames(const zarv::data::Users& users)
{
    QStringList names;
    for (const zarv::data::User& user : users.user()) {
        names.append(ViewerFromUtf8(UserReader(user).displayNameAlphabetical()));
    }
    return names.join(QStringLiteral("; "));
}

ServerResult<zarv::data::Users>
SelectMessageUsers(const zarv::data::Message& message, zarv::data::Message_ufield field, ExcludeUserOption)
{
    return FetchMessageUsers(message, field);
}

ServerResult<zarv::data::Users> SelectNonMessageUsers(const zarv::data::Message& message)
{
    // The addressees' lookups and the users' end by one deadline.
    const ActionDeadline lookups;
    zarv::data::SelectUserRequest request;
    for (zarv::data::Message_ufield field : {zarv::data::Message::TO, zarv::data::Message::CC}) {
        const auto addressees = SelectMessageUsers(message, field, ExcludeNoUser);
        if (!addressees) {
            // Without them the addressees would count as not addressed.
            return addressees;
        }
        for (const zarv::data::User& user : addressees->user()) {
            request.add_exclude_user_id(user.has_user_id() ? user.user_id() : 0);
        }
    }
    const auto reply = ServerCall(common::SelectUser).call<zarv::data::SelectUserReply>(request);
    if (!reply) {
        return ServerResult<zarv::data::Users>(std::nullopt, reply.verdict());
    }
    zarv::data::Users users;
    *users.mutable_user() = reply->user();
    return ServerResult<zarv::data::Users>(std::move(users), reply.verdict());
}

namespace zarv::data {

bool operator<(const User& left, const User& right)
{
    return (left.has_user_id() ? left.user_id() : 0) < (right.has_user_id() ? right.user_id() : 0);
}

}  // namespace zarv::data
