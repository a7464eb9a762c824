#pragma once

#include <QString>

#include <string>

// A document's body as HTML: its bytes up to the first NUL, decoded as the
// HTML declares (byte-order mark or meta charset), as UTF-8 otherwise.
QString DecodeDocumentBody(const std::string& body);
