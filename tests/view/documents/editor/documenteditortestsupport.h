#pragma once

// What the document editor's tests share: the logged-on user of the editor's
// fixture (product/testserver/fixtures/doceditor.textproto) and the records
// they open.

#include "product/client/view/documents/editor/documenteditorview.h"

#include "user3.pb.h"

#include <QString>

#include <string>

class DocumentEditor;
namespace testsupport {
class TestSession;
}  // namespace testsupport

namespace editortest {

// Gale, whose documents Plan (15300) and, through Hal's key, Report (15301)
// the fixture holds.
constexpr int UserId = 15001;
constexpr int OtherUserId = 15002;

// Gale as the log-on leaves her in the Registry.
zarv::data::User Gale();

// Forgets the editor's window options, so that every test starts from their
// defaults.
void ForgetEditorOptions();

// Prepares the client and opens Gale's session on the session's test server,
// the editor's options forgotten, as every test against the server starts;
// false when the server did not start.
bool StartAsGale(testsupport::TestSession& session);

zarv::data::SecurityDescriptor Descriptor(int permissions, int sessionDuration = 0);
// A document of `userId` with a body and, unless `permissions` is negative, a
// descriptor.
zarv::data::Document
Document(int id, int userId, const std::string& name, const std::string& body, int permissions = 4095);

// Makes the body modified, as typing does.
void Type(DocumentEditorView& editor, const QString& text);

// The window's text editor.
DocumentEditor& TextEditorOf(const DocumentEditorView& window);

}  // namespace editortest
