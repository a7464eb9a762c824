/*
 * Keeps the web pages attached to one document in step between the server, the URL dock and
 * m_heldPages, a map from URL text to description that records what the server is last known to
 * hold. load() fills the map and the dock; add(), edit() and remove() go to the server first and
 * alter the map only after it has answered. When a change fails, showHeldPages() rebuilds the dock
 * from the map, and only then is the user told. Pages are matched by the text that Url::toString()
 * gives, while changes address them by document id and a hash of the URL.
 */
#include "product/client/view/documents/editor/documenteditorwebpages.h"

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/database/lib/dbid.h"
#include "library/gui/dialogs/urlwidgets.h"
#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/url.h"
#include "library/security/hash.h"
#include "product/client/view/documents/editor/documenteditortexts.h"
#include "product/client/view/shared/deletedelsewhere.h"

#include "deletedocumentwebpagerequest3.pb.h"
#include "document3.pb.h"
#include "insertdocumentwebpagerequest3.pb.h"
#include "selectdocumentwebpagereply3.pb.h"
#include "selectdocumentwebpagerequest3.pb.h"
#include "updatedocumentwebpagerequest3.pb.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <string>
#include <utility>

// Nothing is read from the server here; the pages come with load(). The ended callback is kept so
// that remove() can ask, after its question box, whether the window is still in use.
DocumentEditorWebPages::DocumentEditorWebPages(AbstractViewWindow& window,
                                               const zarv::data::Document& document,
                                               UrlDockWidget& dock,
                                               std::function<bool()> ended)
    : m_window(window)
    , m_document(document)
    , m_dock(dock)
    , m_ended(std::move(ended))
{}

int DocumentEditorWebPages::documentId() const
{
    return m_document.document_id();
}

void DocumentEditorWebPages::load()
{
    zarv::data::SelectDocumentWebpageRequest request;
    request.set_document_webpage_document_id(documentId());
    const auto pages = ServerCall(common::SelectDocumentWebpage).call<zarv::data::SelectDocumentWebpageReply>(request);
    if (!pages) {
        notRead(pages.verdict());
        return;
    }
    m_window.outcomeAccepted();
    list(*pages);
}

// Handles a failed read in load(). What happens to the dock depends on m_listed, which list() sets
// on the first successful read.
void DocumentEditorWebPages::notRead(const ReplyVerdict& verdict)
{
    // Pages never read are no empty list: the dock closes. Pages read before
    // stay listed as last known.
    if (!m_listed) {
        QAction* const shown = m_dock.toggleViewAction();
        // Unchecking an action from code does not trigger it as a click would, so the dock is also
        // hidden explicitly below.
        if (shown->isChecked()) {
            shown->setChecked(false);
        }
        m_dock.hide();
    }
    m_window.tellOutcome(verdict);
}

void DocumentEditorWebPages::list(const zarv::data::SelectDocumentWebpageReply& pages)
{
    // Set even when the reply has no pages: a document with zero pages counts as read, so a later
    // failed read leaves the dock open with its empty list.
    m_listed = true;
    m_heldPages.clear();
    for (const zarv::data::DocumentWebpage& page : pages.document_webpage()) {
        Url url(QString::fromStdString(page.document_webpage_url()));
        // A page whose URL is not secure is neither held nor shown, by the same test that open()
        // and add() apply.
        if (!url.isSecure()) {
            continue;
        }
        url.setDocumentId(DbId(page.document_webpage_document_id()));
        url.setDescription(QString::fromStdString(page.document_webpage_description()));
        m_heldPages.insert(url.toString(), url.getDescription());
        m_dock.addUrl(url);
    }
}

// Rebuilds the dock's rows from m_heldPages without asking the server, which drops whatever the
// dock shows beyond the last known state. Clearing the list deletes its items, so no
// QListWidgetItem pointer taken before this call may be used after it.
void DocumentEditorWebPages::showHeldPages()
{
    m_dock.urlListWidget()->clear();
    m_dock.descriptionLabel()->setText(QStringLiteral(" "));
    for (auto page = m_heldPages.cbegin(); page != m_heldPages.cend(); ++page) {
        Url url(page.key());
        // The map keeps only the URL text and the description, so the document id is set again on
        // each rebuilt Url.
        url.setDocumentId(DbId(documentId()));
        url.setDescription(page.value());
        m_dock.addUrl(url);
    }
}

void DocumentEditorWebPages::open(const Url& url) const
{
    if (url.isSecure()) {
        QDesktopServices::openUrl(url);
    }
}

// On acceptance only the map changes; no row is added to the dock here. On failure the URL is not
// in the map unless it was held before, so the rebuild in takeBack() leaves it out of the list.
void DocumentEditorWebPages::add(const Url& url)
{
    if (!url.isSecure()) {
        return;
    }
    const std::string text(url);
    zarv::data::InsertDocumentWebpageRequest request;
    zarv::data::DocumentWebpage& page = *request.mutable_document_webpage();
    page.set_document_webpage_document_id(documentId());
    page.set_document_webpage_url(text);
    // edit() and remove() send this hash in place of the URL, so all three must hash the same
    // string form of it or they would not address the same page.
    page.set_document_webpage_url_hash(HashUrl(text));
    page.set_document_webpage_description(url.getDescription().toStdString());
    page.set_document_webpage_properties(0);
    const ReplyVerdict verdict = m_window.sendOwnChange(common::InsertDocumentWebpage, common::Untagged, request,
                                                        AbstractMainWindow::NotDone::TellLater);
    if (verdict.accepted()) {
        m_heldPages.insert(url.toString(), url.getDescription());
    } else {
        // The texts are only marked for translation here; takeBack() translates them and uses one
        // for a refusal and the other for a change left unconfirmed.
        takeBack(verdict,
                 {QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageNotAdded"),
                  QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageMayNotBeAdded")},
                 url);
    }
}

void DocumentEditorWebPages::edit(const Url& url)
{
    if (url.isEmpty()) {
        return;
    }
    // Nothing is sent unless the read finds the page: not changed for certain.
    const QString notChanged = documenteditor::Tr("WebpageNotChanged").arg(url.toDisplayString());
    // The description goes onto the page as the server holds it now, not as
    // listed: a page removed elsewhere is not written, one that holds this
    // description already is not written again.
    const ActionDeadline editing;
    zarv::data::SelectDocumentWebpageRequest read;
    read.set_document_webpage_document_id(documentId());
    const auto pages = ServerCall(common::SelectDocumentWebpage).call<zarv::data::SelectDocumentWebpageReply>(read);
    if (!pages) {
        showHeldPages();
        m_window.tellNotDone(AbstractMainWindow::NotDone::InBox, notChanged, pages.failureText());
        return;
    }
    const zarv::data::DocumentWebpage* const held =
        ListedRecordIn(pages->document_webpage(), [&url](const zarv::data::DocumentWebpage& page) {
            // The stored text goes through Url before the comparison, so both sides have the form
            // that toString() gives.
            return Url(QString::fromStdString(page.document_webpage_url())).toString() == url.toString();
        });
    if (!held) {
        // The page must leave the map before the rebuild, or showHeldPages() would list it again.
        m_heldPages.remove(url.toString());
        showHeldPages();
        m_window.tellNotDone(AbstractMainWindow::NotDone::InBox, notChanged,
                             documenteditor::Tr("WebpageDeletedElsewhere"));
        return;
    }
    if (QString::fromStdString(held->document_webpage_description()) == url.getDescription()) {
        // The server already holds this description, perhaps from another session. The map still
        // takes it: if it held "A" while the server and the user both have "B", a later rebuild
        // would otherwise bring "A" back.
        m_heldPages.insert(url.toString(), url.getDescription());
        return;
    }
    zarv::data::UpdateDocumentWebpageRequest request;
    zarv::data::DocumentWebpage& page = *request.mutable_document_webpage();
    page.set_document_webpage_document_id(documentId());
    page.set_document_webpage_url_hash(HashUrl(std::string(url)));
    page.set_document_webpage_description(url.getDescription().toStdString());
    const ReplyVerdict verdict = m_window.sendOwnChange(common::UpdateDocumentWebpage, common::Untagged, request,
                                                        AbstractMainWindow::NotDone::TellLater);
    if (verdict.accepted()) {
        m_heldPages.insert(url.toString(), url.getDescription());
    } else {
        takeBack(verdict,
                 {QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageNotChanged"),
                  QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageMayNotBeChanged")},
                 url);
    }
}

// Asks first, with Cancel as the default button, then deletes on the server and removes the row
// only once that is accepted.
void DocumentEditorWebPages::remove(QListWidgetItem* item)
{
    if (!item) {
        return;
    }
    // A copy of the row's text, so it stays valid when the branches below delete the item or
    // rebuild the list.
    const Url url(item->text());
    if (url.isEmpty()) {
        return;
    }
    MessageBox box(MessageBox::NoIcon, QString(), documenteditor::Tr("DeleteWebpageConfirmationWindowTitle"),
                   MessageBox::Ok | MessageBox::Cancel, &m_window);
    box.setInformativeText(documenteditor::Tr("DeleteWebpageConfirmation").arg(url.toDisplayString()));
    box.setDefaultButton(MessageBox::Cancel);
    // The box runs its own event loop, so the window may have ended while it was open; then
    // nothing is sent, even after Ok.
    if (box.exec() != MessageBox::Ok || m_ended()) {
        return;
    }
    zarv::data::DeleteDocumentWebpageRequest request;
    request.set_document_webpage_document_id(documentId());
    request.set_document_webpage_user_id(LoggedOnUser().user_id());
    request.set_document_webpage_url_hash(HashUrl(std::string(url)));
    // The delete and the read that a refusal of it makes end by one deadline.
    const ActionDeadline deleting;
    const ReplyVerdict verdict = m_window.sendOwnChange(common::DeleteDocumentWebpage, common::Untagged, request,
                                                        AbstractMainWindow::NotDone::TellLater);
    if (verdict.accepted()) {
        m_heldPages.remove(url.toString());
        // Deleting a QListWidgetItem also takes its row out of the list, so no rebuild is needed.
        delete item;
    } else if (MayMeanDeletedElsewhere(verdict) && foundGone(url)) {
        m_heldPages.remove(url.toString());
        showHeldPages();
        m_window.tellNotDone(AbstractMainWindow::NotDone::InBox, QString(),
                             documenteditor::Tr("WebpageDeletedElsewhere"));
    } else {
        takeBack(verdict,
                 {QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageNotRemoved"),
                  QT_TRANSLATE_NOOP("DocumentEditorView", "WebpageMayNotBeRemoved")},
                 url);
    }
}

// Reads the pages again to tell whether a refused delete failed because the page no longer exists.
// A failed read gives false, as it proves nothing, and remove() then reports an ordinary failure;
// a reply with no pages gives true.
bool DocumentEditorWebPages::foundGone(const Url& url) const
{
    zarv::data::SelectDocumentWebpageRequest read;
    read.set_document_webpage_document_id(documentId());
    const auto pages = ServerCall(common::SelectDocumentWebpage).call<zarv::data::SelectDocumentWebpageReply>(read);
    return pages
           && std::none_of(pages->document_webpage().begin(), pages->document_webpage().end(),
                           [&url](const zarv::data::DocumentWebpage& page) {
                               return Url(QString::fromStdString(page.document_webpage_url())).toString()
                                      == url.toString();
                           });
}

void DocumentEditorWebPages::takeBack(const ReplyVerdict& verdict, const NotDoneTexts& texts, const Url& url)
{
    // The list goes back to what the server holds, as far as this window
    // knows, before the box tells why. A change whose reply never came may
    // have been made all the same: it is told as unconfirmed.
    showHeldPages();
    // Both texts are prepared with the URL filled in, and textFor() picks between them by the
    // verdict.
    const ChangeNotDone notDone{documenteditor::Tr(texts.refused).arg(url.toDisplayString()),
                                documenteditor::Tr(texts.unconfirmed).arg(url.toDisplayString())};
    m_window.tellNotDone(AbstractMainWindow::NotDone::InBox, notDone.textFor(verdict), ReplyFailureText(verdict));
}
