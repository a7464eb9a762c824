#pragma once

#include "library/common/codes.h"

class AbstractMainWindow;
class QString;
class TextDocument;
namespace zarv::data {
class Document;
}  // namespace zarv::data

// Saves the body of a document editor: the window's record and body as they
// are at each save. A save sends the document's id and the body only: the
// name, folder and description may have changed meanwhile, and a key's
// descriptor is not the document's. Nothing is sent without the Update right
// of the record's descriptor, nor a body over MaximumDocumentBodyBytes; that
// and a save that the server did not make are told in a box, and the text
// stays modified.
class DocumentEditorSaver
{
public:
    DocumentEditorSaver(AbstractMainWindow& window, const zarv::data::Document& document, const TextDocument& body);

    // Sends the body when it is modified; true when it is saved by the time
    // the call returns (or was not modified).
    bool save(common::Opcode minorOpcode) const;

private:
    // What a box says of a save that did not get done.
    QString notSaved() const;

    AbstractMainWindow& m_window;
    const zarv::data::Document& m_document;
    const TextDocument& m_body;
};
