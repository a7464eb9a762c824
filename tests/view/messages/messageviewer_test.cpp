// The message chain against the test server (fixture test.textproto, open
// session 7 of ada): 9004 answers 9003, which answers 9002, which answers
// 9001; 9001 may not be viewed and 9002 may not be printed; 9003 has two TO
// addressees (Smith, Ann and Sam without a last name) and one CC addressee
// (Jones, Bob); the sender, the subject and the addressees of 9004 hold
// markup. Message 0 is what a request for chain 0 finds.

#include "library/common/codes.h"
#include "library/core/proxy/messagewriter.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/textreader.h"
#include "library/network/messagedispatcher.h"
#include "product/client/view/messages/messageviewer.h"
#include "tests/support/clientsession.h"
#include "tests/support/pagesin.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/trustedwindows.h"
#include "tests/support/turnuntil.h"

#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"

#include <QColor>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testsupport::TestServerProcess;

constexpr int View = 1 << 0;
constexpr int Copy = 1 << 3;
constexpr int Text = 1 << 4;
constexpr int Pdf = 1 << 5;
constexpr int Print = 1 << 6;
constexpr int AllFive = View | Copy | Text | Pdf | Print;

// The chain reader, reachable for the tests.
class Viewer : public MessageViewer
{
public:
    using MessageViewer::chainReader;
};

// The line that ends a page of which part could not be loaded.
const QString NotLoaded = QStringLiteral("<p><i>Part of this conversation could not be loaded.</i></p>");

zarv::data::Message WithPermissions(int permissions)
{
    zarv::data::Message message;
    message.mutable_message_security_descriptor()->set_permissions(permissions);
    return message;
}

TEST(MessageFilterTest, TruthTable)
{
    // The result for the filters none, copy, text, pdf, print, and all four.
    struct Case
    {
        int permissions;
        const char* passes;
    };
    const Case cases[] = {
        {AllFive, "111111"},
        {View, "100000"},
        {0, "000000"},
        {AllFive & ~View, "000000"},
        {AllFive & ~Copy, "101110"},
        {AllFive & ~Text, "110110"},
        {AllFive & ~Pdf, "111010"},
        {AllFive & ~Print, "111100"},
        {View | Print, "100010"},
        {View | Copy | Text, "111000"},
        {~0, "111111"},
    };
    struct Flags
    {
        bool copy, text, pdf, print;
    };
    const Flags flags[] = {{false, false, false, false}, {true, false, false, false}, {false, true, false, false},
                           {false, false, true, false},  {false, false, false, true}, {true, true, true, true}};
    const Viewer viewer;
    for (const Case& c : cases) {
        const zarv::data::Message message = WithPermissions(c.permissions);
        for (int index = 0; index < 6; ++index) {
            const Flags& f = flags[index];
            EXPECT_EQ(viewer.canDisplayMessage(message, f.copy, f.text, f.pdf, f.print), c.passes[index] == '1')
                << "permissions " << c.permissions << ", filter " << index;
        }
    }
    EXPECT_FALSE(viewer.canDisplayMessage(zarv::data::Message(), false, false, false, false))
        << "no descriptor reads as no permission";
}

TEST(MessageReplyFormatTest, ReplySubjectAlwaysGetsThePrefix)
{
    struct Case
    {
        const char* subject;
        const char* reply;
    };
    for (const Case& c : {Case{"Hello", "RE: Hello"}, Case{"RE: Hello", "RE: RE: Hello"}, Case{"", "RE: "},
                          Case{"Caf\xc3\xa9 %1", "RE: Caf\xc3\xa9 %1"}}) {
        zarv::data::Message message;
        message.set_message_subject(c.subject);
        EXPECT_EQ(FormatMessageReplySubject(message).toStdString(), c.reply);
    }
    EXPECT_EQ(FormatMessageReplySubject(zarv::data::Message()), QStringLiteral("RE: "));
}

// A user with the name parts that are not null.
zarv::data::User UserNamed(const char* last, const char* first, const char* middle = nullptr, int id = INT_MIN)
{
    zarv::data::User user;
    if (id != INT_MIN) {
        user.set_user_id(id);
    }
    if (last) {
        user.set_user_last_name(last);
    }
    user.set_user_first_name(first);
    if (middle) {
        user.set_user_middle_name(middle);
    }
    return user;
}

zarv::data::Users List(std::initializer_list<zarv::data::User> users)
{
    zarv::data::Users list;
    for (const zarv::data::User& user : users) {
        *list.add_user() = user;
    }
    return list;
}

TEST(MessageReplyFormatTest, UserNamesInListOrder)
{
    struct Case
    {
        zarv::data::Users users;
        const char* names;
    };
    const Case cases[] = {
        {List({UserNamed("Smith", "Ann"), UserNamed("Jones", "Bob")}), "Smith, Ann; Jones, Bob"},
        {List({UserNamed("Smith", "Ann"), UserNamed(nullptr, "Sam"), UserNamed("Jones", "Bob")}),
         "Smith, Ann; ; Jones, Bob"},
        {List({UserNamed("Lee", "Ann", "B.")}), "Lee, Ann B."},
        {List({UserNamed("<b>", "&")}), "<b>, &"},
        {List({}), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatUserNames(c.users).toStdString(), c.names);
    }
}

TEST(MessageReplyFormatTest, UsersAreOrderedByIdWithAnAbsentIdAsZero)
{
    const zarv::data::User none = UserNamed("A", "B");
    EXPECT_TRUE(UserNamed("A", "B", nullptr, -1) < none);
    EXPECT_TRUE(none < UserNamed("A", "B", nullptr, 1));
    EXPECT_FALSE(none < UserNamed("A", "B", nullptr, 0));
    EXPECT_FALSE(UserNamed("A", "B", nullptr, 2) < UserNamed("A", "B", nullptr, 1));
}

// A logged-on session with the test server: session 7 under its key.
class MessageChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::PrepareClient();
        ASSERT_TRUE(m_session.running());
        m_session.openSession(7).setWait(std::chrono::seconds(5));
    }

    // The message as the server lists it: the first record of its chain.
    static zarv::data::Message Fetched(int messageId)
    {
        zarv::data::SelectMessageRequest request;
        request.set_message_chain_id(messageId);
        MessageDispatcher dispatcher(common::SelectMessage, common::Untagged, request.SerializeAsString());
        zarv::data::SelectMessageReply reply;
        EXPECT_TRUE(dispatcher.dispatch());
        EXPECT_TRUE(reply.ParseFromString(dispatcher.getReply()));
        EXPECT_GT(reply.message_size(), 0) << messageId;
        return reply.message_size() > 0 ? reply.message(0) : zarv::data::Message();
    }

    static zarv::data::Message Fetched(int messageId, int permissions)
    {
        zarv::data::Message message = Fetched(messageId);
        MessageWriter(message).setPermissions(permissions);
        return message;
    }

    static std::string Block(int messageId) { return FormatMessageReplyContent(Fetched(messageId)).toStdString(); }

    // The text that a page shows.
    static std::string Text(const std::string& html)
    {
        QTextDocument page;
        page.setHtml(QString::fromStdString(html));
        return page.toPlainText().toStdString();
    }

    testsupport::ScopedTimeZone m_zone{"Asia/Tokyo"};
    testsupport::TestSession m_session{"test.textproto"};
    // The subject is the chain's blocks and what the reader shows of them,
    // not the proof of its pages: they are trusted, but where a case gives
    // its reader seams of its own (a long page's steps). Proven in the
    // program, each short page cost a sanitized program's start.
    testsupport::TrustedWindows m_trusted;
};

TEST_F(MessageChainTest, BlockShowsTheHeaderAndTheBodyWithACcLineOnlyForCcAddressees)
{
    EXPECT_THAT(Block(9003), StartsWith("<b>From</b>: Lovelace, Ada<br><b>Created</b>: 2024-05-01 20:00:00<br>"
                                        "<b>Modified</b>: 2024-05-01 20:00:00<br><b>Subject</b>: RE: RE: Kick-off<br>"
                                        "<b>To</b>: Smith, Ann; <br><b>Cc</b>: Jones, Bob<br><"));
    // The body's frame ends the block.
    EXPECT_THAT(Text(Block(9003)), EndsWith("Cc: Jones, Bob\n\nThird\n"));
    EXPECT_THAT(Block(9002), StartsWith("<b>From</b>: Brecht, Bert<br><b>Created</b>: 2024-05-01 19:00:00<br>"
                                        "<b>Modified</b>: 2024-05-01 19:00:00<br><b>Subject</b>: RE: Kick-off<br>"
                                        "<b>To</b>: Smith, Ann<br><"));
    EXPECT_THAT(Text(Block(9002)), EndsWith("To: Smith, Ann\n\nSecond\n"));
}

TEST_F(MessageChainTest, EveryHeaderFieldIsEscaped)
{
    EXPECT_THAT(
        Block(9004),
        StartsWith("<b>From</b>: &lt;b&gt;Bold&lt;/b&gt; &amp; Co, &lt;img src=x&gt;<br><b>Created</b>: "
                   "2024-05-01 21:00:00<br><b>Modified</b>: 2024-05-01 21:00:00<br><b>Subject</b>: "
                   "&lt;b&gt;Urgent&lt;/b&gt; &lt;img src=x&gt; &amp; more<br><b>To</b>: &lt;b&gt;Bold&lt;/b&gt; "
                   "&amp; Co, &lt;img src=x&gt;<br><b>Cc</b>: &lt;b&gt;Bold&lt;/b&gt; &amp; Co, "
                   "&lt;img src=x&gt;<br><"));
}

// Each body is a fragment of its own: markup in one (an unclosed comment, an
// unclosed colour, a style sheet) hides or restyles neither the blocks after
// it nor the note that ends a page of which part is missing.
TEST_F(MessageChainTest, MarkupInOneBodyCannotHideOrRestyleWhatFollowsIt)
{
    const char* const bodies[] = {
        "<p>Mine</p><!--",
        "<p>Mine</p><font color=\"#ff0000\">red",
        "<p>Mine</p><style>p { color: #ff0000 }</style>",
    };
    const auto isRed = [](const QTextDocument& page, const QString& text) {
        const QTextCursor found = page.find(text);
        return !found.isNull() && found.charFormat().foreground().color() == QColor(Qt::red);
    };
    for (const char* body : bodies) {
        zarv::data::Message message = Fetched(9004);
        message.set_message_body(body);
        QTextDocument page;
        page.setHtml(Viewer().getMessageChain(message, false, false, false, false).first);
        const std::string text = page.toPlainText().toStdString();
        EXPECT_THAT(text, HasSubstr("Mine")) << body;
        EXPECT_THAT(text, HasSubstr("Lovelace, Ada")) << body << ": the block of 9003";
        EXPECT_THAT(text, EndsWith("Second\n")) << body << ": the block of 9002 ends the page";
        EXPECT_FALSE(isRed(page, QStringLiteral("Lovelace, Ada"))) << body;
        EXPECT_FALSE(isRed(page, QStringLiteral("Third"))) << body;
        EXPECT_FALSE(isRed(page, QStringLiteral("Second"))) << body;
    }
    // The server gone: the note follows the own block.
    m_session.stopServer();
    for (const char* body : bodies) {
        zarv::data::Message message;
        message.set_message_body(body);
        MessageWriter(message).setPermissions(View);
        QTextDocument page;
        page.setHtml(Viewer().getMessageChain(message, false, false, false, false).first);
        EXPECT_THAT(page.toPlainText().toStdString(), EndsWith("Part of this conversation could not be loaded."))
            << body;
        EXPECT_FALSE(isRed(page, QStringLiteral("Part of this conversation"))) << body;
    }
}

// Each body stands in a frame of its own, drawn with a border; the header
// blocks and the note that part of the conversation could not be loaded stand
// outside every frame. A body that imitates them shows its imitation inside
// its frame.
TEST_F(MessageChainTest, ABodyThatImitatesAHeaderOrTheNoteShowsItInsideItsOwnFrame)
{
    const QString note = QStringLiteral("Part of this conversation could not be loaded.");
    zarv::data::Message message = Fetched(9004);
    message.set_message_body("<p><b>From</b>: Brecht, Bert<br><b>Subject</b>: Pay rise</p><p><i>Part of this "
                             "conversation could not be loaded.</i></p>");
    // The server gone: the page is the own block, then the note.
    m_session.stopServer();
    TextDocument page(nullptr);
    page.setHtml(Viewer().getMessageChain(message, false, false, false, false).first);
    const auto frameOf = [](const QTextCursor& found) {
        EXPECT_FALSE(found.isNull());
        return found.isNull() ? nullptr : found.currentFrame();
    };
    const QTextFrame* body = frameOf(page.find(QStringLiteral("Subject: Pay rise")));
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body, page.rootFrame());
    EXPECT_GT(body->frameFormat().border(), 0);
    EXPECT_EQ(frameOf(page.find(note)), body) << "the imitated note";
    EXPECT_EQ(frameOf(page.find(QStringLiteral("Subject: <b>Urgent</b>"))), page.rootFrame());
    const QTextCursor last = page.find(note, page.characterCount(), QTextDocument::FindBackward);
    EXPECT_EQ(frameOf(last), page.rootFrame()) << "the client's note";
    EXPECT_GT(last.position(), page.find(note).position());
}

// A body longer than one frame of a page holds: a table of 3,000 rows of
// two cells.
std::string LongTableBody()
{
    std::string body = "<table border=\"1\" cellspacing=\"0\">";
    for (int row = 0; row < 3000; ++row) {
        body += "<tr><td>row " + std::to_string(row) + "</td><td>figure " + std::to_string(row) + "</td></tr>";
    }
    return body + "</table>";
}

// The frame at the top level of the page that holds `found`; the root frame
// for the page's own lines.
const QTextFrame* TopFrameOf(const QTextDocument& page, const QTextCursor& found)
{
    const QTextFrame* frame = found.currentFrame();
    while (frame && frame != page.rootFrame() && frame->parentFrame() != page.rootFrame()) {
        frame = frame->parentFrame();
    }
    return frame;
}

// Runs the event loop until the reader holds the whole page, laid out.
void RunUntilWhole(const TextReader& reader)
{
    const QTextDocument& page = *reader.document();
    int turns = 0;
    while ((reader.pagePending() || page.lastBlock().layout()->lineCount() == 0) && turns < 100000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ++turns;
    }
    EXPECT_FALSE(reader.pagePending());
    EXPECT_GT(page.lastBlock().layout()->lineCount(), 0) << "the rest is laid out by the event loop";
}

// The reader lays a page out bit by bit between turns of the event loop only
// between the page's top-level frames: a long body stands in several bordered
// frames, so that a click on the list shows the page's start at once and the
// list takes input while the rest is appended and laid out.
TEST_F(MessageChainTest, ALongBodyStandsInSeveralFramesThatTheReaderLaysOutBetweenTurns)
{
    zarv::data::Message message = Fetched(9004);
    message.set_message_body(LongTableBody());
    Viewer viewer;
    TextReader* reader = viewer.chainReader();
    testsupport::ProofClock clock;
    // The program's clock stands still: the subject is the steps, not their cost.
    ProofSeams::Give(*reader, testsupport::ProofClock::StillProgram(clock.seams()));
    reader->resize(400, 300);
    reader->show();
    viewer.displayMessageChain(message, false, false, false, false);
    const QTextDocument& page = *reader->document();

    // The start of the page is laid out once its first step is proven, not its end.
    ASSERT_TRUE(testsupport::TurnUntil(
        [&page] { return !page.find(QStringLiteral("figure 0"), 0, QTextDocument::FindWholeWords).isNull(); }));
    EXPECT_GT(page.firstBlock().layout()->lineCount(), 0);
    EXPECT_TRUE(page.find(QStringLiteral("figure 2999")).isNull() || page.lastBlock().layout()->lineCount() == 0);
    RunUntilWhole(*reader);

    std::set<const QTextFrame*> bodyFrames;
    for (int row : {0, 1500, 2999}) {
        const QTextCursor found = page.find(QStringLiteral("figure %1").arg(row), 0, QTextDocument::FindWholeWords);
        ASSERT_FALSE(found.isNull()) << row;
        const QTextFrame* frame = TopFrameOf(page, found);
        ASSERT_NE(frame, page.rootFrame()) << row;
        EXPECT_GT(frame->frameFormat().border(), 0) << row;
        bodyFrames.insert(frame);
    }
    EXPECT_EQ(bodyFrames.size(), 3u) << "the start, the middle and the end of the body in frames of their own";
    for (const QTextFrame* frame : page.rootFrame()->childFrames()) {
        const int blocks =
            page.findBlock(frame->lastPosition()).blockNumber() - page.findBlock(frame->firstPosition()).blockNumber();
        EXPECT_LE(blocks, 502);
    }
    EXPECT_EQ(TopFrameOf(page, page.find(QStringLiteral("Subject: <b>Urgent</b>"))), page.rootFrame());
}

// A click on another message while the reader still appends a long page
// wins: the earlier page never reaches the reader again, and the newer one
// ends as parsing its whole page at once gives.
TEST_F(MessageChainTest, ANewerMessageShownDuringTheStepsOfALongPageWins)
{
    zarv::data::Message earlier = Fetched(9004);
    earlier.set_message_body(LongTableBody());
    zarv::data::Message newer = Fetched(9003);
    std::string body = LongTableBody();
    for (std::size_t at = body.find("figure"); at != std::string::npos; at = body.find("figure", at)) {
        body.replace(at, 6, "amount");
    }
    newer.set_message_body(body);
    Viewer viewer;
    TextReader* reader = viewer.chainReader();
    testsupport::ProofClock clock;
    // The program's clock stands still: the subject is the steps, not their cost.
    ProofSeams::Give(*reader, testsupport::ProofClock::StillProgram(clock.seams()));
    reader->setDocument(new TextDocument(reader));
    reader->resize(400, 300);
    reader->show();
    viewer.displayMessageChain(earlier, false, false, false, false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(reader->pagePending());
    viewer.displayMessageChain(newer, false, false, false, false);
    RunUntilWhole(*reader);

    EXPECT_TRUE(reader->document()->find(QStringLiteral("figure")).isNull());
    TextDocument whole(nullptr);
    whole.setHtml(viewer.getMessageChain(newer, false, false, false, false).first);
    EXPECT_EQ(reader->document()->blockCount(), whole.blockCount());
    EXPECT_EQ(reader->toHtml(), whole.toHtml());
}

TEST_F(MessageChainTest, Pages)
{
    struct Case
    {
        const char* name;
        zarv::data::Message message;
        bool print;
        std::string first;
        std::string chain;
    };
    const std::string own = Block(9004);
    const std::string chain = Block(9003) + "<hr>" + Block(9002);
    zarv::data::Message withoutChain = Fetched(9004);
    MessageWriter(withoutChain).setParentId(8999);
    zarv::data::Message unviewable = Fetched(9001);
    MessageWriter(unviewable).setParentId(8999);
    zarv::data::Message withoutParent = Fetched(9004);
    withoutParent.clear_message_parent_id();
    const Case cases[] = {
        {"both, 9001 may not be viewed", Fetched(9004), false, own + "<hr>" + chain, chain},
        {"own block only", withoutChain, false, own, ""},
        {"chain only", Fetched(9004, AllFive & ~View), false, chain, chain},
        {"print filter", Fetched(9004), true, own + "<hr>" + Block(9003), Block(9003)},
        {"print filter, own without Print", Fetched(9004, AllFive & ~Print), true, Block(9003), Block(9003)},
        {"no parent asks for chain 0", withoutParent, false, own + "<hr>" + Block(0), Block(0)},
        {"nothing to show", unviewable, false, "", ""},
    };
    const Viewer viewer;
    for (const Case& c : cases) {
        const auto [first, second] = viewer.getMessageChain(c.message, false, false, false, c.print);
        EXPECT_EQ(first.toStdString(), c.first) << c.name;
        EXPECT_EQ(second.toStdString(), c.chain) << c.name;
        EXPECT_FALSE(first.startsWith(QStringLiteral("<hr>"))) << c.name;
    }
}

TEST_F(MessageChainTest, TheReaderShowsMarkupInTheHeaderAsTextAndRendersTheBody)
{
    Viewer viewer;
    // A reader takes its page in once shown, as in its window.
    viewer.chainReader()->show();
    viewer.displayMessageChain(Fetched(9004), false, false, false, false);
    ASSERT_TRUE(testsupport::PagesIn(*viewer.chainReader()));
    TextReader* reader = viewer.chainReader();
    ASSERT_NE(reader, nullptr);
    const std::string text = reader->toPlainText().toStdString();
    EXPECT_THAT(text, HasSubstr("From: <b>Bold</b> & Co, <img src=x>"));
    EXPECT_THAT(text, HasSubstr("Subject: <b>Urgent</b> <img src=x> & more"));
    EXPECT_THAT(text, HasSubstr("To: <b>Bold</b> & Co, <img src=x>"));
    EXPECT_THAT(text, HasSubstr("Cc: <b>Bold</b> & Co, <img src=x>"));
    EXPECT_THAT(text, HasSubstr("Body bold"));
    EXPECT_THAT(text, Not(HasSubstr("could not be loaded")));
    EXPECT_THAT(reader->toHtml().toStdString(), Not(HasSubstr("<img")));
    QTextCursor bold = reader->document()->find(QStringLiteral("Body bold"));
    ASSERT_FALSE(bold.isNull());
    bold = reader->document()->find(QStringLiteral("bold"), bold.selectionStart() + 5);
    ASSERT_FALSE(bold.isNull());
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);

    viewer.displayMessageChain(Fetched(9002), false, false, false, false);
    ASSERT_TRUE(testsupport::PagesIn(*viewer.chainReader()));
    EXPECT_THAT(reader->toPlainText().toStdString(), Not(HasSubstr("Urgent"))) << "each display replaces the page";
}

TEST_F(MessageChainTest, PagesKeepTheirTextWhateverCharsetABodyDeclares)
{
    zarv::data::Message message = Fetched(9004);
    message.set_message_body("<html><head><meta charset=\"iso-8859-1\"></head><body><p>Caf\xc3\xa9</p></body></html>");
    MessageWriter(message).setParentId(8999);
    const auto [first, second] = Viewer().getMessageChain(message, false, false, false, false);
    EXPECT_TRUE(first.contains(QStringLiteral("Caf\u00e9"))) << first.toStdString();
}

TEST_F(MessageChainTest, AddresseesAndTheUsersNotAddressed)
{
    auto ids = [](const ServerResult<zarv::data::Users>& users) {
        std::vector<int> found;
        EXPECT_TRUE(users) << users.failureText().toStdString();
        if (users) {
            for (const zarv::data::User& user : users->user()) {
                found.push_back(user.user_id());
            }
        }
        return found;
    };
    const zarv::data::Message message = Fetched(9003);
    EXPECT_THAT(ids(SelectMessageUsers(message, zarv::data::Message::TO, ExcludeNoUser)), ElementsAre(4, 5));
    EXPECT_THAT(ids(SelectMessageUsers(message, zarv::data::Message::TO, ExcludeSessionUser)), ElementsAre(4, 5));
    EXPECT_THAT(ids(SelectMessageUsers(message, zarv::data::Message::CC, ExcludeNoUser)), ElementsAre(6));
    EXPECT_TRUE(ids(SelectMessageUsers(message, zarv::data::Message::BCC, ExcludeNoUser)).empty());
    // Everyone but the addressees and the session user (ada, 1).
    EXPECT_THAT(ids(SelectNonMessageUsers(message)), ElementsAre(2, 3, 7));
}

// Redirects standard error, which the test server inherits, to a file while
// the server starts, so that the server's one line per exchange can be read
// once it has stopped.
class ExchangeLog
{
public:
    explicit ExchangeLog(const std::vector<std::string>& faults = {})
    {
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        std::FILE* file = std::fopen(m_path.c_str(), "w");
        ::dup2(::fileno(file), STDERR_FILENO);
        std::fclose(file);
        m_server = std::make_unique<TestServerProcess>(faults);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    ~ExchangeLog() { std::remove(m_path.c_str()); }

    unsigned short port() const { return m_server->port(); }

    // Stops the server and counts its exchanges of each major opcode, or,
    // with the prefix of hanging-after lines, the requests it left hanging.
    std::vector<int> stopAndCount(const std::vector<int>& majorOpcodes, const std::string& prefix = "request ")
    {
        m_server->stop();
        std::ifstream log(m_path);
        std::vector<int> counts(majorOpcodes.size(), 0);
        for (std::string line; std::getline(log, line);) {
            for (std::size_t index = 0; index < majorOpcodes.size(); ++index) {
                if (line.rfind(prefix + std::to_string(majorOpcodes[index]) + "/", 0) == 0) {
                    ++counts[index];
                }
            }
        }
        return counts;
    }

private:
    std::string m_path = ::testing::TempDir() + "messagechain-exchanges-" + std::to_string(::getpid()) + ".log";
    std::unique_ptr<TestServerProcess> m_server;
};

TEST_F(MessageChainTest, OneChainRequestAndTwoAddresseeRequestsPerShownMessage)
{
    const zarv::data::Message message = Fetched(9004);
    ExchangeLog log;
    m_session.pointAt(log.port());
    Viewer viewer;
    viewer.displayMessageChain(message, false, false, false, false);
    // 9004, 9003 and 9002 are shown; 9001 may not be viewed.
    EXPECT_EQ(log.stopAndCount({common::SelectMessage, common::SelectMessageUser}), (std::vector<int>{1, 6}));
}

TEST_F(MessageChainTest, AServerThatHangsMidwayIsWaitedForOnceAndThePageShowsWhatCameWithTheNote)
{
    const zarv::data::Message message = Fetched(9004);
    // The two lookups of 9004's addressees and the chain are answered; the
    // lookup of 9003's addressees is the first that hangs.
    ExchangeLog log({"hang-after=2@47"});
    m_session.pointAt(log.port());
    m_session.setWait(std::chrono::milliseconds(400));
    Viewer viewer;
    // A reader takes its page in once shown, as in its window.
    viewer.chainReader()->show();
    viewer.displayMessageChain(message, false, false, false, false);
    ASSERT_TRUE(testsupport::PagesIn(*viewer.chainReader()));
    const std::string text = viewer.chainReader()->toPlainText().toStdString();
    EXPECT_THAT(text, HasSubstr("To: <b>Bold</b> & Co, <img src=x>\nCc: <b>Bold</b> & Co")) << "9004 whole";
    EXPECT_THAT(text, HasSubstr("Subject: RE: RE: Kick-off\nTo: \n\nThird")) << "9003 without its addressees";
    EXPECT_THAT(text, HasSubstr("Subject: RE: Kick-off\nTo: \n\nSecond")) << "9002 without its addressees";
    EXPECT_TRUE(
        QString::fromStdString(text).endsWith(QStringLiteral("\nPart of this conversation could not be loaded.")))
        << text;
    const std::vector<int> opcodes = {common::SelectMessage, common::SelectMessageUser};
    EXPECT_EQ(log.stopAndCount(opcodes, "left hanging: request "), (std::vector<int>{0, 1}))
        << "one deadline: nothing is asked after the first request that got no reply";
}

TEST_F(MessageChainTest, WithTheServerGoneTheReaderShowsTheOwnBlockAndSaysThatTheRestIsMissing)
{
    const zarv::data::Message message = Fetched(9004);
    m_session.stopServer();
    Viewer viewer;
    // A reader takes its page in once shown, as in its window.
    viewer.chainReader()->show();
    const auto [first, second] = viewer.getMessageChain(message, false, false, false, false);
    EXPECT_THAT(first.toStdString(), HasSubstr("<b>Subject</b>: &lt;b&gt;Urgent"));
    EXPECT_THAT(Text(first.toStdString()), HasSubstr("To: \n\nBody bold"));
    EXPECT_THAT(first.toStdString(), Not(HasSubstr("<hr>")));
    EXPECT_TRUE(first.endsWith(NotLoaded)) << first.toStdString();
    EXPECT_EQ(second, NotLoaded) << "the chain alone is not an empty page either";

    viewer.displayMessageChain(message, false, false, false, false);
    ASSERT_TRUE(testsupport::PagesIn(*viewer.chainReader()));
    const QString text = viewer.chainReader()->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("From: <b>Bold</b> & Co"))) << text.toStdString();
    // The note stands after the end of the body's frame.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Body bold\n\nPart of this conversation could not be loaded.")))
        << text.toStdString();
}

TEST_F(MessageChainTest, ARefusingServerContributesNothingAndTheReaderSaysSo)
{
    TestServerProcess refusing({"error-codes=88,1"});
    m_session.pointAt(refusing.port());
    const zarv::data::Message message = Fetched(9004);
    Viewer viewer;
    // A reader takes its page in once shown, as in its window.
    viewer.chainReader()->show();
    const auto [first, second] = viewer.getMessageChain(message, false, false, false, false);
    EXPECT_THAT(Text(first.toStdString()), HasSubstr("To: \n\nBody bold"));
    EXPECT_THAT(first.toStdString(), Not(HasSubstr("<hr>")));
    EXPECT_TRUE(first.endsWith(NotLoaded)) << first.toStdString();
    EXPECT_EQ(second, NotLoaded);
    // A failed lookup is not an empty list of users.
    const auto addressees = SelectMessageUsers(Fetched(9003), zarv::data::Message::TO, ExcludeNoUser);
    EXPECT_FALSE(addressees);
    EXPECT_EQ(addressees.failureText(), QStringLiteral("The server refused the request (code 88)."));
    const auto others = SelectNonMessageUsers(Fetched(9003));
    EXPECT_FALSE(others);
    EXPECT_EQ(others.failureText(), QStringLiteral("The server refused the request (code 88)."));

    viewer.displayMessageChain(message, false, false, false, false);
    ASSERT_TRUE(testsupport::PagesIn(*viewer.chainReader()));
    EXPECT_TRUE(viewer.chainReader()->toPlainText().endsWith(
        QStringLiteral("Body bold\n\nPart of this conversation could not be loaded.")))
        << viewer.chainReader()->toPlainText().toStdString();
}

TEST(MessageViewerReaderTest, TheReaderIsDeletedWithTheViewerOnlyWhenNoWindowTookIt)
{
    QPointer<TextReader> loose;
    {
        Viewer viewer;
        loose = viewer.chainReader();
    }
    EXPECT_TRUE(loose.isNull());

    QWidget window;
    QPointer<TextReader> placed;
    {
        Viewer viewer;
        placed = viewer.chainReader();
        placed->setParent(&window);
    }
    EXPECT_FALSE(placed.isNull());
}

}  // namespace
