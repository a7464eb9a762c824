/*
 * Shows earlier revisions of a document in the editor in place of its body. toggle() swaps a
 * separate revision page and a narrow descriptor into the editor, then asks the server for the
 * history and fills the list. A clicked row fetches its revision and puts it on that page, and
 * showBody() undoes the swap. `m_revisionShown` says whether the swap is in force, and
 * `m_shownItem` which row the page belongs to.
 */
#include "product/client/view/documents/editor/documenteditorrevisiondock.h"

#include "library/core/proxy/documentkeywriter.h"
#include "library/core/proxy/keyreader.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/plainshowing.h"
#include "product/client/view/documents/documentbody.h"
#include "product/client/view/documents/editor/documenteditortexts.h"

#include "documentkey3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"

#include <QAction>
#include <QDockWidget>
#include <QIcon>
#include <QListWidget>

#include <utility>

namespace {

const char* const RevisionIconFileName = ":icons/32x32/revision.png";

// The writer works on a key, so a throwaway key is filled and only its descriptor is kept. A
// revision can be viewed and copied from, but not changed, pasted into, exported or printed.
zarv::data::SecurityDescriptor RevisionTextSecurityDescriptor()
{
    zarv::data::DocumentKey key;
    DocumentKeyWriter writer(key, DocumentKeyProxy::NoInitialization);
    writer.setPermission(DocumentKeyProxy::View, true);
    writer.setPermission(DocumentKeyProxy::Update, false);
    writer.setPermission(DocumentKeyProxy::CopyFromClipboard, false);
    writer.setPermission(DocumentKeyProxy::CopyToClipboard, true);
    writer.setPermission(DocumentKeyProxy::ExportToTextFile, false);
    writer.setPermission(DocumentKeyProxy::ExportToPdfFile, false);
    writer.setPermission(DocumentKeyProxy::Print, false);
    return key.document_key_security_descriptor();
}

}  // namespace

DocumentEditorRevisionDock::DocumentEditorRevisionDock(AbstractViewWindow& window,
                                                       const zarv::data::Document& document,
                                                       DocumentEditor& editor,
                                                       TextDocument& body,
                                                       ApplySecurity applySecurity)
    : m_window(window)
    , m_document(document)
    , m_editor(editor)
    , m_body(body)
    , m_applySecurity(std::move(applySecurity))
    , m_dockWidget(new QDockWidget(&window))
    , m_listWidget(new QListWidget(m_dockWidget))
    , m_revisionText(new TextDocument(&window))
    , m_revisionSteps(new PageSteps(*m_revisionText))
    , m_revisionTextSecurityDescriptor(RevisionTextSecurityDescriptor())
{
    m_revisionSteps->setViewer(&m_editor);
    const QString name = QString::fromStdString(m_document.document_name());
    // QMainWindow identifies docks by object name when it saves or restores its state, so the name
    // has to stay stable and unique in the window.
    m_dockWidget->setObjectName(QStringLiteral("RevisionHistory"));
    m_dockWidget->setWindowTitle(
        QStringLiteral("%1 %2 %3").arg(documenteditor::Tr("RevisionHistory"), documenteditor::Tr("for"), name));
    m_dockWidget->setWidget(m_listWidget);
    // Closable alone: the user can neither drag the dock to another area nor float it.
    m_dockWidget->setFeatures(QDockWidget::DockWidgetClosable);
}

void DocumentEditorRevisionDock::toggle(bool checked)
{
    if (checked) {
        // Set before the server is asked, because a failed call has to get past the guard in
        // showBody() to bring the body back.
        m_revisionShown = true;
        // The narrow rights come before the page, and showBody() lifts them only after the body is
        // back, so the revision page never stands in the editor under the body's rights.
        m_applySecurity(m_revisionTextSecurityDescriptor);
        // The body keeps its text and its modified flag meanwhile; saving and
        // the close question go on looking at it.
        m_editor.setDocument(m_revisionText);
        m_editor.setNotice(PlainShowing::NoticeOf(m_revisionText));
        m_dockWidget->activateWindow();
        m_dockWidget->raise();

        zarv::data::SelectDocumentRequest request;
        request.set_document_id(m_document.document_id());
        // The widest period there is, so that no revision is left out for its age.
        request.mutable_sys_period()->set_from(DbTimestamp::m_MinTimestamp);
        request.mutable_sys_period()->set_to(DbTimestamp::m_MaxTimestamp);
        const auto revisions =
            ServerCall(common::SelectDocument, common::RevisionHistory).call<zarv::data::SelectDocumentReply>(request);
        if (!revisions) {
            historyNotRead(revisions.verdict());
            return;
        }
        m_window.outcomeAccepted();
        listRevisions(*revisions);
        return;
    }
    showBody();
}

void DocumentEditorRevisionDock::showBody()
{
    // With the body already in the editor there is nothing to undo, so a repeated call does not
    // set the document and its rights again.
    if (!m_revisionShown) {
        return;
    }
    m_revisionShown = false;
    m_editor.setDocument(&m_body);
    m_editor.setNotice(PlainShowing::NoticeOf(&m_body));
    m_applySecurity(m_document.document_security_descriptor());
    // clear() deletes the items, so `m_shownItem` would dangle if it were not reset with them.
    m_listWidget->clear();
    m_shownItem = nullptr;
    m_revisionText->clear();
}

void DocumentEditorRevisionDock::listRevisions(const zarv::data::SelectDocumentReply& revisions)
{
    const QIcon icon(QString::fromLatin1(RevisionIconFileName));
    for (const zarv::data::Document& revision : revisions.document()) {
        const std::string& from = revision.sys_period().from();
        const std::string local = proxy::LocalText(DbTimestamp(from), &DbTimestamp::toLocalDbString);
        // A revision whose start gives no local time gets no row, as its label would lack the one
        // part that tells it from the others.
        if (local.empty()) {
            continue;
        }
        auto* item = new QListWidgetItem(icon, QStringLiteral("%1 %2 %3")
                                                   .arg(QString::fromStdString(revision.document_name()),
                                                        documenteditor::Tr("revised"), QString::fromStdString(local)));
        // The row keeps the start as the server wrote it, not the local text of the label, because
        // revisionClicked() sends it back as the key of the revision.
        item->setData(recorditems::RevisionStartRole, QString::fromStdString(from));
        m_listWidget->addItem(item);
    }
    if (m_listWidget->count() > 0) {
        m_listWidget->scrollToTop();
    }
}

void DocumentEditorRevisionDock::historyNotRead(const ReplyVerdict& verdict)
{
    // Closed through its action, which hides the dock and brings the body
    // back; shown without it, the body comes back here.
    QAction* const shown = m_dockWidget->toggleViewAction();
    if (shown->isChecked()) {
        shown->setChecked(false);
    } else {
        showBody();
    }
    m_dockWidget->hide();
    m_window.tellOutcome(verdict);
}

void DocumentEditorRevisionDock::revisionClicked(QListWidgetItem* item)
{
    if (!item) {
        return;
    }
    const std::string start = item->data(recorditems::RevisionStartRole).toString().toStdString();
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(m_document.document_id());
    // Both ends are the start of the revision, which narrows the period to one instant. For a row
    // that began at 10:00 the request asks for 10:00 to 10:00 and does not reach into the next
    // revision.
    request.mutable_sys_period()->set_from(start);
    request.mutable_sys_period()->set_to(start);
    showRevision(
        OneRecord<zarv::data::Document>::Read(
            ServerCall(common::SelectDocument, common::ShowRevision).call<zarv::data::SelectDocumentReply>(request),
            &zarv::data::SelectDocumentReply::document),
        item);
}

void DocumentEditorRevisionDock::showRevision(const OneRecord<zarv::data::Document>& revision, QListWidgetItem* row)
{
    if (!revision) {
        // The page goes on showing what it showed, under its own row: an
        // empty page would read as an empty revision.
        m_window.showFailureLine(QString(), revision.failureText(documenteditor::Tr("DocumentDeletedElsewhere")));
        // The click has already moved the current row, so it is set back to the one the page
        // belongs to.
        m_listWidget->setCurrentItem(m_shownItem);
        // Null means that no revision has been shown since the list was filled; the selection is
        // then cleared too, so that no row passes for the one on the page.
        if (!m_shownItem) {
            m_listWidget->clearSelection();
        }
        return;
    }
    m_window.outcomeAccepted();
    // Recorded only after a successful read, which is what lets the failure branch return to the
    // right row. Without a row from the caller the current one is taken.
    m_shownItem = row ? row : m_listWidget->currentItem();
    m_revisionText->clear();
    // The lambda owns the decoded body, so its steps do not depend on `revision`, which is only
    // lent to this call.
    m_revisionSteps->show([body = DecodeDocumentBody(revision->document_body())] {
        return richtextintake::BoundedBody(body).stepParts();
    });
}
