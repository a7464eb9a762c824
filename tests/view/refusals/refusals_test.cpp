// One table over every write that a window or a manager of the client acts
// on, each driven through its real window against the test server, and each
// turned down in every way a server may, each alone: a major error code, a
// return code of 0, an SQL state, a minor error code, and a payload that
// does not parse. For every one: no window and no row changes, no window
// closes or opens, the server receives the write once and no other write,
// and the window that sent it, alone, says so once, naming the server's code.
//
// A second table does the same for the reads whose replies another part of
// the client acts on (a manager opens the window): the window that asked is
// the one that says so, although it has no use for the reply itself.
//
// The refusal modes do not run the operation, so the server's data can change
// only through another write; the requests it received prove that none went.
//
// A third table takes every write of the first to a server that does it and
// then cuts its reply off: the sender, alone, says once that the write may
// not have been done, never that it was not.

#include "tests/view/refusals/refusalfamilies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace refusaltest {
namespace {

using testsupport::TestServerProcess;
using testsupport::TestSession;

// Every operation that changes the server's data.
constexpr common::Opcode Writes[] = {
    common::DeleteDocumentKey,   common::DeleteDocument,        common::DeleteDocumentWebpage,
    common::DeleteFolderKey,     common::DeleteFolder,          common::DeleteMessageDocument,
    common::DeleteMessageFolder, common::DeleteMessage,         common::DeleteMessageUser,
    common::DeleteUserGroup,     common::DeleteUserGroupUser,   common::InsertDictionary,
    common::InsertDocumentKey,   common::InsertDocument,        common::InsertDocumentWebpage,
    common::InsertFolderKey,     common::InsertFolder,          common::InsertMessageDocument,
    common::InsertMessageFolder, common::InsertMessage,         common::InsertMessageUser,
    common::InsertUserGroup,     common::InsertUserGroupUser,   common::UpdateDocumentKey,
    common::UpdateDocument,      common::UpdateDocumentWebpage, common::UpdateFolderKey,
    common::UpdateFolder,        common::UpdateMessageFolder,   common::UpdateMessage,
    common::UpdateMessageUser,   common::UpdateUserGroup,       common::UpdateUser,
};

bool IsWrite(common::Opcode majorOpcode)
{
    return std::find(std::begin(Writes), std::end(Writes), majorOpcode) != std::end(Writes);
}

// A write as a row of the table.
struct Write
{
    const char* name;
    std::unique_ptr<Family> (*make)();
    // The action, a member of the family.
    QWidget* (*act)(Family& family);
    common::Opcode majorOpcode;
    common::Opcode minorOpcode;
    // The operation has no reply message of its own, so an empty reply, as
    // `refuse-rc` gives, cannot be told from one that did the write.
    bool errorCodesOnly = false;
    // Only the request of this minor opcode is refused: the windows list
    // with the same operation before the action.
    bool onlyThisMinor = false;
    // A write that the user's step makes on its way (the first opening of a
    // key clears its emphasis) is told in the shared words alone, with no
    // sentence of what was not done.
    bool toldInSharedWordsAlone = false;
};

template <typename F>
std::unique_ptr<Family> Make()
{
    return std::make_unique<F>();
}

template <typename F, QWidget* (F::*Action)()>
QWidget* Act(Family& family)
{
    return (static_cast<F&>(family).*Action)();
}

// clang-format off
#define WRITE(F, action, major, minor) #F "_" #action, &Make<F>, &Act<F, &F::action>, common::major, minor
// clang-format on

constexpr common::Opcode Untagged = common::Untagged;

const Write Table[] = {
    // The document browser: folders and documents, and the first opening of
    // a key, whose reply the browser acts on.
    {WRITE(BrowserFamily, newFolder, InsertFolder, Untagged)},
    {WRITE(BrowserFamily, newDocument, InsertDocument, Untagged)},
    {WRITE(BrowserFamily, pasteDocument, InsertDocument, Untagged)},
    {WRITE(BrowserFamily, renameFolder, UpdateFolder, common::RenameFolder)},
    {WRITE(BrowserFamily, redescribeFolder, UpdateFolder, common::RedescribeFolder)},
    {WRITE(BrowserFamily, moveFolder, UpdateFolder, common::MoveFolder)},
    {WRITE(BrowserFamily, renameDocument, UpdateDocument, common::RenameDocument)},
    {WRITE(BrowserFamily, redescribeDocument, UpdateDocument, common::RedescribeDocument)},
    {WRITE(BrowserFamily, moveDocument, UpdateDocument, common::MoveDocument)},
    // The folder-keyring manager closes the keyrings of a deleted folder.
    {WRITE(BrowserFamily, deleteFolder, DeleteFolder, Untagged)},
    // The editor and document-keyring managers close the windows of a
    // deleted document.
    {WRITE(BrowserFamily, deleteDocument, DeleteDocument, Untagged)},
    {WRITE(BrowserFamily, openNewDocumentKey, UpdateDocumentKey, common::DisableEmphasizeName), false, false, true},
    // The same first opening from the list of the user's document keys,
    // which lists no row of the pair.
    {WRITE(BrowserFamily, openNewDocumentKeyFromKeyList, UpdateDocumentKey, common::DisableEmphasizeName), false, false,
     true},

    // The document editor: its body and its web pages.
    // Save sends minor 0 (a save on closing CloseDocumentEditorView).
    {WRITE(EditorFamily, save, UpdateDocument, 0)},
    {WRITE(EditorFamily, saveOnClosing, UpdateDocument, common::CloseDocumentEditorView)},
    {WRITE(EditorFamily, insertWebpage, InsertDocumentWebpage, Untagged), true},
    {WRITE(EditorFamily, updateWebpage, UpdateDocumentWebpage, Untagged)},
    {WRITE(EditorFamily, deleteWebpage, DeleteDocumentWebpage, Untagged)},

    // The keyrings: grants, saves, rules and deletions of keys.
    {WRITE(KeyringFamily, grantDocumentKey, InsertDocumentKey, Untagged)},
    {WRITE(KeyringFamily, saveDocumentKey, UpdateDocumentKey, Untagged)},
    {WRITE(KeyringFamily, saveDocumentKeyOnClosing, UpdateDocumentKey, Untagged)},
    {WRITE(KeyringFamily, setDocumentKeyRevision, UpdateDocumentKey, Untagged)},
    {WRITE(KeyringFamily, deleteDocumentKey, DeleteDocumentKey, Untagged)},
    {WRITE(KeyringFamily, grantFolderKey, InsertFolderKey, Untagged)},
    {WRITE(KeyringFamily, saveFolderKey, UpdateFolderKey, Untagged)},
    {WRITE(KeyringFamily, setFolderKeySessionDuration, UpdateFolderKey, Untagged)},
    {WRITE(KeyringFamily, deleteFolderKey, DeleteFolderKey, Untagged), true},

    // The message browser: folders, own messages and received rows; the
    // editor and reader managers close the windows of a deleted message.
    {WRITE(MessageFamily, newMessageFolder, InsertMessageFolder, Untagged)},
    {WRITE(MessageFamily, renameMessageFolder, UpdateMessageFolder, Untagged)},
    {WRITE(MessageFamily, deleteMessageFolder, DeleteMessageFolder, Untagged)},
    {WRITE(MessageFamily, newMessage, InsertMessage, Untagged)},
    {WRITE(MessageFamily, savePermissions, UpdateMessage, Untagged)},
    {WRITE(MessageFamily, savePermissionsBeforeOpeningAFolder, UpdateMessage, Untagged)},
    {WRITE(MessageFamily, moveOwnMessage, UpdateMessage, common::MoveMessage)},
    {WRITE(MessageFamily, deleteOwnMessage, DeleteMessage, Untagged)},
    {WRITE(MessageFamily, moveReceivedMessage, UpdateMessageUser, common::MoveMessage)},
    {WRITE(MessageFamily, deleteReceivedMessage, DeleteMessageUser, Untagged)},
    {WRITE(MessageFamily, markReceivedMessageRead, UpdateMessageUser, Untagged)},
    // The message reader's reply and forward.
    {WRITE(MessageFamily, replyFromReader, InsertMessage, Untagged)},
    {WRITE(MessageFamily, forwardFromReader, InsertMessage, Untagged)},

    // The message editor: its message, addressees, attachments and keys.
    {WRITE(MessageEditorFamily, save, UpdateMessage, Untagged)},
    {WRITE(MessageEditorFamily, saveOnClosing, UpdateMessage, Untagged)},
    {WRITE(MessageEditorFamily, send, UpdateMessage, Untagged)},
    {WRITE(MessageEditorFamily, editSubject, UpdateMessage, Untagged)},
    {WRITE(MessageEditorFamily, addAddressee, InsertMessageUser, Untagged)},
    {WRITE(MessageEditorFamily, removeAddressee, DeleteMessageUser, Untagged)},
    {WRITE(MessageEditorFamily, attachDocument, InsertMessageDocument, Untagged)},
    {WRITE(MessageEditorFamily, detachDocument, DeleteMessageDocument, Untagged)},
    {WRITE(MessageEditorFamily, grantDocumentKey, InsertDocumentKey, Untagged)},
    {WRITE(MessageEditorFamily, discard, DeleteMessage, Untagged)},

    // The user-group browser: groups and members.
    {WRITE(GroupFamily, newGroup, InsertUserGroup, Untagged)},
    {WRITE(GroupFamily, editGroup, UpdateUserGroup, Untagged)},
    {WRITE(GroupFamily, deleteGroup, DeleteUserGroup, Untagged)},
    {WRITE(GroupFamily, addMember, InsertUserGroupUser, Untagged)},
    {WRITE(GroupFamily, removeMember, DeleteUserGroupUser, Untagged)},

    // The console's account actions.
    {WRITE(ConsoleFamily, restoreDocument, InsertDocument, common::RestoreDocument)},
    {WRITE(ConsoleFamily, resetPassword, UpdateUser, Untagged)},
};

// Reads that a window sends and a manager answers by opening a window.
const Write Reads[] = {
    {WRITE(BrowserFamily, openDocumentKeyring, SelectDocumentKey, common::OpenDocumentKeyringView), false, true},
    {WRITE(BrowserFamily, openFolderKeyring, SelectFolderKey, common::OpenFolderKeyringView), false, true},
    {WRITE(BrowserFamily, openDocument, SelectDocument, common::OpenDocumentEditorView), false, true},
    {WRITE(MessageEditorFamily, openAttachment, SelectDocument, common::OpenDocumentEditorView), false, true},
};

#undef WRITE

using Parameter = std::tuple<int, int>;

class RefusedWrite : public ::testing::TestWithParam<Parameter>
{
protected:
    virtual const Write& write() const { return Table[std::get<0>(GetParam())]; }
    const Form& form() const { return Forms[std::get<1>(GetParam())]; }

    // Drives the row's action under the form's refusal and checks what
    // every window shows and says, and what the server received: the
    // request once and no write.
    void refuse();

    void TearDown() override
    {
        if (m_family) {
            m_family->stop();
        }
    }

    // The writes, and the requests of the row's operation, that the server
    // received since `from`, as "major minor".
    std::vector<std::string> writesSince(std::size_t from) const
    {
        std::vector<std::string> writes;
        const std::vector<TestServerProcess::ReceivedRequest> received = m_session->server().receivedRequests();
        for (std::size_t index = from; index < received.size(); ++index) {
            if (IsWrite(received[index].majorOpcode) || received[index].majorOpcode == write().majorOpcode) {
                writes.push_back(std::to_string(received[index].majorOpcode) + " "
                                 + std::to_string(received[index].minorOpcode));
            }
        }
        return writes;
    }

    std::unique_ptr<TestSession> m_session;
    std::unique_ptr<Family> m_family;
};

std::string Listed(const std::vector<Reports::Report>& reports)
{
    std::ostringstream out;
    for (const Reports::Report& report : reports) {
        out << "\n  " << report.channel << " of " << report.described << ": " << report.text.toStdString();
    }
    return out.str();
}

void RefusedWrite::refuse()
{
    const Write& row = write();
    m_family = row.make();
    m_session = std::make_unique<TestSession>(
        m_family->fixture(), std::vector<std::string>{form().fault(
                                 row.majorOpcode, row.onlyThisMinor ? std::optional(row.minorOpcode) : std::nullopt)});
    ASSERT_TRUE(m_session->running());

    const auto state = [this] {
        std::vector<std::string> all = WindowStates();
        const std::vector<std::string> held = m_family->state();
        all.insert(all.end(), held.begin(), held.end());
        return all;
    };
    std::vector<std::string> before;
    std::size_t receivedBefore = 0;
    bool readied = false;
    m_family->onReady = [&] {
        readied = true;
        before = state();
        receivedBefore = m_session->server().receivedRequests().size();
    };
    m_family->start(*m_session);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(readied) << "the windows were ready before the action";

    // A window, or a dialog that may be gone when the action ends.
    const QWidget* const sender = row.act(*m_family);
    ASSERT_TRUE(readied);
    ASSERT_NE(sender, nullptr) << "no window sent the write";

    // (a, b) Nothing changed, closed or opened.
    EXPECT_EQ(state(), before);

    // (c, d) The sender alone says it, once, with the server's code.
    const std::vector<Reports::Report>& reports = m_family->reports().reports();
    ASSERT_EQ(reports.size(), 1u) << "reports:" << Listed(reports);
    EXPECT_EQ(reports[0].window, sender) << "not said by the sender:" << Listed(reports);
    EXPECT_TRUE(reports[0].text.contains(form().expected))
        << Listed(reports) << "\n  expected it to say \"" << form().expected.toStdString() << '"';

    EXPECT_EQ(m_family->reports().unansweredQuestions(), 0) << "a question the action asks was not asked";

    // (e) The request went once, and no write besides.
    const std::string sent = std::to_string(row.majorOpcode) + " " + std::to_string(row.minorOpcode);
    EXPECT_EQ(writesSince(receivedBefore), std::vector<std::string>{sent});
}

// The server does the write and closes the connection before its reply.
class LostReply : public RefusedWrite
{
protected:
    void loseReply();
};

void LostReply::loseReply()
{
    const Write& row = write();
    m_family = row.make();
    const std::string fault = "close-after-header-bytes=0@" + std::to_string(row.majorOpcode)
                              + (row.onlyThisMinor ? "/" + std::to_string(row.minorOpcode) : std::string());
    m_session = std::make_unique<TestSession>(m_family->fixture(), std::vector<std::string>{fault});
    ASSERT_TRUE(m_session->running());
    std::size_t receivedBefore = 0;
    m_family->onReady = [&] { receivedBefore = m_session->server().receivedRequests().size(); };
    m_family->start(*m_session);
    ASSERT_FALSE(HasFatalFailure());

    const QWidget* const sender = row.act(*m_family);
    ASSERT_NE(sender, nullptr) << "no window sent the write";

    const std::vector<Reports::Report>& reports = m_family->reports().reports();
    ASSERT_EQ(reports.size(), 1u) << "reports:" << Listed(reports);
    EXPECT_EQ(reports[0].window, sender) << "not said by the sender:" << Listed(reports);
    const QString& text = reports[0].text;
    if (row.toldInSharedWordsAlone) {
        EXPECT_EQ(text, QStringLiteral("No reply from the server.")) << Listed(reports);
    } else {
        EXPECT_TRUE(text.contains(QStringLiteral("may not have been"))) << Listed(reports);
    }
    for (const char* certain : {" was not ", " were not ", " could not be "}) {
        EXPECT_FALSE(text.contains(QString::fromLatin1(certain))) << Listed(reports);
    }
    const std::string sent = std::to_string(row.majorOpcode) + " " + std::to_string(row.minorOpcode);
    EXPECT_EQ(writesSince(receivedBefore), std::vector<std::string>{sent});
}

TEST_P(LostReply, TheSenderSaysOnceThatTheWriteMayNotHaveBeenDone)
{
    loseReply();
}

INSTANTIATE_TEST_SUITE_P(Table,
                         LostReply,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(Table))),
                                            ::testing::Values(0)),
                         [](const ::testing::TestParamInfo<Parameter>& info) {
                             return std::string(Table[std::get<0>(info.param)].name);
                         });

TEST_P(RefusedWrite, ChangesNothingAndOnlyTheSenderSaysSo)
{
    if (write().errorCodesOnly && std::get<1>(GetParam()) == RefuseRcForm) {
        GTEST_SKIP() << "an operation without a reply message answers nothing that a refusal could say";
    }
    refuse();
}

// The forms that a frame's error codes give, and those that a payload gives,
// each half a test of its own (the table is long).
const int CodeForms[] = {0, 3};
const int PayloadForms[] = {RefuseRcForm, 2, 4};

std::string WriteName(const ::testing::TestParamInfo<Parameter>& info)
{
    return std::string(Table[std::get<0>(info.param)].name) + "_" + Forms[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Table,
                         RefusedWrite,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(Table))),
                                            ::testing::ValuesIn(PayloadForms)),
                         WriteName);

class RefusedWriteByCode : public RefusedWrite
{};

TEST_P(RefusedWriteByCode, ChangesNothingAndOnlyTheSenderSaysSo)
{
    refuse();
}

INSTANTIATE_TEST_SUITE_P(Table,
                         RefusedWriteByCode,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(Table))),
                                            ::testing::ValuesIn(CodeForms)),
                         WriteName);

class RefusedRead : public RefusedWrite
{
protected:
    const Write& write() const override { return Reads[std::get<0>(GetParam())]; }
};

TEST_P(RefusedRead, OpensNothingAndOnlyTheSenderSaysSo)
{
    refuse();
}

// A read has no return code: an empty reply is one that found nothing.
const int ReadForms[] = {0, 2, 3, 4};

INSTANTIATE_TEST_SUITE_P(Table,
                         RefusedRead,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(Reads))),
                                            ::testing::ValuesIn(ReadForms)),
                         [](const ::testing::TestParamInfo<Parameter>& info) {
                             return std::string(Reads[std::get<0>(info.param)].name) + "_"
                                    + Forms[std::get<1>(info.param)].name;
                         });

}  // namespace
}  // namespace refusaltest
