/*
 * Runs the window in which a document is edited, exported, printed, saved and compared with its
 * past revisions, with docks for its web pages and its revision history. A security descriptor
 * decides through setSecurity which controls work, and stored options decide where bars and docks
 * sit. The editor widget switches between two text documents, the body and a read-only revision,
 * while saving and closing look at the body alone. Saves go out through sendRequest, and
 * documentUpdated clears the modified flag once the reply is accepted. Web page changes are sent
 * first and enter the held list only after acceptance.
 */
#include "product/client/view/documents/documenteditorview.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/documentkeyreader.h"
#include "library/core/proxy/documentkeywriter.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/dialogs/documenteditoroptionsdialog.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/replytable.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/settings.h"
#include "library/gui/richtext/textdocument.h"
#include "library/security/hash.h"
#include "product/client/view/shared/sessionduration.h"

#include "deletedocumentwebpagereply3.pb.h"
#include "deletedocumentwebpagerequest3.pb.h"
#include "insertdocumentwebpagerequest3.pb.h"
#include "logeventcopydocumenttoclipboardrequest3.pb.h"
#include "logeventexportdocumenttopdffilerequest3.pb.h"
#include "logeventexportdocumenttotextfilerequest3.pb.h"
#include "logeventpastedocumentfromclipboardrequest3.pb.h"
#include "logeventprintdocumentrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectdocumentwebpagereply3.pb.h"
#include "selectdocumentwebpagerequest3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatedocumentwebpagereply3.pb.h"
#include "updatedocumentwebpagerequest3.pb.h"

#include <QAction>
#include <QByteArray>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStringDecoder>
#include <QToolBar>
#include <QToolButton>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace {

const char* const WindowIconFileName = ":icons/32x32/document_text.png";
const char* const RevisionIconFileName = ":icons/32x32/revision.png";

// The window options and their defaults when nothing is stored.
const char* const StandardToolBarArea = "DocumentEditor/Options/StandardToolBarArea";
const char* const FormattingToolBarArea = "DocumentEditor/Options/FormattingToolBarArea";
const char* const IconToolBarArea = "DocumentEditor/Options/IconToolBarArea";
const char* const UrlAttachmentsDockWidgetArea = "DocumentEditor/Options/UrlAttachmentsDockWidgetArea";
const char* const RevisionHistoryDockWidgetArea = "DocumentEditor/Options/RevisionHistoryDockWidgetArea";
const char* const StandardToolBarDisplay = "DocumentEditor/Options/StandardToolBarDisplay";
const char* const FormattingToolBarDisplay = "DocumentEditor/Options/FormattingToolBarDisplay";
const char* const IconToolBarDisplay = "DocumentEditor/Options/IconToolBarDisplay";
const char* const UrlAttachmentsDockWidgetDisplay = "DocumentEditor/Options/UrlAttachmentsDockWidgetDisplay";
const char* const StandardToolBarBreak = "DocumentEditor/Options/StandardToolBarBreak";
const char* const FormattingToolBarBreak = "DocumentEditor/Options/FormattingToolBarBreak";
const char* const IconToolBarBreak = "DocumentEditor/Options/IconToolBarBreak";

// One Settings object is shared by all callers. The null mutex does no locking, so the first call,
// which creates the object, must not race with another thread.
Settings& Options()
{
    return *ACE_Singleton<Settings, ACE_Null_Mutex>::instance();
}

bool OptionFlag(const char* key, bool defaultValue)
{
    return Options().value(QString::fromLatin1(key), defaultValue).toBool();
}

int OptionArea(const char* key, int defaultValue)
{
    // A stored value that is not a number converts to 0, which IsArea rejects. The bar or dock is
    // then left out rather than put at its default place.
    return Options().value(QString::fromLatin1(key), defaultValue).toInt();
}

// Left, right, top or bottom; any other stored value leaves its bar or dock
// out of the window.
bool IsArea(int area)
{
    // Qt's tool bar and dock areas use the same four numbers, which is why one test serves both.
    // Combined flags fail it: 3, left and right together, is no single place.
    return area == 1 || area == 2 || area == 4 || area == 8;
}

// The permissions of a descriptor, read as a key's.
class Permissions
{
public:
    // DocumentKeyReader reads keys, not bare descriptors, so the descriptor is copied into an
    // otherwise empty key. The document's own descriptor and the one made for revisions are thus
    // read in the same way.
    explicit Permissions(const zarv::data::SecurityDescriptor& descriptor)
    {
        *m_key.mutable_document_key_security_descriptor() = descriptor;
    }

    bool has(DocumentKeyProxy::Permission bit) const { return DocumentKeyReader(m_key).permission(bit); }
    int sessionDuration() const { return DocumentKeyReader(m_key).sessionDuration(); }

private:
    zarv::data::DocumentKey m_key;
};

// The body as HTML: its bytes up to the first NUL, decoded as the HTML
// declares (byte-order mark or meta charset), as UTF-8 otherwise.
QString DecodeBody(const std::string& body)
{
    // With no NUL the whole string is taken; the bytes "abc", NUL, "xyz" give "abc". The check for
    // npos has to come before the cast, since npos is not a usable length.
    const QByteArray bytes(
        body.data(), static_cast<qsizetype>(body.find('\0') == std::string::npos ? body.size() : body.find('\0')));
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    // An invalid decoder means that the HTML declares a charset Qt cannot convert here. The text
    // is then still shown, read as UTF-8, instead of being dropped.
    if (!decoder.isValid()) {
        return QString::fromUtf8(bytes);
    }
    return decoder.decode(bytes);
}

// Why a save did not get done: no reply, or the server's refusal with its code.
QString NotSavedReason(const std::optional<ReplyVerdict>& verdict)
{
    if (!verdict) {
        return Linguist::tr("NoReplyFromServer");
    }
    // For Refused and Failed the text below quotes the verdict's code. Any other outcome is worded
    // by ReplyFailureText.
    if (verdict->outcome() != ReplyVerdict::Outcome::Refused && verdict->outcome() != ReplyVerdict::Outcome::Failed) {
        return ReplyFailureText(*verdict);
    }
    return DocumentEditorView::tr("ServerRefusedChanges").arg(QString::fromStdString(verdict->code()));
}

}  // namespace

// The docks are created in the initialiser list because initializeViewMenu already needs their
// toggle actions, well before the dock initialisers run. The second text document holds revision
// text, so that showing a revision never overwrites the body being edited.
DocumentEditorView::DocumentEditorView(const zarv::data::Document& document, QWidget* parent)
    : TextEditorView<DocumentEditor>(parent)
    , m_document(document)
    , m_textDocument(new TextDocument(this))
    , m_urlDockWidget(new UrlDockWidget(this))
    , m_revisionHistoryDockWidget(new QDockWidget(this))
    , m_revisionHistoryListWidget(new QListWidget(m_revisionHistoryDockWidget))
    , m_sessionDuration(std::make_unique<SessionDuration>(this))
    , m_revisionTextDocument(new TextDocument(this))
{
    // The copy for audit messages goes without the body, so logging a print or a copy does not
    // send the text along.
    m_auditDocument = m_document;
    m_auditDocument.clear_document_body();

    // The action must exist before initializeToolsMenu, which puts a separator in front of it, and
    // before setSecurity, which enables or disables it.
    m_optionsAction = m_toolsMenu->addAction(Linguist::tr("Options"));
    connect(m_optionsAction, &QAction::triggered, this, &DocumentEditorView::options);

    // Any minor code has to match, because a save from the menu carries 0 and a save from the
    // close question carries CloseDocumentEditorView. Both need documentUpdated to clear the
    // modified flag.
    m_replyTable.add(common::UpdateDocument, ReplyTable::AnyMinor, this, &DocumentEditorView::documentUpdated);
    // The changes of web pages are judged here for sendWebpageChange, which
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
    initializeRevisionTextSecurityDescriptor();
    // This has to run before setSecurity: enableToolBars and enableDockWidgets read the placed
    // flags that updateOptions sets, and would otherwise show or hide the bars by values not yet
    // worked out.
    updateOptions();
    setSecurity(m_document.has_document_security_descriptor() ? m_document.document_security_descriptor()
                                                              : zarv::data::SecurityDescriptor());
}

DocumentEditorView::~DocumentEditorView()
{
    // The base's destruction hides the docks: their show/hide actions must no
    // longer reach this part of the window.
    disconnect(m_urlDockWidget->toggleViewAction(), nullptr, this, nullptr);
    disconnect(m_revisionHistoryDockWidget->toggleViewAction(), nullptr, this, nullptr);
}

void DocumentEditorView::initializeWindow()
{
    setCaption(false);
    setWindowIcon(QIcon(QString::fromLatin1(WindowIconFileName)));
    setCentralWidget(m_textEditor);
    restoreGeometrySettings();
}

// The name is read from m_document at each call, so a rename taken over by documentUpdated shows
// as soon as the caption is set again. A modified "Plan" reads "Plan*".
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
    // Each operation makes a round trip through signals. The menu action reaches a slot here,
    // which emits a signal with the document name; the text widget does the work and reports a
    // byte count; the matching slot here passes that count to sendAudit. Leaving out either
    // connection would lose the operation or its log entry.
    connect(this, &DocumentEditorView::exportToTextFile, m_textEditor, &AbstractTextReader::exportToTextFile);
    connect(this, &DocumentEditorView::exportToPdfFile, m_textEditor, &AbstractTextReader::exportToPdfFile);
    connect(this, &DocumentEditorView::print, m_textEditor, &AbstractTextReader::print);
    connect(this, &DocumentEditorView::printPreview, m_textEditor, &AbstractTextReader::printPreview);
    connect(m_textEditor, &AbstractTextReader::exportBytesToTextFile, this, &DocumentEditorView::exportBytesToTextFile);
    connect(m_textEditor, &AbstractTextReader::exportBytesToPdfFile, this, &DocumentEditorView::exportBytesToPdfFile);
    connect(m_textEditor, &AbstractTextReader::printBytes, this, &DocumentEditorView::printBytes);
}

void DocumentEditorView::initializeEditMenu()
{
    AbstractTextEditorView::initializeEditMenu();
    // Cut, copy and paste follow the same path as export and print, except that their signals
    // carry no document name. The byte counts come back through the connections further down.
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
    // The bars' and docks' own toggle actions are used, so their check marks follow the real
    // visibility. QT_TR_NOOP only marks the texts for translation; tr looks them up in the loop
    // below.
    const struct
    {
        QAction* action;
        const char* statusTip;
    } entries[] = {
        {m_standardToolBar->toggleViewAction(), QT_TR_NOOP("ViewStandardToolBarStatusTip")},
        {m_formattingToolBar->toggleViewAction(), QT_TR_NOOP("ViewFormattingToolBarStatusTip")},
        {m_iconToolBar->toggleViewAction(), QT_TR_NOOP("ViewIconToolBarStatusTip")},
        {m_urlDockWidget->toggleViewAction(), QT_TR_NOOP("ViewUrlAttachmentsDockWidgetStatusTip")},
        {m_revisionHistoryDockWidget->toggleViewAction(), QT_TR_NOOP("ViewRevisionHistoryDockWidgetStatusTip")},
    };
    for (const auto& entry : entries) {
        entry.action->setStatusTip(tr(entry.statusTip));
        m_viewMenu->addAction(entry.action);
    }
}

void DocumentEditorView::initializeToolsMenu()
{
    AbstractTextEditorView::initializeToolsMenu();
    // The separator is inserted before an existing entry, so m_optionsAction must already be in
    // this menu, as the constructor sees to.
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
    m_textEditor->setDocument(m_textDocument);
    m_textEditor->setHtml(DecodeBody(m_document.document_body()));
    // The flag is cleared after loading, and modificationChanged is connected only below. Filling
    // the editor therefore neither counts as an unsaved change nor puts an asterisk in the
    // caption.
    m_textDocument->setModified(false);
    m_textEditor->setFocus();
    connect(m_textDocument, &QTextDocument::modificationChanged, this, &DocumentEditorView::modificationChanged);
}

void DocumentEditorView::initializeUrlAttachmentsDockWidget()
{
    const QString name = QString::fromStdString(m_document.document_name());
    m_urlDockWidget->setObjectName(QStringLiteral("UrlAttachments"));
    m_urlDockWidget->setWindowTitle(QStringLiteral("%1 %2 %3").arg(tr("UrlAttachments"), tr("for"), name));
    m_urlDockWidget->setAllowedAreas(Qt::BottomDockWidgetArea);
    // Closable without the movable and floatable features lets the user close the dock but not
    // drag it away. Its place comes from updateOptions instead.
    m_urlDockWidget->setFeatures(QDockWidget::DockWidgetClosable);
    addDockWidget(Qt::BottomDockWidgetArea, m_urlDockWidget);

    // Showing the dock switches this action on, and that is what makes toggleUrlAttachments read
    // the pages. No other step here loads them.
    connect(m_urlDockWidget->toggleViewAction(), &QAction::toggled, this, &DocumentEditorView::toggleUrlAttachments);
    connect(m_urlDockWidget, qOverload<const Url&>(&UrlDockWidget::loadUrl), this, &DocumentEditorView::loadUrl);
    connect(m_urlDockWidget, &UrlDockWidget::newUrl, this, &DocumentEditorView::newUrl);
    connect(m_urlDockWidget, qOverload<const Url&>(&UrlDockWidget::editUrl), this, &DocumentEditorView::editUrl);
    // The overload that hands over the list item is chosen because removeUrl deletes that item
    // itself, and only once the server has accepted the removal.
    connect(m_urlDockWidget, qOverload<QListWidgetItem*>(&UrlDockWidget::removeUrl), this,
            &DocumentEditorView::removeUrl);
    connect(this, &DocumentEditorView::addUrl, m_urlDockWidget, qOverload<const Url&>(&UrlDockWidget::addUrl));
}

void DocumentEditorView::initializeRevisionHistoryDockWidget()
{
    const QString name = QString::fromStdString(m_document.document_name());
    m_revisionHistoryDockWidget->setObjectName(QStringLiteral("RevisionHistory"));
    m_revisionHistoryDockWidget->setWindowTitle(QStringLiteral("%1 %2 %3").arg(tr("RevisionHistory"), tr("for"), name));
    m_revisionHistoryDockWidget->setWidget(m_revisionHistoryListWidget);
    m_revisionHistoryDockWidget->setFeatures(QDockWidget::DockWidgetClosable);

    // Opening and closing this dock is what enters and leaves the revision view, so hiding it from
    // code also runs toggleRevisionHistory.
    connect(m_revisionHistoryDockWidget->toggleViewAction(), &QAction::toggled, this,
            &DocumentEditorView::toggleRevisionHistory);
    connect(m_revisionHistoryListWidget, &QListWidget::itemClicked, this, &DocumentEditorView::revisionClicked);
}

// Builds the descriptor that applies while revision text is on show. The writer works on a whole
// key, so a local key is filled and only its descriptor is kept. With View and CopyToClipboard
// granted but Update denied, setSecurity makes the text selectable by mouse only, and
// enableActions leaves saving and formatting off.
void DocumentEditorView::initializeRevisionTextSecurityDescriptor()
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
    m_revisionTextSecurityDescriptor = key.document_key_security_descriptor();
}

// Lays out bars and docks from the stored options. It runs once during construction and again
// whenever the owner's window hears that the options changed, so it must cope with widgets that
// are already placed. It sets position and visibility only; whether a control is enabled stays
// with setSecurity.
void DocumentEditorView::updateOptions()
{
    const int standardArea = OptionArea(StandardToolBarArea, Qt::TopToolBarArea);
    const int formattingArea = OptionArea(FormattingToolBarArea, Qt::TopToolBarArea);
    const int iconArea = OptionArea(IconToolBarArea, Qt::TopToolBarArea);
    const int urlArea = OptionArea(UrlAttachmentsDockWidgetArea, Qt::BottomDockWidgetArea);
    const int revisionArea = OptionArea(RevisionHistoryDockWidgetArea, Qt::LeftDockWidgetArea);
    const bool standardDisplay = OptionFlag(StandardToolBarDisplay, true);
    const bool formattingDisplay = OptionFlag(FormattingToolBarDisplay, true);
    const bool iconDisplay = OptionFlag(IconToolBarDisplay, false);
    const bool urlDisplay = OptionFlag(UrlAttachmentsDockWidgetDisplay, false);
    const bool standardBreak = OptionFlag(StandardToolBarBreak, false);
    const bool formattingBreak = OptionFlag(FormattingToolBarBreak, true);
    const bool iconBreak = OptionFlag(IconToolBarBreak, false);

    // Everything is taken out first, so that the bars come back in a fixed order: standard,
    // formatting, icons. Removal also hides a widget, which is why visibility is set explicitly at
    // the end.
    for (QToolBar* toolBar : {m_standardToolBar, m_formattingToolBar, m_iconToolBar}) {
        removeToolBar(toolBar);
    }
    removeDockWidget(m_urlDockWidget);
    removeDockWidget(m_revisionHistoryDockWidget);

    const auto placeToolBar = [this](QToolBar* toolBar, int area, bool lineBreak) {
        if (!IsArea(area)) {
            return false;
        }
        addToolBar(static_cast<Qt::ToolBarArea>(area), toolBar);
        if (lineBreak) {
            // The break goes in behind the bar just added, so it moves the next bar of the same
            // area to a new line. By default all three bars are at the top and only the formatting
            // bar has a break: standard and formatting share a line and the icon bar starts the
            // next.
            addToolBarBreak(static_cast<Qt::ToolBarArea>(area));
        }
        return true;
    };
    m_standardToolBarPlaced = placeToolBar(m_standardToolBar, standardArea, standardBreak);
    m_formattingToolBarPlaced = placeToolBar(m_formattingToolBar, formattingArea, formattingBreak);
    m_iconToolBarPlaced = placeToolBar(m_iconToolBar, iconArea, iconBreak);

    // The flag is remembered because enableDockWidgets decides on visibility later and must not
    // show a dock that has no place in the window.
    m_urlDockWidgetPlaced = IsArea(urlArea);
    if (m_urlDockWidgetPlaced) {
        addDockWidget(static_cast<Qt::DockWidgetArea>(urlArea), m_urlDockWidget);
    }
    if (IsArea(revisionArea)) {
        addDockWidget(static_cast<Qt::DockWidgetArea>(revisionArea), m_revisionHistoryDockWidget);
    }

    // A bar without a valid area stays hidden even when its display option is on.
    m_standardToolBar->setVisible(m_standardToolBarPlaced && standardDisplay);
    m_formattingToolBar->setVisible(m_formattingToolBarPlaced && formattingDisplay);
    m_iconToolBar->setVisible(m_iconToolBarPlaced && iconDisplay);
    m_urlDockWidget->setVisible(m_urlDockWidgetPlaced && urlDisplay);
    // The revision history starts hidden whatever the options say. If it was open, hiding it
    // switches its toggle action off, and toggleRevisionHistory brings the body back.
    m_revisionHistoryDockWidget->hide();
}

// Ownership goes by the document's user id and not by a descriptor, so the answer stays the same
// while the revision descriptor is in force.
bool DocumentEditorView::isOwner() const
{
    const zarv::data::User& user = LoggedOnUser();
    return user.user_id() == m_document.document_user_id();
}

// Applies a descriptor to the whole window. It is called with the document's descriptor at the
// start, with the revision descriptor when the history opens, and with the document's again when
// it closes, so it must both grant and withdraw.
void DocumentEditorView::setSecurity(const zarv::data::SecurityDescriptor& descriptor)
{
    const Permissions permissions(descriptor);
    if (permissions.has(DocumentKeyProxy::View)) {
        m_textEditor->show();
        if (permissions.has(DocumentKeyProxy::Update)) {
            m_textEditor->setTextInteractionFlags(Qt::TextEditorInteraction);
        } else {
            // Without Update the text cannot be edited. It can still be selected with the mouse if
            // copying out is allowed; otherwise it takes no interaction at all.
            m_textEditor->setTextInteractionFlags(
                permissions.has(DocumentKeyProxy::CopyToClipboard) ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
        }
    } else {
        m_textEditor->hide();
    }
    // Each group is switched off before its enabling method runs. Those methods mostly just turn
    // things on and return early without View, so skipping this step would leave controls from the
    // previous descriptor working.
    setToolBarsEnabled(false);
    enableToolBars(descriptor);
    setDockWidgetsEnabled(false);
    enableDockWidgets(descriptor);
    setActionsEnabled(false);
    enableActions(descriptor);
    // The duration is raised to at least 0 before the cast, since a negative number would wrap
    // round: -1 would become 4294967295 in a 32-bit unsigned int.
    m_sessionDuration->initializeStatus(static_cast<unsigned int>(std::max(permissions.sessionDuration(), 0)));
}

// With Update all three bars are enabled. With View and one of the clipboard or print permissions
// only the standard bar is, so a key for viewing and printing gets that one bar. Export
// permissions alone enable no bar, though enableActions still enables the export actions.
void DocumentEditorView::enableToolBars(const zarv::data::SecurityDescriptor& descriptor)
{
    const Permissions permissions(descriptor);
    if (!permissions.has(DocumentKeyProxy::View)) {
        return;
    }
    const auto enable = [](QToolBar* toolBar, bool placed, const char* displayKey, bool displayDefault) {
        toolBar->setEnabled(true);
        // Permission alone does not show a bar: it also needs a place from updateOptions and its
        // display option. The defaults passed here must match those in updateOptions, or a bar
        // would change when the descriptor does.
        toolBar->setVisible(placed && OptionFlag(displayKey, displayDefault));
    };
    if (permissions.has(DocumentKeyProxy::Update)) {
        enable(m_standardToolBar, m_standardToolBarPlaced, StandardToolBarDisplay, true);
        enable(m_formattingToolBar, m_formattingToolBarPlaced, FormattingToolBarDisplay, true);
        enable(m_iconToolBar, m_iconToolBarPlaced, IconToolBarDisplay, false);
    } else if (permissions.has(DocumentKeyProxy::CopyFromClipboard)
               || permissions.has(DocumentKeyProxy::CopyToClipboard) || permissions.has(DocumentKeyProxy::Print)) {
        enable(m_standardToolBar, m_standardToolBarPlaced, StandardToolBarDisplay, true);
    }
}

// Two rules meet here. The revision history and changes to web pages belong to the owner, whatever
// the descriptor says, while seeing the web pages needs the View permission. A user who may view
// but does not own the document gets a read-only list.
void DocumentEditorView::enableDockWidgets(const zarv::data::SecurityDescriptor& descriptor)
{
    const bool owner = isOwner();
    m_revisionHistoryDockWidget->setEnabled(owner);
    m_revisionHistoryDockWidget->toggleViewAction()->setEnabled(owner);
    // Only the owner changes the web pages of the document.
    m_urlDockWidget->setReadOnly(!owner);
    m_urlDockWidget->setAcceptDrops(owner);

    const bool view = Permissions(descriptor).has(DocumentKeyProxy::View);
    m_urlDockWidget->setEnabled(view);
    m_urlDockWidget->toggleViewAction()->setEnabled(view);
    m_urlDockWidget->setVisible(view && m_urlDockWidgetPlaced && OptionFlag(UrlAttachmentsDockWidgetDisplay, false));
}

void DocumentEditorView::enableActions(const zarv::data::SecurityDescriptor& descriptor)
{
    // This stands before the View check, so the owner reaches the options even when the descriptor
    // does not grant viewing.
    m_optionsAction->setEnabled(isOwner());
    const Permissions permissions(descriptor);
    if (!permissions.has(DocumentKeyProxy::View)) {
        return;
    }
    const bool update = permissions.has(DocumentKeyProxy::Update);
    const bool copyOut = permissions.has(DocumentKeyProxy::CopyToClipboard);
    const bool print = permissions.has(DocumentKeyProxy::Print);

    m_findAction->setEnabled(true);
    m_selectAllAction->setEnabled(copyOut);
    m_copyAction->setEnabled(copyOut);
    m_exportToTextFileAction->setEnabled(permissions.has(DocumentKeyProxy::ExportToTextFile));
    m_exportToPdfFileAction->setEnabled(permissions.has(DocumentKeyProxy::ExportToPdfFile));
    m_printAction->setEnabled(print);
    m_printPreviewAction->setEnabled(print);
    // A cut both changes the text and takes it out, so it needs two permissions; a paste needs
    // Update and the right to bring text in. With Update and CopyFromClipboard but no
    // CopyToClipboard, paste works while cut and copy stay off.
    m_cutAction->setEnabled(update && copyOut);
    m_pasteAction->setEnabled(update && permissions.has(DocumentKeyProxy::CopyFromClipboard));

    // These actions depend on Update alone. An action added to the window that changes the text
    // belongs in this list, or setSecurity will not enable it.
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
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_fontNameComboBox, m_fontSizeComboBox, m_fontColorComboBox,
                                         m_iconGroupComboBox, m_iconSizeComboBox, m_iconSelectionToolButton}) {
        widget->setEnabled(update);
    }
    setIconMemoryToolButtonsEnabled(update);
}

void DocumentEditorView::setDockWidgetsEnabled(bool enabled)
{
    m_urlDockWidget->setEnabled(enabled);
    m_revisionHistoryDockWidget->setEnabled(enabled);
}

void DocumentEditorView::receiveEvent(const common::Evcode majorEvcode,
                                      const common::Evcode minorEvcode,
                                      const std::string& event)
{
    if (majorEvcode == common::ClockTicked) {
        // The flag is on only while the tick is handled. If the handler closes the window during
        // that call, mayClose sees it and offers no Cancel; closing by hand at other times keeps
        // that choice. The rollback restores the old value even if the handler throws.
        QScopedValueRollback<bool> ending(m_sessionEnding, true);
        m_sessionDuration->timeoutEventHandler(minorEvcode, event);
    } else if (majorEvcode == common::DocumentEditorOptionsChanged && isOwner()) {
        // Only the owner's window follows changed options; in other users' windows the event has
        // no effect.
        updateOptions();
    }
}

// Accepting the dialog changes nothing in this window by itself. After a second question, with No
// as the default, a request without a payload is sent; the layout changes only when receiveEvent
// gets DocumentEditorOptionsChanged.
void DocumentEditorView::options()
{
    DocumentEditorOptionsDialog dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (QMessageBox::question(this, windowTitle(), tr("ApplyUpdatedOptions?"), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No)
        == QMessageBox::Yes) {
        sendRequest(common::ApplyDocumentEditorOptions);
    }
}

void DocumentEditorView::modificationChanged(bool changed)
{
    setCaption(changed);
}

void DocumentEditorView::exportDocumentToTextFile()
{
    emit exportToTextFile(QString::fromStdString(m_document.document_name()));
}

void DocumentEditorView::exportDocumentToPdfFile()
{
    emit exportToPdfFile(QString::fromStdString(m_document.document_name()));
}

void DocumentEditorView::printDocument()
{
    emit print(QString::fromStdString(m_document.document_name()));
}

void DocumentEditorView::printPreviewDocument()
{
    emit printPreview(QString::fromStdString(m_document.document_name()));
}

void DocumentEditorView::cutDocumentToClipboard()
{
    emit cutToClipboard();
}

void DocumentEditorView::copyDocumentToClipboard()
{
    emit copyToClipboard();
}

void DocumentEditorView::pasteDocumentFromClipboard()
{
    emit pasteFromClipboard();
}

namespace {

// Works for each audit request type that has a document and a size field. A false result means
// that the message could not be serialised and the payload must not be sent.
template <typename Request>
bool AuditPayload(const zarv::data::Document& document, unsigned int size, std::string& payload)
{
    Request request;
    *request.mutable_document() = document;
    request.set_size(static_cast<int>(size));
    return request.SerializeToString(&payload);
}

}  // namespace

// Reports how many bytes left or entered the document. Each opcode has its own message type, so
// the switch picks the matching one; an opcode without a case leaves serialised false and nothing
// is sent. The result of sendRequest is not looked at, so the user's action does not depend on the
// log entry.
void DocumentEditorView::sendAudit(common::Opcode majorOpcode, unsigned int size)
{
    std::string payload;
    bool serialised = false;
    switch (majorOpcode) {
    case common::LogEventExportDocumentToTextFile:
        serialised = AuditPayload<zarv::data::LogEventExportDocumentToTextFileRequest>(m_auditDocument, size, payload);
        break;
    case common::LogEventExportDocumentToPdfFile:
        serialised = AuditPayload<zarv::data::LogEventExportDocumentToPdfFileRequest>(m_auditDocument, size, payload);
        break;
    case common::LogEventPrintDocument:
        serialised = AuditPayload<zarv::data::LogEventPrintDocumentRequest>(m_auditDocument, size, payload);
        break;
    case common::LogEventCopyDocumentToClipboard:
        serialised = AuditPayload<zarv::data::LogEventCopyDocumentToClipboardRequest>(m_auditDocument, size, payload);
        break;
    case common::LogEventPasteDocumentFromClipboard:
        serialised =
            AuditPayload<zarv::data::LogEventPasteDocumentFromClipboardRequest>(m_auditDocument, size, payload);
        break;
    default:
        break;
    }
    if (serialised) {
        sendRequest(majorOpcode, common::Untagged, payload);
    }
}

void DocumentEditorView::exportBytesToTextFile(unsigned int bytesOut)
{
    sendAudit(common::LogEventExportDocumentToTextFile, bytesOut);
}

void DocumentEditorView::exportBytesToPdfFile(unsigned int bytesOut)
{
    sendAudit(common::LogEventExportDocumentToPdfFile, bytesOut);
}

void DocumentEditorView::printBytes(unsigned int bytesOut)
{
    sendAudit(common::LogEventPrintDocument, bytesOut);
}

void DocumentEditorView::cutBytesToClipboard(unsigned int bytesOut)
{
    // A cut takes the text out as a copy does.
    sendAudit(common::LogEventCopyDocumentToClipboard, bytesOut);
}

void DocumentEditorView::copyBytesToClipboard(unsigned int bytesOut)
{
    sendAudit(common::LogEventCopyDocumentToClipboard, bytesOut);
}

void DocumentEditorView::pasteBytesFromClipboard(unsigned int bytesIn)
{
    sendAudit(common::LogEventPasteDocumentFromClipboard, bytesIn);
}

// Returns true when nothing is left to save or the server accepted the body, and false after
// telling the user why not. It does not clear the modified flag itself; documentUpdated does that
// when the reply comes in. It reads m_textDocument rather than the editor's current document, so
// it saves the body even while a revision is on show.
bool DocumentEditorView::saveDocument(common::Opcode minorOpcode)
{
    if (!m_textDocument->isModified()) {
        return true;
    }
    // The limit applies to the UTF-8 bytes of the generated HTML, markup included, not to the
    // characters typed. An "é" stored as such takes two bytes.
    const QByteArray html = m_textDocument->toHtml().toUtf8();
    const long long size = html.size();
    if (size > MaximumBodyBytes) {
        // The user is told by how much the limit is passed: at MaximumBodyBytes plus 10 the text
        // names 10. Nothing is sent, and the changes stay in the editor.
        const QString excess = QString::number(size - MaximumBodyBytes);
        QMessageBox box;
        box.setText(tr("DocumentContainsExcessCharacters").arg(excess));
        box.exec();
        return false;
    }
    // Only the body is the editor's: the name, folder and description may
    // have changed meanwhile, and a key's descriptor is not the document's.
    zarv::data::UpdateDocumentRequest request;
    zarv::data::Document& document = *request.mutable_document();
    document.set_document_id(m_document.document_id());
    document.set_document_body(html.toStdString());
    // Failures are left to this method, so the user gets a single warning that names the document,
    // from warnNotSaved below.
    const std::optional<ReplyVerdict> verdict =
        sendRequest(common::UpdateDocument, minorOpcode, request, Failures::ToCaller);
    if (verdict && verdict->accepted()) {
        return true;
    }
    warnNotSaved(NotSavedReason(verdict));
    return false;
}

// Gets the replies to document updates, from this window and from others. Refused updates and
// updates of other documents are dropped first, since the steps below take the request's fields as
// what the server now holds.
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
        // Once the flag is off, saveDocument has nothing to send and closeEvent asks no question
        // until the next edit.
        m_textDocument->setModified(false);
        return;
    }
    // Another window's change of the same document: its name, description
    // and folder are followed; the body stays as the user edits it.
    const zarv::data::Document& changed = request.document();
    // An update may carry just one field, so each is tested for presence. Copying without the test
    // would blank the name when another window had only moved the document.
    if (changed.has_document_name()) {
        m_document.set_document_name(changed.document_name());
    }
    if (changed.has_document_description()) {
        m_document.set_document_description(changed.document_description());
    }
    if (changed.has_document_folder_id()) {
        m_document.set_document_folder_id(changed.document_folder_id());
    }
    // The caption is rebuilt from the perhaps changed name, while the asterisk goes on telling
    // whether this window's body has unsaved edits.
    setCaption(m_textDocument->isModified());
}

void DocumentEditorView::warnNotSaved(const QString& reason)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    tr("ChangesNotSaved").arg(QString::fromStdString(m_document.document_name())), QMessageBox::Ok,
                    this);
    box.setInformativeText(reason);
    box.exec();
}

void DocumentEditorView::closeEvent(QCloseEvent* event)
{
    // A close that arrives while the question is open (a tick, the manager)
    // waits for the user's answer.
    if (m_closeQuestionOpen) {
        event->ignore();
        return;
    }
    // An unmodified body closes without a question. The body is tested even when a revision is on
    // show, so unsaved edits behind it are not lost.
    if (!m_textDocument->isModified() || mayClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// Asks whether to save and returns true if the window may go. In a normal close, Cancel or a
// failed save returns false and the window stays. When the session is ending, the question comes
// back until a save succeeds or the user discards.
bool DocumentEditorView::mayClose()
{
    QScopedValueRollback<bool> open(m_closeQuestionOpen, true);
    // The value is taken once because the message box runs its own event loop, where a tick can
    // change the member for a while. The buttons and the end of the loop must rest on the same
    // answer.
    const bool sessionOver = m_sessionEnding;
    const QString text =
        QStringLiteral("%1 %2%3").arg(tr("DoYouWantToSaveChangesYouMadeTo"),
                                      QString::fromStdString(m_document.document_name()), Linguist::tr("QuestionMark"));
    const QMessageBox::StandardButtons buttons = sessionOver
                                                     ? QMessageBox::Save | QMessageBox::Discard
                                                     : QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    for (;;) {
        QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text, buttons, this);
        box.setDefaultButton(QMessageBox::Save);
        const int answer = box.exec();
        if (answer == QMessageBox::Save) {
            if (saveDocument(common::CloseDocumentEditorView)) {
                return true;
            }
        } else if (answer == QMessageBox::Discard) {
            return true;
        }
        // The key's session is over: the text is saved or discarded, never kept.
        if (!sessionOver) {
            return false;
        }
    }
}

int DocumentEditorView::documentId() const
{
    return m_document.document_id();
}

// Switches the editor between the body and the revisions. Opening applies the revision descriptor,
// puts the empty revision document into the editor and lists the revisions; text appears only
// after a click on an entry. Closing puts the body and the document's own descriptor back.
void DocumentEditorView::toggleRevisionHistory(bool checked)
{
    if (checked) {
        m_revisionShown = true;
        // The descriptor is applied before the document is swapped, so the editor is already
        // read-only when the revision document comes in.
        setSecurity(m_revisionTextSecurityDescriptor);
        // The body keeps its text and its modified flag meanwhile; saving and
        // the close question go on looking at it.
        m_textEditor->setDocument(m_revisionTextDocument);
        m_revisionHistoryDockWidget->activateWindow();
        m_revisionHistoryDockWidget->raise();

        zarv::data::SelectDocumentRequest request;
        request.set_document_id(documentId());
        // The widest period is asked for, from the smallest to the largest timestamp, so that the
        // reply is not limited to the current version.
        request.mutable_sys_period()->set_from(DbTimestamp::m_MinTimestamp);
        request.mutable_sys_period()->set_to(DbTimestamp::m_MaxTimestamp);
        const auto revisions =
            ServerCall(common::SelectDocument, common::RevisionHistory).call<zarv::data::SelectDocumentReply>(request);
        if (revisions) {
            listRevisions(*revisions);
        } else {
            statusBar()->showMessage(revisions.failureText());
        }
        return;
    }
    // The dock can also be hidden without a preceding opening, as updateOptions may do. There is
    // nothing to put back then, and going on would needlessly reset the document and the
    // permissions.
    if (!m_revisionShown) {
        return;
    }
    m_revisionShown = false;
    m_textEditor->setDocument(m_textDocument);
    setSecurity(m_document.has_document_security_descriptor() ? m_document.document_security_descriptor()
                                                              : zarv::data::SecurityDescriptor());
    // listRevisions only appends, so the list has to be emptied here for the next opening to start
    // afresh.
    m_revisionHistoryListWidget->clear();
    m_revisionTextDocument->clear();
}

void DocumentEditorView::selectDocumentRevisionsHandler(const std::string& reply)
{
    // The answer to this window's own round trip: taken whether or not the
    // window is active.
    zarv::data::SelectDocumentReply revisions;
    if (revisions.ParseFromString(reply)) {
        listRevisions(revisions);
    }
}

// Adds one entry for each revision whose start can be shown in local time. Revisions with an
// invalid start, or one that cannot be converted, are passed over without a message, so the list
// can be shorter than the reply.
void DocumentEditorView::listRevisions(const zarv::data::SelectDocumentReply& revisions)
{
    const QIcon icon(QString::fromLatin1(RevisionIconFileName));
    for (const zarv::data::Document& revision : revisions.document()) {
        const std::string& from = revision.sys_period().from();
        const DbTimestamp start(from);
        if (!start.isValid()) {
            continue;
        }
        std::string local;
        try {
            local = start.toLocalDbString(nullptr);
        } catch (const std::out_of_range&) {
            // Before 1970 the C library cannot convert to local time.
            continue;
        }
        auto* item = new QListWidgetItem(icon, QStringLiteral("%1 %2 %3")
                                                   .arg(QString::fromStdString(revision.document_name()), tr("revised"),
                                                        QString::fromStdString(local)));
        // The start is kept exactly as the server sent it, beside the local time in the label.
        // revisionClicked sends it back as the key of the revision, and the converted text could
        // not serve for that.
        item->setData(recorditems::RevisionStartRole, QString::fromStdString(from));
        m_revisionHistoryListWidget->addItem(item);
    }
    if (m_revisionHistoryListWidget->count() > 0) {
        m_revisionHistoryListWidget->scrollToTop();
    }
}

void DocumentEditorView::revisionClicked(QListWidgetItem* listWidgetItem)
{
    if (!listWidgetItem) {
        return;
    }
    const std::string start = listWidgetItem->data(recorditems::RevisionStartRole).toString().toStdString();
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(documentId());
    // Start and end are the same moment, the beginning of the chosen revision, so the request
    // names a point in time rather than a span.
    request.mutable_sys_period()->set_from(start);
    request.mutable_sys_period()->set_to(start);
    const auto revision =
        ServerCall(common::SelectDocument, common::ShowRevision).call<zarv::data::SelectDocumentReply>(request);
    if (revision) {
        showRevision(*revision);
    } else {
        statusBar()->showMessage(revision.failureText());
    }
}

void DocumentEditorView::displayDocumentRevisionHandler(const std::string& reply)
{
    zarv::data::SelectDocumentReply revision;
    if (!revision.ParseFromString(reply)) {
        // A failed parse can leave part of the message behind. Clearing it gives a reply without
        // documents, for which showRevision leaves the editor empty.
        revision.Clear();
    }
    showRevision(revision);
}

void DocumentEditorView::showRevision(const zarv::data::SelectDocumentReply& revision)
{
    // Clearing comes first, so the previous revision's text does not stay on show under a newly
    // clicked entry. The new text is set only if the reply holds exactly one document; with none
    // or several the view stays empty.
    m_revisionTextDocument->clear();
    if (revision.document_size() == 1) {
        m_revisionTextDocument->setHtml(DecodeBody(revision.document(0).document_body()));
    }
}

void DocumentEditorView::toggleUrlAttachments(bool checked)
{
    // Closing the dock needs no work, because this view changes neither the editor's document nor
    // its permissions.
    if (!checked) {
        return;
    }
    zarv::data::SelectDocumentWebpageRequest request;
    request.set_document_webpage_document_id(documentId());
    const auto pages =
        ServerCall(common::SelectDocumentWebpage).call<zarv::data::SelectDocumentWebpageReply>(request);
    if (pages) {
        listWebpages(*pages);
    } else {
        statusBar()->showMessage(pages.failureText());
    }
}

void DocumentEditorView::selectDocumentUrlsHandler(const std::string& reply)
{
    zarv::data::SelectDocumentWebpageReply pages;
    if (pages.ParseFromString(reply)) {
        listWebpages(pages);
    }
}

// Makes m_heldWebpages, which maps each URL to its description, match the reply, and passes each
// page to the dock through addUrl. Pages whose URL fails isSecure enter neither the map nor the
// dock.
void DocumentEditorView::listWebpages(const zarv::data::SelectDocumentWebpageReply& pages)
{
    m_heldWebpages.clear();
    for (const zarv::data::DocumentWebpage& page : pages.document_webpage()) {
        Url url(QString::fromStdString(page.document_webpage_url()));
        if (!url.isSecure()) {
            continue;
        }
        url.setDocumentId(DbId(page.document_webpage_document_id()));
        url.setDescription(QString::fromStdString(page.document_webpage_description()));
        m_heldWebpages.insert(url.toString(), url.getDescription());
        emit addUrl(url);
    }
}

// Rebuilds the dock's list from the last state known from the server, without asking it again. It
// is called when a change could not be sent or was not accepted. Clearing the list destroys its
// items, so a caller must not use an item pointer afterwards.
void DocumentEditorView::showHeldWebpages()
{
    m_urlDockWidget->urlListWidget()->clear();
    m_urlDockWidget->descriptionLabel()->setText(QStringLiteral(" "));
    for (auto page = m_heldWebpages.cbegin(); page != m_heldWebpages.cend(); ++page) {
        Url url(page.key());
        url.setDocumentId(DbId(documentId()));
        url.setDescription(page.value());
        emit addUrl(url);
    }
}

void DocumentEditorView::loadUrl(const Url& url)
{
    // A URL that fails the test is ignored without a message; others are handed to the desktop's
    // handler for them.
    if (url.isSecure()) {
        QDesktopServices::openUrl(url);
    }
}

void DocumentEditorView::newUrl(const Url& url)
{
    if (!url.isSecure()) {
        return;
    }
    const std::string text(url);
    zarv::data::InsertDocumentWebpageRequest request;
    zarv::data::DocumentWebpage& page = *request.mutable_document_webpage();
    page.set_document_webpage_document_id(documentId());
    page.set_document_webpage_url(text);
    // The hash is made from the same string form that editUrl and removeUrl use. Those send only
    // the hash, not the URL, so a different form here would leave them unable to name this page.
    page.set_document_webpage_url_hash(HashUrl(text));
    page.set_document_webpage_description(url.getDescription().toStdString());
    page.set_document_webpage_properties(0);
    std::string payload;
    if (!request.SerializeToString(&payload)) {
        showHeldWebpages();
        return;
    }
    if (sendWebpageChange(common::InsertDocumentWebpage, payload, QT_TR_NOOP("WebpageNotAdded"), url)) {
        m_heldWebpages.insert(url.toString(), url.getDescription());
    }
}

// Only the description can be changed: the request carries no URL, just the document id and the
// URL's hash to name the page.
void DocumentEditorView::editUrl(const Url& url)
{
    if (url.isEmpty()) {
        return;
    }
    zarv::data::UpdateDocumentWebpageRequest request;
    zarv::data::DocumentWebpage& page = *request.mutable_document_webpage();
    page.set_document_webpage_document_id(documentId());
    page.set_document_webpage_url_hash(HashUrl(std::string(url)));
    page.set_document_webpage_description(url.getDescription().toStdString());
    std::string payload;
    if (!request.SerializeToString(&payload)) {
        showHeldWebpages();
        return;
    }
    if (sendWebpageChange(common::UpdateDocumentWebpage, payload, QT_TR_NOOP("WebpageNotChanged"), url)) {
        // The held description follows only after acceptance. Had it been changed earlier,
        // showHeldWebpages would bring back a text that the server does not have.
        m_heldWebpages.insert(url.toString(), url.getDescription());
    }
}

void DocumentEditorView::removeUrl(QListWidgetItem* item)
{
    if (!item) {
        return;
    }
    // The URL is copied out of the item before anything is asked or sent, since the item may be
    // gone by the time a refusal has been handled.
    const Url url(item->text());
    if (url.isEmpty()) {
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), tr("DeleteWebpageConfirmationWindowTitle"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setInformativeText(tr("DeleteWebpageConfirmation").arg(url.toDisplayString()));
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok) {
        return;
    }
    zarv::data::DeleteDocumentWebpageRequest request;
    request.set_document_webpage_document_id(documentId());
    request.set_document_webpage_user_id(LoggedOnUser().user_id());
    request.set_document_webpage_url_hash(HashUrl(std::string(url)));
    std::string payload;
    if (!request.SerializeToString(&payload)) {
        // The item is still in the list at this point, so unlike in newUrl and editUrl nothing has
        // to be restored.
        return;
    }
    if (sendWebpageChange(common::DeleteDocumentWebpage, payload, QT_TR_NOOP("WebpageNotRemoved"), url)) {
        m_heldWebpages.remove(url.toString());
        // The item may be touched only after success. When the call returns false,
        // showHeldWebpages has already cleared the list and its items with it.
        delete item;
    }
}

// Sends one web page change and returns true only if the server accepted it; the caller then
// brings m_heldWebpages up to date. On a refusal or a missing reply it restores the list and tells
// the user. notDoneText is a literal marked by the caller with QT_TR_NOOP and translated here.
bool DocumentEditorView::sendWebpageChange(common::Opcode majorOpcode,
                                           const std::string& payload,
                                           const char* notDoneText,
                                           const Url& url)
{
    const std::optional<ReplyVerdict> verdict = sendRequest(majorOpcode, common::Untagged, payload, Failures::ToCaller);
    if (verdict && verdict->accepted()) {
        return true;
    }
    // The list goes back to what the server holds.
    showHeldWebpages();
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    tr(notDoneText).arg(url.toDisplayString()), QMessageBox::Ok, this);
    box.setInformativeText(verdict ? ReplyFailureText(*verdict) : Linguist::tr("NoReplyFromServer"));
    box.exec();
    return false;
}

