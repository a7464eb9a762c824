#pragma once

#include "library/common/codes.h"

class AbstractMainWindow;
class QString;
class TextDocument;
namespace zarv::data {
class Document;
}  // namespace zarv::data

// Saves the body of a document editor. A save sends the document's id and
// the body only: the name, folder and description may have changed
// meanwhile, and a key's descriptor is not the document's. Nothing is sent
// without the Update right of the record's descriptor, nor a body over the
// limit; that and a save that the server did not make are told in a box, and
// the text stays modified.
class DocumentSaver
{
public:
    // The largest body, in bytes of its HTML as UTF-8, that a save sends.
    static constexpr long long MaximumBodyBytes = 1048576;

    explicit DocumentSaver(AbstractMainWindow& window);

    // Sends the body when it is modified; true when it is saved by the time
    // the call returns (or was not modified).
    bool save(const zarv::data::Document& document, const TextDocument& body, common::Opcode minorOpcode) const;

private:
    void warnNotSaved(const zarv::data::Document& document, const QString& reason) const;

    AbstractMainWindow& m_window;
};
