#pragma once

#include "securitydescriptor3.pb.h"

#include <functional>
#include <string>

class AbstractViewWindow;
template <typename Record>
class OneRecord;
class DocumentEditor;
class PageSteps;
class QDockWidget;
class QListWidget;
class QListWidgetItem;
class ReplyVerdict;
class TextDocument;
namespace zarv::data {
class Document;
class SelectDocumentReply;
}  // namespace zarv::data

// The revision-history dock of a document editor. Showing it lists the
// document's stored revisions, read from the server, and puts the editor
// under a descriptor that allows viewing and copying only; a clicked
// revision shows in the editor in place of the body. Hiding it brings the
// body back under the record's descriptor. The body keeps its text and its
// modified flag meanwhile.
class DocumentEditorRevisionDock
{
public:
    // Puts the whole window under a descriptor.
    using ApplySecurity = std::function<void(const zarv::data::SecurityDescriptor& descriptor)>;

    // The dock and the text of the revision shown belong to the window;
    // `document` is the window's record.
    DocumentEditorRevisionDock(AbstractViewWindow& window,
                               const zarv::data::Document& document,
                               DocumentEditor& editor,
                               TextDocument& body,
                               ApplySecurity applySecurity);

    QDockWidget* dockWidget() const { return m_dockWidget; }
    QListWidget* listWidget() const { return m_listWidget; }

    void toggle(bool checked);
    // A revision shows in place of the body.
    bool revisionShown() const { return m_revisionShown; }
    void revisionClicked(QListWidgetItem* item);
    // The answers of the dock's synchronous reads. A revision that the
    // lookup did not find as one record is told on the window's failure line,
    // and the page goes on showing the revision shown before, if any, under
    // its row. `row` is the revision's row (the current one when null).
    void listRevisions(const zarv::data::SelectDocumentReply& revisions);
    // The history could not be had (refused, not answered, unreadable): it
    // is no empty history. The dock closes, the body comes back, and the
    // window's failure line says why, once.
    void historyNotRead(const ReplyVerdict& verdict);
    void showRevision(const OneRecord<zarv::data::Document>& revision, QListWidgetItem* row = nullptr);

private:
    // The body shows again in place of the revision, under the record's
    // descriptor; the list and the revision shown empty.
    void showBody();

    AbstractViewWindow& m_window;
    const zarv::data::Document& m_document;
    DocumentEditor& m_editor;
    TextDocument& m_body;
    const ApplySecurity m_applySecurity;
    QDockWidget* const m_dockWidget;
    QListWidget* const m_listWidget;
    TextDocument* const m_revisionText;
    // A revision comes in steps, as the body does.
    PageSteps* const m_revisionSteps;
    // View and copy only, no session duration.
    zarv::data::SecurityDescriptor m_revisionTextSecurityDescriptor;
    bool m_revisionShown = false;
    // The row of the revision the page shows; null while none does.
    QListWidgetItem* m_shownItem = nullptr;
};
