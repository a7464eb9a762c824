#pragma once

#include <QString>

#include <string>

// The largest body of a document, in bytes, that the server takes: a save of
// the editor's HTML as UTF-8 or a pasted copy of a document.
constexpr long long MaximumDocumentBodyBytes = 1048576;

// A document's body as HTML: all its bytes, a NUL among them included (the
// words after it are the document's as much as those before), decoded as the
// HTML declares (byte-order mark or meta charset), as UTF-8 otherwise. Every
// window that shows a document's body decodes it here
// (scripts/check-document-bodies.sh).
QString DecodeDocumentBody(const std::string& body);
