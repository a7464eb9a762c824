#pragma once

#include "library/common/codes.h"
#include "library/core/proxy/documentkeyproxy.h"
#include "library/gui/dialogs/urlwidgets.h"
#include "library/gui/framework/busdeclarations.h"
#include "library/gui/framework/url.h"
#include "library/gui/framework/usegate.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/texteditorview.h"
#include "library/gui/richtext/textoutputs.h"
#include "product/client/view/documents/editor/documenteditoraudit.h"
#include "product/client/view/documents/editor/documenteditorlayout.h"
#include "product/client/view/documents/editor/documenteditorrevisiondock.h"
#include "product/client/view/documents/editor/documenteditorsaver.h"
#include "product/client/view/documents/editor/documenteditorwebpages.h"
#include "product/client/view/shared/closequestion.h"
#include "product/client/view/shared/keywatch.h"

#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "document3.pb.h"
#include "documentkey3.pb.h"
#include "securitydescriptor3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>

class QDockWidget;
class QListWidget;
class QListWidgetItem;
class SessionDuration;
class TextDocument;
struct BusReply;

// The window in which the user reads and edits the body of one document,
// under the security descriptor that the record carries: the document's own
// or, for a document opened through a key, the key's. It saves the body,
// asks before unsaved edits are closed away, and sends one audit request for
// every export, print, copy, cut and paste. The countdown of the key's
// session closes it through the same question, and so does the key itself
// once it no longer admits the window: a window opened through a key holds
// only while the key, as the server holds it now, admits it (read at each
// clock tick and before each save, copy, cut, paste, export and print, each use
// judged on its own right as read). Its revision dock shows the document's
// earlier revisions read-only in place of the body, and its URL dock the web
// pages attached to the document.
//
// Its parts, each given the window and what it drives: the layout of bars
// and docks by the window options, the audit requests, the saver of the
// body, the revision dock and the web pages of the URL dock. The window
// applies the rights and wires the parts.
class DocumentEditorView : public TextEditorView<DocumentEditor>, private UseJudge
{
    Q_OBJECT

public:
    // `openedThrough` is the key that admitted the opening, as the server
    // returned it; none when the document was opened without one.
    DocumentEditorView(const zarv::data::Document& document,
                       QWidget* parent,
                       const zarv::data::DocumentKey* openedThrough = nullptr);
    ~DocumentEditorView() override;

    // The record as the window was opened with it, less what a successful
    // change of its name, description or folder has brought since.
    const zarv::data::Document& getDocument() const { return m_document; }

    // Applies a descriptor to the whole window: the text, the tool bars, the
    // docks, the actions and the countdown; without the right to edit while
    // the body still comes in steps.
    void setSecurity(const zarv::data::SecurityDescriptor& descriptor);
    // Re-reads the window options and re-arranges the tool bars and docks.
    void updateOptions();
    virtual void setDockWidgetsEnabled(bool enabled);

    // The body as the user edits it, whatever the editor shows.
    TextDocument* textDocument() const { return m_textDocument; }
    UrlDockWidget* urlDockWidget() const { return m_urlDockWidget; }
    QDockWidget* revisionHistoryDockWidget() const { return m_revisionHistory.dockWidget(); }
    QListWidget* revisionHistoryListWidget() const { return m_revisionHistory.listWidget(); }

    // The answers of the docks' synchronous reads, serialised.
    void selectDocumentRevisionsHandler(const std::string& reply);
    void displayDocumentRevisionHandler(const std::string& reply);
    void selectDocumentUrlsHandler(const std::string& reply);

signals:
    void cutToClipboard();
    void copyToClipboard();
    void pasteFromClipboard();

public slots:
    void receiveEvent(QUENLARK_BUS_EVENT_PARAMETERS) override;

    void exportDocumentToTextFile();
    void exportDocumentToPdfFile();
    void printDocument();
    void printPreviewDocument();
    void cutDocumentToClipboard();
    void copyDocumentToClipboard();
    void pasteDocumentFromClipboard();
    void exportBytesToTextFile(unsigned int bytesOut);
    void exportBytesToPdfFile(unsigned int bytesOut);
    void printBytes(unsigned int bytesOut);
    void cutBytesToClipboard(unsigned int bytesOut);
    void copyBytesToClipboard(unsigned int bytesOut);
    void pasteBytesFromClipboard(unsigned int bytesIn);
    void modificationChanged(bool changed);
    // Sends the body when it is modified; true when it is saved by the time
    // the call returns (or was not modified).
    bool saveDocument(common::Opcode minorOpcode = common::Untagged);
    void toggleUrlAttachments(bool checked);
    void toggleRevisionHistory(bool checked);
    void revisionClicked(QListWidgetItem* listWidgetItem);
    void loadUrl(const Url& url);
    void newUrl(const Url& url);
    void editUrl(const Url& url);
    void removeUrl(QListWidgetItem* item);
    void options();

protected:
    void closeEvent(QCloseEvent* event) override;
    void initializeEditMenu() override;
    void initializeFormattingToolBar() override;
    void initializeIconToolBar() override;

private:
    void initializeWindow();
    void initializeFileMenu();
    void initializeViewMenu();
    void initializeToolsMenu();
    void initializeStandardToolBar();
    void initializeDocumentEditor();
    void initializeUrlAttachmentsDockWidget();
    void initializeRevisionHistoryDockWidget();

    // The rights of a descriptor, without touching the countdown.
    void applyRights(const zarv::data::SecurityDescriptor& descriptor);
    // The rights that the body allows now: without Update until its last
    // step is in, and for good once it shows as its plain text.
    zarv::data::SecurityDescriptor rightsNow(const zarv::data::SecurityDescriptor& given) const;
    // Whether the text shows, and how it may be selected and edited.
    void applyTextRights(const zarv::data::SecurityDescriptor& descriptor);
    void enableToolBars(const zarv::data::SecurityDescriptor& descriptor);
    void enableDockWidgets(const zarv::data::SecurityDescriptor& descriptor);
    void enableActions(const zarv::data::SecurityDescriptor& descriptor);
    bool isOwner() const;
    void setCaption(bool modified);

    // An accepted save of this window clears its modified flag; another
    // window's change is followed; this window's own refused save is told by
    // saveDocument.
    void documentUpdated(const BusReply& bus,
                         const zarv::data::UpdateDocumentRequest& request,
                         const zarv::data::UpdateDocumentReply& reply,
                         const ReplyVerdict& verdict);
    // The document is gone: the dialogs over the window close unanswered,
    // and the manager's close that follows cannot be cancelled.
    void documentDeleted(const BusReply& bus,
                         const zarv::data::DeleteDocumentRequest& request,
                         const zarv::data::DeleteDocumentReply& reply);
    // From now on the window closes whatever the user says.
    void end();
    // The body's last step is in: it may be edited as the rights allow.
    void bodyWhole();
    // Steps began to fill the body (a paste) or ended: the editing controls
    // are off until they end, then follow the rights again.
    void bodyFillingChanged();

    // What the key's checks do to the window.
    void keyAdmits(const zarv::data::DocumentKey& now);
    void keyUnknown();
    void keyRefused();
    // Grants no use that leaves the window (save, copy, cut, paste, export,
    // print) until the rights are applied again.
    void withholdUses();
    // Whether the window's key, read now, admits the window and grants the
    // use's own right; a right taken back is told on the status bar, and the
    // window ends when the key no longer admits it.
    bool keyAdmitsUse(std::optional<DocumentKeyProxy::Permission> right);
    // After a tick or a use that found the key refusing the window.
    void endIfKeyRefused();
    // The judge of the editor's gate: the key read now admits the window,
    // and the rights it gives now (or the document's own) grant the use.
    UseVerdict judge(Use use) override;

    zarv::data::Document m_document;
    // The descriptor that the window is under now: the record's, or the
    // revisions' while the revision dock shows.
    zarv::data::SecurityDescriptor m_applied;
    TextDocument* const m_textDocument;
    UrlDockWidget* const m_urlDockWidget;
    DocumentEditorRevisionDock m_revisionHistory;
    std::unique_ptr<SessionDuration> m_sessionDuration;
    // The key that the window was opened through, if any.
    KeyWatch<zarv::data::DocumentKey> m_keyWatch;
    QAction* m_optionsAction = nullptr;
    DocumentEditorLayout m_layout;
    const DocumentEditorAudit m_audit;
    const DocumentEditorSaver m_saver;
    DocumentEditorWebPages m_webpages;

    TextOutputs m_outputs;
    // Every use of the editor's text passes it.
    UseGate* const m_useGate;
    // Save, Discard or Cancel on closing; Save or Discard once the key's
    // session is over.
    CloseQuestion m_closeQuestion;

    bool m_ended = false;
    // The key's last read got no reply: no use that leaves the window is
    // granted until one succeeds.
    bool m_usesWithheld = false;
    // The key's refusal was told, as the window began to end.
    bool m_keyRefusalTold = false;
    // The body's last step is in; until then the window is read-only.
    bool m_bodyWhole = true;
    // A save found the document deleted by another session: nothing can be
    // saved any more, and closing asks nothing.
    bool m_documentGone = false;
    // The body shows as its plain text: its formatting costs too much to show.
    bool m_bodyPlain = false;
};
