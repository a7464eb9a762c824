#pragma once

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"
#include "selectdocumentkeyreply3.pb.h"

class AbstractViewWindow;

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
    // if it was judged, was admitted.
    bool open(AbstractViewWindow* window) const;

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

    // True when the listing was sent; `judged`, when given, then holds the
    // key as the server returned it, which the browser keeps (its session
    // and Search right may have been narrowed since the listing).
    bool open(AbstractViewWindow* window, zarv::data::FolderKey* judged = nullptr) const;
    // True when the request for a new browser was sent and the key, if the
    // manager judged it, was admitted.
    bool openInNewBrowser(AbstractViewWindow* window) const;
    // Whether the rules of a key opened earlier still hold now (it may have
    // expired or left its hours since); the passcode is not asked again. A
    // refusal shows its warning over the window.
    bool stillHolds(AbstractViewWindow* window) const;

private:
    const zarv::data::FolderKey& m_key;
};
