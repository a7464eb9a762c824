/*
 * Builds the user, key and document records that the editor's tests open, and brings a client to
 * the state they start from. StartAsGale joins the session, the user record and the cleared
 * options; Document takes its descriptor from Descriptor. The last two functions act on an editor
 * window that is already open.
 */
#include "tests/view/documents/editor/documenteditortestsupport.h"

#include "library/gui/framework/settings.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/documenteditor.h"
#include "tests/support/clientsession.h"

#include <QTextCursor>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace editortest {

zarv::data::User Gale()
{
    zarv::data::User gale;
    gale.set_user_id(UserId);
    gale.set_user_last_name("Gale");
    gale.set_user_first_name("Gwen");
    gale.set_user_folder_id(15100);
    return gale;
}

void ForgetEditorOptions()
{
    // The settings are one instance for the whole process, so options left by one test would
    // otherwise reach the next.
    ACE_Singleton<Settings, ACE_Null_Mutex>::instance()->remove(QStringLiteral("DocumentEditor"));
}

bool StartAsGale(testsupport::TestSession& session)
{
    testsupport::PrepareClient();
    // Checked before the session is opened, so on false no user is set and the stored options
    // stay.
    if (!session.running()) {
        return false;
    }
    session.openSession(7).setUser(Gale());
    ForgetEditorOptions();
    return true;
}

zarv::data::SecurityDescriptor Descriptor(int permissions, int sessionDuration)
{
    zarv::data::SecurityDescriptor descriptor;
    descriptor.set_active(1048575);
    descriptor.set_permissions(permissions);
    descriptor.set_session_duration(sessionDuration);
    descriptor.set_expiration_date("9999-12-31 00:00:00");
    return descriptor;
}

zarv::data::Document Document(int id, int userId, const std::string& name, const std::string& body, int permissions)
{
    zarv::data::Document document;
    document.set_document_id(id);
    document.set_document_user_id(userId);
    document.set_document_folder_id(15110);
    document.set_document_name(name);
    document.set_document_description("Milestones");
    document.set_document_body(body);
    // Zero still attaches a descriptor; with -1, say, the field stays unset.
    if (permissions >= 0) {
        *document.mutable_document_security_descriptor() = Descriptor(permissions);
    }
    return document;
}

void Type(DocumentEditorView& editor, const QString& text)
{
    // A cursor of its own on the document: the text goes to the end wherever the editor's cursor
    // stands, and no key events are sent.
    QTextCursor cursor(editor.textDocument());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

DocumentEditor& TextEditorOf(const DocumentEditorView& window)
{
    // The window must already hold a DocumentEditor, at any depth, since the result is
    // dereferenced.
    return *window.findChild<DocumentEditor*>();
}

}  // namespace editortest
