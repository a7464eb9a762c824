#pragma once

#include "library/common/codes.h"
#include "library/gui/keys/keyopeners.h"

#include <QString>

#include <functional>
#include <optional>

class AbstractMainWindow;
struct ChangeNotDone;
class TextDocument;
namespace zarv::data {
class Document;
}  // namespace zarv::data

// Saves the body of a document editor: the window's record and body as they
// are at each save. A save sends the document's id and the body only: the
// name, folder and description may have changed meanwhile, and a key's
// descriptor is not the document's. Nothing is sent without the Update right
// of the record's descriptor, nor a body over MaximumDocumentBodyBytes, nor
// while the key that the window was opened through, read just before the
// save is sent, does not admit it or grant Update;
// that and a save that the server did not make are told in a box, and the
// text stays modified. A save whose reply never came is told as one that may
// not have been made: the server may have made it all the same.
//
// A save that the server refused reads the document: one that another session
// deleted is said so in the box, in words, rather than by the server's code.
//
// A save of an edited body first finishes whatever steps still fill it (a
// paste coming in, which modified it with its first step): what it stores
// is the paste whole, never its first part.
class DocumentEditorSaver
{
public:
    // How the window's key, read now, stands when it does not admit a save
    // (the window, and Update); nothing when it does (or the window was not
    // opened through a key). A key that no longer admits the window is the
    // window's to tell as it ends.
    using KeyRefusal = std::function<std::optional<KeyHoldCheck>()>;

    DocumentEditorSaver(AbstractMainWindow& window,
                        const zarv::data::Document& document,
                        TextDocument& body,
                        KeyRefusal keyRefusal);

    // What became of a save.
    enum class Saved
    {
        // Stored by the time the call returns, or not modified.
        Stored,
        // Not stored (told in a box).
        NotStored,
        // Another session deleted the document (told in a box).
        DocumentGone
    };

    // Sends the body when it is modified; never a body shown as its plain
    // text, which is no text of the user's.
    Saved save(common::Opcode minorOpcode) const;

private:
    // What a box says of a save that did not get done, or may not have.
    ChangeNotDone notSaved() const;

    AbstractMainWindow& m_window;
    const zarv::data::Document& m_document;
    TextDocument& m_body;
    const KeyRefusal m_keyRefusal;
};
