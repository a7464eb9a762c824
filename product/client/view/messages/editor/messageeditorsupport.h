#pragma once

#include <QString>

#include <string>

// What the parts of the message editor window share: its texts and the time
// stamp of the rows it adds.
namespace messageeditor {

// A text of the editor window's translation context.
QString Tr(const char* id);

QString FromUtf8(const std::string& text);

// A stored body as HTML, decoded as the HTML declares, as UTF-8 otherwise.
QString DecodeBody(const std::string& body);

// The current UTC time with microseconds, in the database form.
std::string UtcNow();

}  // namespace messageeditor
