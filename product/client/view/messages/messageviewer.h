#pragma once

#include "library/gui/framework/servercall.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/richtext/textreader.h"

#include "message3.pb.h"
#include "user3.pb.h"
#include "users3.pb.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Passed by the message windows to SelectMessageUsers; the request and the
// result are the same for both values: a window that must leave the
// logged-on user out of a list removes that user itself.
enum ExcludeUserOption
{
    ExcludeNoUser = 0,
    ExcludeSessionUser = 1
};

// Shows a message together with the chain of messages it answers as one
// rich-text page: for every message a header block (from, dates, subject,
// addressees) and its body, the blocks separated by rules. Only messages
// whose permissions allow what the window's filter asks for are shown. The
// message windows mix it in as a second base and place its chain reader in
// their own layout, which makes them its owner.
//
// Every request is a synchronous call to the server on the GUI thread; one
// that is not answered, is refused or whose reply does not parse contributes
// nothing to the pages, and the pages then end with a line that says part of
// the conversation could not be loaded. After the first request that got no
// reply at all the pages ask nothing more, so a server that stopped answering
// holds them for one deadline.
class MessageViewer
{
public:
    MessageViewer();
    // Deletes the chain reader only when no window took it.
    virtual ~MessageViewer();
    MessageViewer(const MessageViewer&) = delete;
    MessageViewer& operator=(const MessageViewer&) = delete;

    // The filter flags ask whether the message may be copied to the
    // clipboard, exported to a text or a PDF file, or printed; a message
    // that may not be viewed never passes.
    bool canDisplayMessage(const zarv::data::Message& message, bool copy, bool text, bool pdf, bool print) const;
    // The page of the message with its chain, and the page of the chain
    // alone. The chain is the reply to the message's parent id (0 when it
    // has none), in reply order. When part of the conversation could not be
    // fetched, both pages end with a line that says so.
    std::pair<QString, QString>
    getMessageChain(const zarv::data::Message& message, bool copy, bool text, bool pdf, bool print) const;
    // The same pages in parts: the bodies are taken in now and written frame
    // by frame only when a part is first asked for, once for both pages.
    // With `chainShown`, it is given the messages of the chain the pages were
    // built from, or nothing when the chain could not be read.
    std::pair<HtmlParts, HtmlParts>
    messageChainParts(const zarv::data::Message& message,
                      bool copy,
                      bool text,
                      bool pdf,
                      bool print,
                      std::optional<std::vector<zarv::data::Message>>* chainShown = nullptr) const;
    // The same pages read from the server now and built by the function
    // returned, which asks nothing more: a reader builds them on its proof's
    // worker (TextReader::showPage), away from the user's thread, since
    // taking in the bodies costs their length.
    using ChainBuild = std::function<std::pair<HtmlParts, HtmlParts>()>;
    ChainBuild messageChainBuild(const zarv::data::Message& message,
                                 bool copy,
                                 bool text,
                                 bool pdf,
                                 bool print,
                                 std::optional<std::vector<zarv::data::Message>>* chainShown = nullptr) const;
    // The messages of the chain of `message` as the server holds them now;
    // nothing when they could not be read.
    static std::optional<std::vector<zarv::data::Message>> ChainNow(const zarv::data::Message& message);
    // Replaces the reader's content by the first page, under a wait cursor:
    // its start at once, the rest in steps while the window takes input.
    void displayMessageChain(const zarv::data::Message& message, bool copy, bool text, bool pdf, bool print);
    // Replaces the reader's content by the line that says the conversation
    // could not be loaded.
    void displayChainNotLoaded();

protected:
    TextReader* chainReader() const { return m_chainReader; }

private:
    struct ChainPages;
    ChainPages buildChainPages(const zarv::data::Message& message, bool copy, bool text, bool pdf, bool print) const;

    QPointer<TextReader> m_chainReader;
};

// The header block and body of one message as HTML. The header fields are
// escaped, so that names and subjects always show as text; the body is the
// stored rich text as a fragment of its own, so that markup in it cannot hide
// or restyle what follows it on a page. Fetches the TO and the CC addressees
// from the server.
QString FormatMessageReplyContent(const zarv::data::Message& message);
// The first page (the message with its chain) that `build` builds.
PageProof::Build FirstPage(MessageViewer::ChainBuild build);
// The message without the chain pages that a message browser renders into
// it for the window it opens: a record that the server hands over brings
// none that a window may show as a page of the client's own.
zarv::data::Message WithoutChainPages(zarv::data::Message message);
// "RE: " and the subject, also before a subject that starts with it.
QString FormatMessageReplySubject(const zarv::data::Message& message);
// The users' alphabetical names in list order, joined with "; "; a user
// without a name gives an empty item.
QString FormatUserNames(const zarv::data::Users& users);
// The addressees of one field of the message, as the server lists them, or
// the failure of the call.
ServerResult<zarv::data::Users>
SelectMessageUsers(const zarv::data::Message& message, zarv::data::Message_ufield field, ExcludeUserOption option);
// The users that the server lists when asked for everyone but the message's
// TO and CC addressees, or the failure of the first call that failed.
ServerResult<zarv::data::Users> SelectNonMessageUsers(const zarv::data::Message& message);

namespace zarv::data {

// By user id; an absent id counts as 0.
bool operator<(const User& left, const User& right);

}  // namespace zarv::data
