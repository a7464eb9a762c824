#include "product/client/view/documents/editor/documenteditorview.h"

#include "library/core/lib/registry.h"
#include "library/gui/dialogs/documenteditoroptionsdialog.h"
#include "library/gui/framework/dialogsover.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/replytable.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/settings.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/provensteps.h"
#include "library/network/messagedispatcher.h"
#include "product/client/view/documents/documentbody.h"
#include "product/client/view/documents/editor/documenteditorrights.h"
#include "product/client/view/shared/sessionduration.h"

#include "deletedocumentrequest3.pb.h"
#include "deletedocumentwebpagereply3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentwebpagereply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatedocumentwebpagereply3.pb.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <initializer_list>
#include <optional>

namespace {

const char* const WindowIconFileName = ":icons/32x32/document_text.png";

}  // namespace

DocumentEditorView::DocumentEditorView(const zarv::data::Document& document,
                                       QWidget* parent,
                                       const zarv::data::DocumentKey* openedThrough)
    : TextEditorView<DocumentEditor>(parent)
    , m_document(document)
    , m_textDocument(new TextDocument(this))
    , m_urlDockWidget(new UrlDockWidget(this))
    , m_revisionHistory(*this,
                        m_document,
                        *m_textEditor,
                        *m_textDocument,
                        [this](const zarv::data::SecurityDescriptor& descriptor) { setSecurity(descriptor); })
    , m_sessionDuration(std::make_unique<SessionDuration>(this))
    , m_keyWatch(*this,
                 *m_sessionDuration,
                 openedThrough,
                 {[this](const zarv::data::DocumentKey& now) { keyAdmits(now); }, [this]() { keyUnknown(); },
                  [this]() { keyRefused(); }})
    , m_layout(*this,
               {m_standardToolBar, m_formattingToolBar, m_iconToolBar, m_urlDockWidget, m_revisionHistory.dockWidget()})
    , m_audit(*this, document)
    , m_saver(*this,
              m_document,
              *m_textDocument,
              [this]() { return m_keyWatch.refusalOfUse(DocumentKeyProxy::Update); })
    , m_webpages(*this, m_document, *m_urlDockWidget, [this]() { return m_ended; })
    , m_outputs(m_exportToPdfFileAction, [this]() { return QString::fromStdString(m_document.document_name()); })
    , m_useGate(new UseGate(*this))
    , m_closeQuestion(*this)
{
    m_optionsAction = createAction(m_toolsMenu, "Linguist", {"Options", nullptr, nullptr, nullptr});
    connect(m_optionsAction, &QAction::triggered, this, &DocumentEditorView::options);

    m_replyTable.add(common::UpdateDocument, ReplyTable::AnyMinor, this, &DocumentEditorView::documentUpdated);
    m_replyTable.add(common::DeleteDocument, ReplyTable::AnyMinor, this, &DocumentEditorView::documentDeleted);
    // The changes of web pages are judged here for the web pages' part, which
    // tells their failures. The insert of a page has no reply message of its
    // own: a server that answers it all the same does so in the layout of the
    // other writes (diagnostic record, return code).
    m_replyTable.add<zarv::data::UpdateDocumentWebpageReply>(common::InsertDocumentWebpage, ReplyTable::AnyMinor,
                                                             ReplyTable::Takes::OwnSuccesses, nullptr,
                                                             ReplyTable::Payload::ErrorCodesOnly);
    m_replyTable.add<zarv::data::UpdateDocumentWebpageReply>(common::UpdateDocumentWebpage, ReplyTable::AnyMinor,
                                                             ReplyTable::Takes::OwnSuccesses, nullptr);
    m_replyTable.add<zarv::data::DeleteDocumentWebpageReply>(common::DeleteDocumentWebpage, ReplyTable::AnyMinor,
                                                             ReplyTable::Takes::OwnSuccesses, nullptr);

    initializeWindow();
    initializeFileMenu();
    initializeEditMenu();
    initializeViewMenu();
    initializeTableMenu();
    initializeInsertMenu();
    initializeFormatMenu();
    initializeToolsMenu();
    initializeStandardToolBar();
    initializeFormattingToolBar();
    initializeIconToolBar();
    initializeDocumentEditor();
    initializeUrlAttachmentsDockWidget();
    initializeRevisionHistoryDockWidget();
    updateOptions();
    setSecurity(m_document.document_security_descriptor());
}

DocumentEditorView::~DocumentEditorView()
{
    // Nothing the editor offered leaves unjudged once its judge is gone.
    delete m_useGate;
    // The base's destruction hides the docks: their show/hide actions must no
    // longer reach this part of the window.
    disconnect(m_urlDockWidget->toggleViewAction(), nullptr, this, nullptr);
    disconnect(m_revisionHistory.dockWidget()->toggleViewAction(), nullptr, this, nullptr);
}

// Construction

void DocumentEditorView::initializeWindow()
{
    setCaption(false);
    setWindowIcon(QIcon(QString::fromLatin1(WindowIconFileName)));
    setCentralWidget(m_textEditor);
    restoreGeometrySettings();
}

void DocumentEditorView::setCaption(bool modified)
{
    const QString name = QString::fromStdString(m_document.document_name());
    setSessionCaption(modified ? name + QStringLiteral("*") : name);
}

void DocumentEditorView::initializeFileMenu()
{
    AbstractTextEditorView::initializeFileMenu();
    // The Save action's check state is no operation code: a save from the
    // menu or the tool bar always asks for the plain reply.
    connect(m_saveAction, &QAction::triggered, this, [this]() { saveDocument(0); });
    connect(m_exportToTextFileAction, &QAction::triggered, this, &DocumentEditorView::exportDocumentToTextFile);
    connect(m_exportToPdfFileAction, &QAction::triggered, this, &DocumentEditorView::exportDocumentToPdfFile);
    connect(m_printAction, &QAction::triggered, this, &DocumentEditorView::printDocument);
    connect(m_printPreviewAction, &QAction::triggered, this, &DocumentEditorView::printPreviewDocument);
    m_outputs.setReader(m_textEditor);
    connect(m_textEditor, &AbstractTextReader::exportBytesToTextFile, this, &DocumentEditorView::exportBytesToTextFile);
    connect(m_textEditor, &AbstractTextReader::exportBytesToPdfFile, this, &DocumentEditorView::exportBytesToPdfFile);
    connect(m_textEditor, &AbstractTextReader::printBytes, this, &DocumentEditorView::printBytes);
}

void DocumentEditorView::initializeEditMenu()
{
    AbstractTextEditorView::initializeEditMenu();
    connect(m_cutAction, &QAction::triggered, this, &DocumentEditorView::cutDocumentToClipboard);
    connect(m_copyAction, &QAction::triggered, this, &DocumentEditorView::copyDocumentToClipboard);
    connect(m_pasteAction, &QAction::triggered, this, &DocumentEditorView::pasteDocumentFromClipboard);
    connect(this, &DocumentEditorView::cutToClipboard, m_textEditor, &AbstractTextEditor::cutToClipboard);
    connect(this, &DocumentEditorView::copyToClipboard, m_textEditor, &AbstractTextReader::copyToClipboard);
    connect(this, &DocumentEditorView::pasteFromClipboard, m_textEditor, &AbstractTextEditor::pasteFromClipboard);
    connect(m_textEditor, &AbstractTextEditor::cutBytesToClipboard, this, &DocumentEditorView::cutBytesToClipboard);
    connect(m_textEditor, &AbstractTextReader::copyBytesToClipboard, this, &DocumentEditorView::copyBytesToClipboard);
    connect(m_textEditor, &AbstractTextEditor::pasteBytesFromClipboard, this,
            &DocumentEditorView::pasteBytesFromClipboard);
}

void DocumentEditorView::initializeViewMenu()
{
    AbstractTextEditorView::initializeViewMenu();
    const struct
    {
        QAction* action;
        const char* statusTip;
    } entries[] = {
        {m_standardToolBar->toggleViewAction(), QT_TR_NOOP("ViewStandardToolBarStatusTip")},
        {m_formattingToolBar->toggleViewAction(), QT_TR_NOOP("ViewFormattingToolBarStatusTip")},
        {m_iconToolBar->toggleViewAction(), QT_TR_NOOP("ViewIconToolBarStatusTip")},
        {m_urlDockWidget->toggleViewAction(), QT_TR_NOOP("ViewUrlAttachmentsDockWidgetStatusTip")},
        {revisionHistoryDockWidget()->toggleViewAction(), QT_TR_NOOP("ViewRevisionHistoryDockWidgetStatusTip")},
    };
    for (const auto& entry : entries) {
        entry.action->setStatusTip(tr(entry.statusTip));
        m_viewMenu->addAction(entry.action);
    }
}

void DocumentEditorView::initializeToolsMenu()
{
    AbstractTextEditorView::initializeToolsMenu();
    m_toolsMenu->insertSeparator(m_optionsAction);
}

void DocumentEditorView::initializeStandardToolBar()
{
    AbstractTextEditorView::initializeStandardToolBar();
}

void DocumentEditorView::initializeFormattingToolBar()
{
    AbstractTextEditorView::initializeFormattingToolBar();
}

void DocumentEditorView::initializeIconToolBar()
{
    AbstractTextEditorView::initializeIconToolBar();
}

void DocumentEditorView::initializeDocumentEditor()
{
    m_useGate->setJudge(this);
    m_textEditor->setUseGate(m_useGate);
    m_textEditor->setDocument(m_textDocument);
    // A long body comes in steps while the window takes input, read-only
    // until it is whole (setSecurity): an edit meanwhile could not be told
    // from the steps' appending.
    auto* bodySteps = new PageSteps(*m_textDocument);
    bodySteps->setViewer(m_textEditor);
    // A body too costly to show with its formatting shows as its plain text,
    // which no save may write in its place: the body is not edited then.
    bodySteps->setPlainNotice(tr("BodyShownAsPlainText"));
    bodySteps->setUncheckedNotice(tr("BodyUncheckedShownAsPlainText"));
    // The body is taken in away from the user's thread: its cost grows with
    // its length.
    bodySteps->show(
        [body = DecodeDocumentBody(m_document.document_body())] { return richtextintake::EditingSteps(body); });
    m_bodyWhole = !bodySteps->pending();
    m_bodyPlain = bodySteps->showsPlain();
    connect(bodySteps, &PageSteps::whole, this, &DocumentEditorView::bodyWhole);
    connect(bodySteps, &PageSteps::shownPlain, this, [this] {
        m_bodyPlain = true;
        applyRights(m_applied);
    });
    m_textDocument->setModified(false);
    m_textEditor->setFocus();
    connect(m_textDocument, &QTextDocument::modificationChanged, this, &DocumentEditorView::modificationChanged);
    // A paste comes in steps too: nothing edits the body until it is whole.
    connect(&DocumentFilling::Of(*m_textDocument), &DocumentFilling::changed, this,
            &DocumentEditorView::bodyFillingChanged);
}

void DocumentEditorView::initializeUrlAttachmentsDockWidget()
{
    const QString name = QString::fromStdString(m_document.document_name());
    m_urlDockWidget->setObjectName(QStringLiteral("UrlAttachments"));
    m_urlDockWidget->setWindowTitle(QStringLiteral("%1 %2 %3").arg(tr("UrlAttachments"), tr("for"), name));
    m_urlDockWidget->setAllowedAreas(Qt::BottomDockWidgetArea);
    m_urlDockWidget->setFeatures(QDockWidget::DockWidgetClosable);
    addDockWidget(Qt::BottomDockWidgetArea, m_urlDockWidget);

    connect(m_urlDockWidget->toggleViewAction(), &QAction::toggled, this, &DocumentEditorView::toggleUrlAttachments);
    connect(m_urlDockWidget, qOverload<const Url&>(&UrlDockWidget::loadUrl), this, &DocumentEditorView::loadUrl);
    connect(m_urlDockWidget, &UrlDockWidget::newUrl, this, &DocumentEditorView::newUrl);
    connect(m_urlDockWidget, qOverload<const Url&>(&UrlDockWidget::editUrl), this, &DocumentEditorView::editUrl);
    connect(m_urlDockWidget, qOverload<QListWidgetItem*>(&UrlDockWidget::removeUrl), this,
            &DocumentEditorView::removeUrl);
}

void DocumentEditorView::initializeRevisionHistoryDockWidget()
{
    connect(revisionHistoryDockWidget()->toggleViewAction(), &QAction::toggled, this,
            &DocumentEditorView::toggleRevisionHistory);
    connect(revisionHistoryListWidget(), &QListWidget::itemClicked, this, &DocumentEditorView::revisionClicked);
}

// Options and rights

void DocumentEditorView::updateOptions()
{
    m_layout.apply();
}

bool DocumentEditorView::isOwner() const
{
    const zarv::data::User& user = LoggedOnUser();
    return user.user_id() == m_document.document_user_id();
}

void DocumentEditorView::bodyWhole()
{
    m_bodyWhole = true;
    if (m_textEditor->document() == m_textDocument) {
        applyRights(m_applied);
        // A key that could not be read meanwhile still grants no use.
        if (m_usesWithheld) {
            withholdUses();
        }
    }
}

void DocumentEditorView::bodyFillingChanged()
{
    // A revision shown keeps the rights it was shown with.
    if (m_textEditor->document() != m_textDocument) {
        return;
    }
    if (ProvenSteps::Filling(m_textDocument)) {
        disableEditingWhileReadOnly();
        return;
    }
    // The text and the controls follow the rights again; the bars and the
    // docks stay as they are.
    const zarv::data::SecurityDescriptor descriptor = rightsNow(m_applied);
    applyTextRights(descriptor);
    setActionsEnabled(false);
    enableActions(descriptor);
    // A key that could not be read meanwhile still grants no use.
    if (m_usesWithheld) {
        withholdUses();
    }
}

void DocumentEditorView::setSecurity(const zarv::data::SecurityDescriptor& descriptor)
{
    applyRights(descriptor);
    m_sessionDuration->initializeStatus(DocumentEditorRights(descriptor).sessionDuration());
}

zarv::data::SecurityDescriptor DocumentEditorView::rightsNow(const zarv::data::SecurityDescriptor& given) const
{
    // Until the body's last step is in, nothing may be edited; nor ever a
    // body shown as its plain text.
    return m_bodyWhole && !m_bodyPlain ? given : DocumentEditorRights::WithoutUpdate(given);
}

void DocumentEditorView::applyRights(const zarv::data::SecurityDescriptor& given)
{
    m_applied = given;
    const zarv::data::SecurityDescriptor descriptor = rightsNow(given);
    applyTextRights(descriptor);
    setToolBarsEnabled(false);
    enableToolBars(descriptor);
    setDockWidgetsEnabled(false);
    enableDockWidgets(descriptor);
    setActionsEnabled(false);
    enableActions(descriptor);
}

void DocumentEditorView::applyTextRights(const zarv::data::SecurityDescriptor& descriptor)
{
    const DocumentEditorRights rights(descriptor);
    if (!rights.has(DocumentKeyProxy::View)) {
        m_textEditor->hide();
        return;
    }
    m_textEditor->show();
    if (rights.has(DocumentKeyProxy::Update)) {
        // A paste still coming in keeps the text read-only, as it holds it,
        // until it gives the edit back whole.
        const Qt::TextInteractionFlags editing = Qt::TextEditorInteraction;
        m_textEditor->setTextInteractionFlags(ProvenSteps::Filling(m_textDocument) ? editing & ~Qt::TextEditable
                                                                                   : editing);
    } else {
        m_textEditor->setTextInteractionFlags(rights.has(DocumentKeyProxy::CopyToClipboard) ? Qt::TextSelectableByMouse
                                                                                            : Qt::NoTextInteraction);
    }
}

void DocumentEditorView::enableToolBars(const zarv::data::SecurityDescriptor& descriptor)
{
    const DocumentEditorRights rights(descriptor);
    if (!rights.has(DocumentKeyProxy::View)) {
        return;
    }
    if (rights.has(DocumentKeyProxy::Update)) {
        for (QToolBar* toolBar : {m_standardToolBar, m_formattingToolBar, m_iconToolBar}) {
            m_layout.enableToolBar(toolBar);
        }
    } else if (rights.has(DocumentKeyProxy::CopyFromClipboard) || rights.has(DocumentKeyProxy::CopyToClipboard)
               || rights.has(DocumentKeyProxy::Print)) {
        m_layout.enableToolBar(m_standardToolBar);
    }
}

void DocumentEditorView::enableDockWidgets(const zarv::data::SecurityDescriptor& descriptor)
{
    const bool owner = isOwner();
    revisionHistoryDockWidget()->setEnabled(owner);
    revisionHistoryDockWidget()->toggleViewAction()->setEnabled(owner);
    // Only the owner changes the web pages of the document.
    m_urlDockWidget->setReadOnly(!owner);
    m_urlDockWidget->setAcceptDrops(owner);

    const bool view = DocumentEditorRights(descriptor).has(DocumentKeyProxy::View);
    m_urlDockWidget->setEnabled(view);
    m_urlDockWidget->toggleViewAction()->setEnabled(view);
    m_urlDockWidget->setVisible(view && m_layout.urlDockWidgetShown());
}

void DocumentEditorView::enableActions(const zarv::data::SecurityDescriptor& descriptor)
{
    m_optionsAction->setEnabled(isOwner());
    const DocumentEditorRights rights(descriptor);
    const bool view = rights.has(DocumentKeyProxy::View);
    const bool update = view && rights.has(DocumentKeyProxy::Update);
    // The indents are left alone by setActionsEnabled; they edit all the same.
    m_increaseIndentAction->setEnabled(update);
    m_decreaseIndentAction->setEnabled(update);
    if (!view) {
        return;
    }
    const bool copyOut = rights.has(DocumentKeyProxy::CopyToClipboard);
    const bool print = rights.has(DocumentKeyProxy::Print);

    m_findAction->setEnabled(true);
    m_selectAllAction->setEnabled(copyOut);
    m_copyAction->setEnabled(copyOut);
    m_exportToTextFileAction->setEnabled(rights.has(DocumentKeyProxy::ExportToTextFile));
    m_exportToPdfFileAction->setEnabled(rights.has(DocumentKeyProxy::ExportToPdfFile));
    m_printAction->setEnabled(print);
    m_printPreviewAction->setEnabled(print);
    m_cutAction->setEnabled(update && copyOut);
    m_pasteAction->setEnabled(update && rights.has(DocumentKeyProxy::CopyFromClipboard));

    QList<QAction*> editing = {m_saveAction,
                               m_undoAction,
                               m_redoAction,
                               m_replaceAction,
                               m_insertHorizontalRulerAction,
                               m_insertPictureAction,
                               m_insertTableAction,
                               m_boldAction,
                               m_italicAction,
                               m_underlineAction,
                               m_alignLeftAction,
                               m_alignCenterAction,
                               m_alignRightAction,
                               m_alignJustifyAction,
                               m_noTextListAction,
                               m_checkSpellingAction};
    editing += QList<QAction*>(m_insertListActions.begin(), m_insertListActions.end());
    editing += QList<QAction*>(m_formatListActions.begin(), m_formatListActions.end());
    for (QAction* action : editing) {
        action->setEnabled(update);
    }
    m_saveAction->setEnabled(update && !m_documentGone);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_fontNameComboBox, m_fontSizeComboBox, m_fontColorComboBox,
                                         m_iconGroupComboBox, m_iconSizeComboBox, m_iconSelectionToolButton}) {
        widget->setEnabled(update);
    }
    setIconMemoryToolButtonsEnabled(update);
    // Whatever the rights grant, nothing edits a text shown read-only.
    disableEditingWhileReadOnly();
}

void DocumentEditorView::setDockWidgetsEnabled(bool enabled)
{
    m_urlDockWidget->setEnabled(enabled);
    revisionHistoryDockWidget()->setEnabled(enabled);
}

void DocumentEditorView::receiveEvent(const common::Evcode majorEvcode,
                                      const common::Evcode minorEvcode,
                                      const std::string& event)
{
    if (majorEvcode == common::ClockTicked) {
        if (m_ended) {
            return;
        }
        // The key first: its session may have been shortened since.
        m_keyWatch.tick();
        if (m_keyWatch.refused()) {
            endIfKeyRefused();
            return;
        }
        m_sessionDuration->timeoutEventHandler(minorEvcode, event);
        // A close question that was open when the session ended was closed
        // with the other dialogs (the window's close waits for it): it is
        // asked again, and can no longer be cancelled.
        if (m_sessionDuration->isOver()) {
            end();
        }
    } else if (majorEvcode == common::DocumentEditorOptionsChanged && isOwner()) {
        updateOptions();
    }
}

void DocumentEditorView::options()
{
    DocumentEditorOptionsDialog dialog(nullptr);
    MarkOpenedOver(&dialog, this);
    if (dialog.exec() != QDialog::Accepted || m_ended) {
        return;
    }
    if (MessageBox::question(this, windowTitle(), tr("ApplyUpdatedOptions?"), MessageBox::Yes | MessageBox::No,
                             MessageBox::No)
            == MessageBox::Yes
        && !m_ended) {
        sendRequest(common::ApplyDocumentEditorOptions);
    }
}

void DocumentEditorView::modificationChanged(bool changed)
{
    setCaption(changed);
}

// Export, print, clipboard and their audits

void DocumentEditorView::exportDocumentToTextFile()
{
    // The editor's gate judges the use.
    m_outputs.exportToTextFile();
}

void DocumentEditorView::exportDocumentToPdfFile()
{
    // The editor's gate judges the use.
    m_outputs.exportToPdfFile();
}

void DocumentEditorView::printDocument()
{
    // The editor's gate judges the use.
    m_outputs.print();
}

void DocumentEditorView::printPreviewDocument()
{
    // The editor's gate judges the use.
    m_outputs.printPreview();
}

void DocumentEditorView::cutDocumentToClipboard()
{
    // The editor's gate judges the use.
    emit cutToClipboard();
}

void DocumentEditorView::copyDocumentToClipboard()
{
    // The editor's gate judges the use.
    emit copyToClipboard();
}

void DocumentEditorView::pasteDocumentFromClipboard()
{
    // The editor's gate judges the use, as it does the paste keys' and a
    // drop's.
    emit pasteFromClipboard();
}

void DocumentEditorView::exportBytesToTextFile(unsigned int bytesOut)
{
    m_audit.send(common::LogEventExportDocumentToTextFile, bytesOut);
}

void DocumentEditorView::exportBytesToPdfFile(unsigned int bytesOut)
{
    m_audit.send(common::LogEventExportDocumentToPdfFile, bytesOut);
}

void DocumentEditorView::printBytes(unsigned int bytesOut)
{
    m_audit.send(common::LogEventPrintDocument, bytesOut);
}

void DocumentEditorView::cutBytesToClipboard(unsigned int bytesOut)
{
    // A cut takes the text out as a copy does.
    m_audit.send(common::LogEventCopyDocumentToClipboard, bytesOut);
}

void DocumentEditorView::copyBytesToClipboard(unsigned int bytesOut)
{
    m_audit.send(common::LogEventCopyDocumentToClipboard, bytesOut);
}

void DocumentEditorView::pasteBytesFromClipboard(unsigned int bytesIn)
{
    m_audit.send(common::LogEventPasteDocumentFromClipboard, bytesIn);
}

// Saving and closing

bool DocumentEditorView::saveDocument(common::Opcode minorOpcode)
{
    const DocumentEditorSaver::Saved saved = m_saver.save(minorOpcode);
    endIfKeyRefused();
    switch (saved) {
    case DocumentEditorSaver::Saved::Stored:
        return true;
    case DocumentEditorSaver::Saved::DocumentGone:
        // Said once, by the save: the text stays to be copied, and nothing
        // asks to save it again.
        m_documentGone = true;
        m_saveAction->setEnabled(false);
        return false;
    case DocumentEditorSaver::Saved::NotStored:
        break;
    }
    return false;
}

void DocumentEditorView::documentUpdated(const BusReply& bus,
                                         const zarv::data::UpdateDocumentRequest& request,
                                         const zarv::data::UpdateDocumentReply&,
                                         const ReplyVerdict& verdict)
{
    if (!verdict.accepted() || request.document().document_id() != m_document.document_id()) {
        return;
    }
    if (bus.sentHere) {
        setCaption(false);
        m_textDocument->setModified(false);
        return;
    }
    // Another window's change of the same document: its name, description
    // and folder are followed; the body stays as the user edits it.
    const zarv::data::Document& changed = request.document();
    if (changed.has_document_name()) {
        m_document.set_document_name(changed.document_name());
    }
    if (changed.has_document_description()) {
        m_document.set_document_description(changed.document_description());
    }
    if (changed.has_document_folder_id()) {
        m_document.set_document_folder_id(changed.document_folder_id());
    }
    setCaption(m_textDocument->isModified());
}

void DocumentEditorView::documentDeleted(const BusReply&,
                                         const zarv::data::DeleteDocumentRequest& request,
                                         const zarv::data::DeleteDocumentReply&)
{
    if (request.document_id() == m_document.document_id()) {
        // The manager closes the window next.
        end();
        CloseDialogsOver(this);
    }
}

void DocumentEditorView::end()
{
    m_ended = true;
    m_closeQuestion.mustClose();
}

void DocumentEditorView::keyAdmits(const zarv::data::DocumentKey& now)
{
    const zarv::data::SecurityDescriptor& rights = now.document_key_security_descriptor();
    // The key's rights as the server holds them now are the window's; the
    // revisions keep theirs while they show.
    const bool changed = rights.SerializeAsString() != m_document.document_security_descriptor().SerializeAsString();
    if (changed) {
        *m_document.mutable_document_security_descriptor() = rights;
    }
    if (!m_revisionHistory.revisionShown() && (changed || m_usesWithheld)) {
        applyRights(m_document.document_security_descriptor());
    } else if (m_usesWithheld) {
        applyRights(m_applied);
    }
    m_usesWithheld = false;
}

void DocumentEditorView::keyUnknown()
{
    withholdUses();
}

void DocumentEditorView::keyRefused()
{
    withholdUses();
    end();
}

void DocumentEditorView::withholdUses()
{
    m_usesWithheld = true;
    for (QAction* action : {m_saveAction, m_cutAction, m_copyAction, m_pasteAction, m_exportToTextFileAction,
                            m_exportToPdfFileAction, m_printAction, m_printPreviewAction}) {
        action->setEnabled(false);
    }
}

bool DocumentEditorView::keyAdmitsUse(const std::optional<DocumentKeyProxy::Permission> right)
{
    if (m_keyWatch.refused()) {
        return false;
    }
    const std::optional<KeyHoldCheck> refusal = right ? m_keyWatch.refusalOfUse(*right) : m_keyWatch.refusalOfUse();
    if (refusal && refusal->standing == KeyHoldCheck::Standing::Withholds) {
        // The key took this right back since the last tick (the window
        // follows its rights as read): the use is refused.
        showFailureLine(QString(), refusal->why);
    }
    endIfKeyRefused();
    return !refusal;
}

namespace {

// The right of a document key that a use of the editor's text needs.
std::optional<DocumentKeyProxy::Permission> DocumentPermissionOfUse(Use use)
{
    switch (use) {
    case Use::Copy:
        return DocumentKeyProxy::CopyToClipboard;
    case Use::Paste:
        return DocumentKeyProxy::CopyFromClipboard;
    case Use::ExportToTextFile:
        return DocumentKeyProxy::ExportToTextFile;
    case Use::ExportToPdfFile:
        return DocumentKeyProxy::ExportToPdfFile;
    case Use::Print:
        return DocumentKeyProxy::Print;
    case Use::Update:
        return DocumentKeyProxy::Update;
    case Use::Search:
        return DocumentKeyProxy::Search;
    case Use::Reply:
    case Use::ReplyAll:
    case Use::Forward:
    case Use::OpenAttachment:
        break;
    }
    return std::nullopt;
}

}  // namespace

UseVerdict DocumentEditorView::judge(Use use)
{
    // The key is read and judged for the use's own right; its refusal or
    // silence is told by its watch, and a refusal ends the window.
    const std::optional<DocumentKeyProxy::Permission> permission = DocumentPermissionOfUse(use);
    if (!keyAdmitsUse(permission)) {
        return UseVerdict::Refused(QString());
    }
    // A revision shown keeps its own rights, which must grant the use too.
    const bool granted =
        !permission
        || (DocumentEditorRights(m_document.document_security_descriptor()).has(*permission)
            && (!m_revisionHistory.revisionShown() || DocumentEditorRights(m_applied).has(*permission)));
    if (!granted) {
        return UseVerdict::Refused(tr("UseNotAllowed").arg(QString::fromStdString(m_document.document_name())));
    }
    return UseVerdict::Granted();
}

void DocumentEditorView::endIfKeyRefused()
{
    if (!m_keyWatch.refused() || m_keyRefusalTold) {
        return;
    }
    // Told once, as the window ends; nothing chosen over it from now on is
    // acted on.
    m_keyRefusalTold = true;
    CloseDialogsOver(this);
    MessageBox::warning(this, Linguist::tr("AccessDenied"), m_keyWatch.refusal());
    close();
}

void DocumentEditorView::closeEvent(QCloseEvent* event)
{
    // The countdown's close and the manager's after a deletion close the
    // window whatever the user answers; any other close waits for the answer
    // of an open question.
    if (m_sessionDuration->isOver()) {
        end();
    }
    const QString question =
        QStringLiteral("%1 %2%3").arg(tr("DoYouWantToSaveChangesYouMadeTo"),
                                      QString::fromStdString(m_document.document_name()), Linguist::tr("QuestionMark"));
    // Without Update, or without the document, nothing can be saved, so
    // nothing is asked.
    const bool unsaved =
        m_textDocument->isModified() && !m_documentGone
        && DocumentEditorRights(m_document.document_security_descriptor()).has(DocumentKeyProxy::Update);
    event->setAccepted(m_closeQuestion.mayClose(unsaved, question,
                                                [this]() { return saveDocument(common::CloseDocumentEditorView); }));
}

// The docks

void DocumentEditorView::toggleRevisionHistory(bool checked)
{
    // A paste coming into the body is whole before the editor shows a
    // revision: a change of the editor's document would end it half-way.
    // (The body's own steps fill it whichever document the editor shows.)
    if (checked && m_textDocument->isModified()) {
        ProvenSteps::FinishFor(m_textDocument);
    }
    m_revisionHistory.toggle(checked);
}

void DocumentEditorView::selectDocumentRevisionsHandler(const std::string& reply)
{
    // The answer to this window's own round trip: taken whether or not the
    // window is active.
    zarv::data::SelectDocumentReply revisions;
    if (!revisions.ParseFromString(reply)) {
        m_revisionHistory.historyNotRead(ReplyVerdict::Unparsed(common::NoEr, common::NoEr));
        return;
    }
    m_revisionHistory.listRevisions(revisions);
}

void DocumentEditorView::revisionClicked(QListWidgetItem* listWidgetItem)
{
    m_revisionHistory.revisionClicked(listWidgetItem);
}

void DocumentEditorView::displayDocumentRevisionHandler(const std::string& reply)
{
    zarv::data::SelectDocumentReply revision;
    if (!revision.ParseFromString(reply)) {
        m_revisionHistory.showRevision(OneRecord<zarv::data::Document>::Of(
            zarv::data::SelectDocumentReply().document(), ReplyVerdict::Unparsed(common::NoEr, common::NoEr)));
        return;
    }
    m_revisionHistory.showRevision(OneRecord<zarv::data::Document>::Of(revision.document()));
}

void DocumentEditorView::toggleUrlAttachments(bool checked)
{
    if (checked) {
        m_webpages.load();
    }
}

void DocumentEditorView::selectDocumentUrlsHandler(const std::string& reply)
{
    zarv::data::SelectDocumentWebpageReply pages;
    if (!pages.ParseFromString(reply)) {
        m_webpages.notRead(ReplyVerdict::Unparsed(common::NoEr, common::NoEr));
        return;
    }
    m_webpages.list(pages);
}

void DocumentEditorView::loadUrl(const Url& url)
{
    m_webpages.open(url);
}

void DocumentEditorView::newUrl(const Url& url)
{
    if (!m_ended) {
        m_webpages.add(url);
    }
}

void DocumentEditorView::editUrl(const Url& url)
{
    if (!m_ended) {
        m_webpages.edit(url);
    }
}

void DocumentEditorView::removeUrl(QListWidgetItem* item)
{
    m_webpages.remove(item);
}
