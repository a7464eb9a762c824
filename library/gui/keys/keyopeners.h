#pragma once

#include "library/core/proxy/documentkeyproxy.h"
#include "library/core/proxy/folderkeyproxy.h"

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"
#include "selectdocumentkeyreply3.pb.h"

#include <QString>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <string>

class AbstractViewWindow;
class ActionDeadline;

// Opens a key that another user gave: checks the key's rules, asks for its
// passcode when it has one, and sends the request that opens it through the
// window's bus. A refusal shows one warning box over the window and sends
// nothing. An opener lives on the caller's stack around the caller's key,
// which must outlive it.

class ReplyTable;

// The rows that judge the replies to a document key's opening and to a first
// opening's clearing of the emphasised name, for a window that opens document
// keys and shows no emphasis itself: a refusal of either is then reported by
// that window.
void JudgeKeyOpenings(ReplyTable& table);

// Asks the document editor's manager for the key's document and, for a key
// opened for the first time whose document request the server accepted,
// clears its emphasised name.
//
// The listed key may be stale: the owner may have narrowed it since. So the
// key that the server returns to the document request is judged again, by
// the manager that opens the document (AdmitOpenedDocumentKey), before
// anything is opened: its rules must hold now, and its passcode must be none
// or the one the user gave for this opening. A passcode the owner added since
// the listing is asked for and the request sent once more; a key refused by
// its rules shows the opener's own warning, and nothing opens.
class DocumentKeyOpener
{
public:
    explicit DocumentKeyOpener(const zarv::data::DocumentKey& key);

    // True when the select request was sent and the key the server returned,
    // if it was judged, was admitted. Its exchanges end by one deadline;
    // `serverSilent`, when given, tells whether one ran into it. A key that
    // the server no longer holds (deleted elsewhere) is said so in words;
    // `keyGone`, when given, tells the caller to drop its row.
    bool open(AbstractViewWindow* window, bool* serverSilent = nullptr, bool* keyGone = nullptr) const;

private:
    const zarv::data::DocumentKey& m_key;
};

// The key of a reply to a document key's opening that may open its document
// now, or null: the reply holds exactly one key, its rules hold, and its
// passcode is none or the one that the opening on its way was given. The
// outcome goes to that opening, whose opener tells the user. The manager that
// opens the document asks this before it opens anything.
const zarv::data::DocumentKey* AdmitOpenedDocumentKey(const zarv::data::SelectDocumentKeyReply& reply);

// The key that a request for new document browsers hands their manager may
// open a browser now: its rules hold, and its passcode is none or the one
// that the opening on its way was given. The outcome goes to that opening,
// whose opener tells the user. The manager asks this before it opens
// anything.
bool AdmitOpenedFolderKey(const zarv::data::FolderKey& key);

// The browser that the manager opened for an admitted key could not list the
// key's folder (why, in the shared words) and does not stay: the opening on
// its way tells it on its window's status bar, and opens nothing.
void FolderKeyNotListed(const zarv::data::FolderKey& key, const QString& why);

// Lists the folder keys below the key's folder in the window that asks (a
// document browser), or asks for a new document browser on the key (the
// list of the user's folder keys). Opening never clears the emphasised name.
//
// Either way the listed key may be stale, so the key is read from the server
// first and judged as it is now: its rules must hold, and a passcode that
// the owner added or changed since the listing is asked for; a key refused
// by its rules shows the opener's own warning, a key the server no longer
// holds is refused for want of the view permission, and a read that did not
// get done is told on the window's status bar. Nothing opens then. The key
// read is the one handed to the new browser's manager, which judges it again
// (AdmitOpenedFolderKey); the browser it opens lists the key's folder
// without reading or asking again.
class FolderKeyOpener
{
public:
    explicit FolderKeyOpener(const zarv::data::FolderKey& key);

    // True when the listing was accepted; `judged`, when given, then holds
    // the key as the server returned it, which the browser keeps (its
    // session and Search right may have been narrowed since the listing). A
    // listing that did not get done is told on the window's status bar (and
    // its why, in the shared words, put in `notListed` when given).
    bool open(AbstractViewWindow* window, zarv::data::FolderKey* judged = nullptr, QString* notListed = nullptr) const;
    // The same as an exchange of the caller's action, which goes on after
    // it (the prompts are not the action's).
    bool open(AbstractViewWindow* window,
              ActionDeadline& action,
              zarv::data::FolderKey* judged = nullptr,
              QString* notListed = nullptr) const;
    // True when the request for a new browser was sent and the key, if the
    // manager judged it, was admitted and its folder listed. The read and
    // the new browser's listings end by one deadline.
    bool openInNewBrowser(AbstractViewWindow* window) const;

private:
    const zarv::data::FolderKey& m_key;
};

// How a key that opened a window stands now, as the server holds it.
struct KeyHoldCheck
{
    enum class Standing
    {
        // The key still admits the window.
        Admits,
        // It no longer does: its rules stopped holding (judged on the last
        // copy read, without asking, when they already fail there), it was
        // taken back, the server refused its read, its passcode changed or
        // its session was shortened below what has run. The window ends.
        Refused,
        // The read got no accepted reply, or was not sent because the
        // server stopped answering the clock's reads: nothing is known, so
        // nothing that needs the key is granted until a read succeeds. The
        // window stays.
        Unread,
        // The key admits the window but, as read now, not the use asked
        // for: that use is refused, the window stays.
        Withholds
    };

    Standing standing;
    // Why, in the shared words: the reason of a refusal, or why the read
    // did not get done. Empty when the key admits the window.
    QString why;

    bool admits() const { return standing == Standing::Admits; }
};

// Whether a key as read now grants one use, named by its right (Update for
// a save, CopyToClipboard for a copy or a cut, ExportToPdfFile, Print for a
// print and its preview, Search...): its rules hold now and its descriptor
// carries the right. A refusal says why. This is the key's side of a use's
// gate; the key itself is read by the window's KeyWatch.
KeyHoldCheck JudgeKeyUse(const zarv::data::DocumentKey& now, DocumentKeyProxy::Permission right);
KeyHoldCheck JudgeKeyUse(const zarv::data::FolderKey& now, FolderKeyProxy::Permission right);

// A key that another user gave, held by the window it opened for as long as
// the key admits the window. At each check the rules of the copy last read
// are judged first (hours ended, expired): one they fail ends the hold
// without asking the server. Then the key is read again as the server holds
// it now (not during a tick whose reads are withheld) and judged as its
// opening was (by the same code): its rules must hold now, its passcode must
// be none or the one given at the opening, and its session must not have
// been shortened below the time that has run since. A read that the server
// refused ends the hold; one without a reply leaves it unknown. The key
// that still admits is kept: its rights and session are then the window's.
//
// The reads at the clock's tick are nobody's action, so they never hold the
// client more than one deadline in all: each ends by a deadline of its own,
// and once one got no accepted reply no tick sends a read (each is Unread
// at once, and the windows withhold their uses) until another exchange, the
// user's, has got a reply since. So a silent server costs the ticks one
// deadline, however many windows are held and however many ticks pass.
template <typename Key>
class KeyHold
{
public:
    // `opened` is the key as the server returned it to the opening that the
    // user was admitted to, now.
    explicit KeyHold(const Key& opened);

    // Before a use: the key as the server holds it now.
    KeyHoldCheck check();
    // At the clock's tick: the same, unless the tick's reads are withheld.
    KeyHoldCheck checkAtTick();

    // The key as the last check that admitted it read it.
    const Key& key() const { return m_key; }
    // When the window was opened through it: its session counts from then.
    const boost::posix_time::ptime& openedAt() const { return m_openedAt; }
    // The session that the key sets now, in seconds; 0 for none.
    unsigned int sessionSeconds() const;

private:
    Key m_key;
    // The stored passcode that was given at the opening, or empty.
    const std::string m_givenPasscode;
    const boost::posix_time::ptime m_openedAt;
};

using DocumentKeyHold = KeyHold<zarv::data::DocumentKey>;
using FolderKeyHold = KeyHold<zarv::data::FolderKey>;
