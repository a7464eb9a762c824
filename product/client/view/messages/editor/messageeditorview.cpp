/*
 * Puts together the window in which one message is written: the body's editor above a pane with
 * the chain it answers, and a tool bar of addressees, subject and attachments. The constructor
 * makes the widgets, registers the reply handlers, connects the signals and then fills the parts.
 * The work on the message is handed to member objects that are all given m_message, and server
 * replies return to them through m_replyTable. One pane is active at a time: focus entering a pane
 * rewires the clipboard, find and output actions to it, and the enabled state of the actions must
 * follow both the active pane and whether the body may be edited.
 */
#include "product/client/view/messages/editor/messageeditorview.h"

#include "library/database/lib/dbid.h"
#include "library/gui/framework/changebatch.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/replytable.h"
#include "library/gui/framework/resourceicon.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/provensteps.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/editor/messageeditorsupport.h"

#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertmessagedocumentreply3.pb.h"
#include "insertmessageuserreply3.pb.h"
#include "logeventpastemessagefromclipboardrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "updatemessagereply3.pb.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using messageeditor::DecodeBody;
using messageeditor::FromUtf8;
using messageeditor::Tr;

constexpr const char* MessageEditorContext = "MessageEditorView";
const QString WindowIcon = QStringLiteral(":icons/32x32/message-edit.png");
const AbstractViewWindow::ActionTexts AttachDocumentTexts = {"AttachDocument", ":icons/32x32/document-create.png",
                                                             nullptr, nullptr};
const AbstractViewWindow::ActionTexts VerifyDocumentKeysTexts = {"VerifyDocumentKeys", ":icons/32x32/key.png", nullptr,
                                                                 nullptr};

// Whether the message answers or forwards another, whose chain the reader
// pane shows.
bool HasParentChain(const zarv::data::Message& message)
{
    // All three conditions count: a message with a real parent id but the relation NONE has no
    // chain, and neither has one whose id is the null id.
    return message.has_message_parent_id() && message.message_parent_id() != DbId::m_NullId
           && message.has_message_parent_relation()
           && message.message_parent_relation() != zarv::data::Message::PARENT_RELATION_NONE;
}

QPushButton* NewButton(const char* text, QWidget* parent)
{
    auto* button = new QPushButton(Tr(text), parent);
    // The text id doubles as the object name, so the name stays the same whatever language the
    // label is translated into.
    button->setObjectName(QString::fromLatin1(text));
    return button;
}

QLineEdit* NewLineEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QToolButton* NewToolButton(const char* icon, const char* toolTip, const char* name)
{
    // Made without a parent: the button gets one when its layout is set on the container in
    // initializeAddresseeToolBar.
    auto* button = new QToolButton;
    button->setIcon(ResourceIcon(QString::fromLatin1(icon)));
    button->setToolTip(Tr(toolTip));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// C++ builds members in the order the class declares them, not in the order written here. The line
// edits, the list and the document must therefore be declared before the parts that are handed
// their pointers.
MessageEditorView::MessageEditorView(const zarv::data::Message& message, QWidget* parent)
    : TextEditorView<MessageEditor>(parent)
    // A checked copy box lets the keyboard select the chain's text too.
    , MessageReaderMixin(*this, Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)
    , m_message(message)
    , m_attachMenu(m_fileMenu->addMenu(Tr("Attach")))
    , m_attachDocumentAction(createAction(m_attachMenu, MessageEditorContext, AttachDocumentTexts))
    , m_verifyDocumentKeysAction(createAction(m_toolsMenu, MessageEditorContext, VerifyDocumentKeysTexts))
    , m_addresseeToolBar(new QToolBar(this))
    , m_sendPushButton(NewButton("Send", m_addresseeToolBar))
    , m_discardPushButton(NewButton("Discard", m_addresseeToolBar))
    , m_toPushButton(NewButton("To", m_addresseeToolBar))
    , m_toLineEdit(NewLineEdit("to", m_addresseeToolBar))
    , m_ccPushButton(NewButton("Cc", m_addresseeToolBar))
    , m_ccLineEdit(NewLineEdit("cc", m_addresseeToolBar))
    , m_bccPushButton(NewButton("Bcc", m_addresseeToolBar))
    , m_bccLineEdit(NewLineEdit("bcc", m_addresseeToolBar))
    , m_subjectPushButton(NewButton("Subject", m_addresseeToolBar))
    , m_subjectLineEdit(NewLineEdit("subject", m_addresseeToolBar))
    , m_documentsListWidget(new QListWidget(m_addresseeToolBar))
    , m_attachDocumentToolButton(NewToolButton(":icons/32x32/add.png", "AddDocument", "addDocument"))
    , m_detachDocumentToolButton(NewToolButton(":icons/32x32/remove.png", "RemoveDocument", "removeDocument"))
    , m_verifyDocumentKeysToolButton(NewToolButton(":icons/32x32/key.png", "VerifyDocuments", "verifyDocuments"))
    , m_textDocument(new TextDocument(this))
    , m_addressees(*this, m_message, m_toLineEdit, m_ccLineEdit, m_bccLineEdit)
    , m_attachments(*this, m_message, m_documentsListWidget)
    , m_keyCheck(*this, m_message, m_attachments)
    , m_saving(*this, m_message, m_textDocument, m_subjectLineEdit)
    , m_closing(*this, m_message, m_textDocument, m_keyCheck, m_saving, [this]() { copyWholeText(); })
{
    m_documentsListWidget->setObjectName(QStringLiteral("documents"));
    connect(m_attachDocumentAction, &QAction::triggered, this, &MessageEditorView::attachDocument);
    // The lambda keeps the signal's checked flag away from verifyDocumentKeys, whose int parameter
    // would accept a bool as 0 or 1.
    connect(m_verifyDocumentKeysAction, &QAction::triggered, this, [this]() { verifyDocumentKeys(0); });

    using Takes = ReplyTable::Takes;
    // Registered without OwnSuccesses, so updates from other windows arrive too; takeUpdate tells
    // them from this window's own save.
    m_replyTable.add(common::UpdateMessage, ReplyTable::AnyMinor, this, &MessageEditorView::messageUpdated);
    m_replyTable.add(common::DeleteMessageDocument, ReplyTable::AnyMinor, this,
                     &MessageEditorView::messageDocumentDeleted);
    // The window's own opening of an attached document.
    m_replyTable.add(common::SelectDocument, common::OpenDocumentEditorView, this,
                     &MessageEditorView::documentsSelected, Takes::OwnSuccesses);
    // A deletion of the message, from this window's Discard or elsewhere.
    m_replyTable.add(common::DeleteMessage, ReplyTable::AnyMinor, this, &MessageEditorView::messageDeleted);
    // This window's own changes, judged for the part that sent them, which
    // tells their failures.
    m_replyTable.add<zarv::data::InsertMessageUserReply>(common::InsertMessageUser, ReplyTable::AnyMinor,
                                                         Takes::OwnSuccesses, nullptr);
    m_replyTable.add<zarv::data::DeleteMessageUserReply>(common::DeleteMessageUser, ReplyTable::AnyMinor,
                                                         Takes::OwnSuccesses, nullptr);
    m_replyTable.add<zarv::data::InsertMessageDocumentReply>(common::InsertMessageDocument, ReplyTable::AnyMinor,
                                                             Takes::OwnSuccesses, nullptr);
    m_replyTable.add<zarv::data::InsertDocumentKeyReply>(common::InsertDocumentKey, ReplyTable::AnyMinor,
                                                         Takes::OwnSuccesses, nullptr);

    connectSignals();
    // Every lookup of the opening that failed is named on the status bar,
    // not only the last.
    ChangeBatch lookups(*this, NotDone::OnStatusBar, ChangeBatch::Gathers::WindowLines);
    // The batch above lives to the end of the constructor, so each of these steps runs inside it.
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
    initializeAddresseeToolBar();
    initializeMessageEditor();
    initializeDocumentsListWidget();
    initializeMessageReader();
    restoreGeometrySettings();
}

MessageEditorView::~MessageEditorView() = default;

// Construction

void MessageEditorView::connectSignals()
{
    TextReader* reader = chainReader();
    for (QLineEdit* edit : {m_toLineEdit, m_ccLineEdit, m_bccLineEdit}) {
        // The three edits share one slot, which ignores the text it is given and looks at all
        // three again.
        connect(edit, &QLineEdit::textChanged, this, &MessageEditorView::addressLineEditTextChanged);
    }
    connect(m_documentsListWidget, &QListWidget::itemDoubleClicked, this, &MessageEditorView::openDocument);
    // What leaves the reader pane by any way follows the Copy action.
    reader->setCopyAction(m_copyAction);
    // With this policy Qt emits customContextMenuRequested instead of showing the pane's standard
    // menu.
    reader->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(reader, &QWidget::customContextMenuRequested, this, &MessageEditorView::messageReaderContextMenuEvent);

    // A message that answers none has an empty chain pane: a click on it
    // leaves the editor pane active.
    if (HasParentChain(m_message)) {
        connectFilters({m_copyAction, m_selectAllAction, m_exportToTextFileAction, m_exportToPdfFileAction,
                        m_printAction, m_printPreviewAction});
        // These two slots move the window between its panes. Without them the editor pane stays
        // active, as initializeWindow left it.
        connect(m_textEditor, &AbstractTextReader::focusIn, this, &MessageEditorView::focusInTextEditor);
        connect(reader, &AbstractTextReader::focusIn, this, &MessageEditorView::focusInMessageReader);
    }

    connect(m_saveAction, &QAction::triggered, this, &MessageEditorView::saveMessage);
    connect(m_exportToTextFileAction, &QAction::triggered, this, &MessageEditorView::exportMessageToTextFile);
    connect(m_exportToPdfFileAction, &QAction::triggered, this, &MessageEditorView::exportMessageToPdfFile);
    connect(m_printAction, &QAction::triggered, this, &MessageEditorView::printMessage);
    connect(m_printPreviewAction, &QAction::triggered, this, &MessageEditorView::printPreviewMessage);

    auditUsesOf(m_textEditor);
    auditUsesOf(reader);

    // Cut, Copy and Paste take two steps: the action makes the window emit its own signal, and
    // that signal goes to whichever pane was wired to it last by connectTextEditor or
    // connectMessageReader.
    connect(m_cutAction, &QAction::triggered, this, &MessageEditorView::cutMessageToClipboard);
    connect(m_copyAction, &QAction::triggered, this, &MessageEditorView::copyMessageToClipboard);
    connect(m_pasteAction, &QAction::triggered, this, &MessageEditorView::pasteMessageFromClipboard);
    // The way back from the editor: it reports how many bytes were cut or pasted, and the slots
    // pass the number on for the audit.
    connect(m_textEditor, &AbstractTextEditor::cutBytesToClipboard, this, &MessageEditorView::cutBytesToClipboard);
    connect(m_textEditor, &AbstractTextEditor::pasteBytesFromClipboard, this,
            &MessageEditorView::pasteBytesFromClipboard);

    connect(m_sendPushButton, &QPushButton::clicked, this, &MessageEditorView::send);
    connect(m_discardPushButton, &QPushButton::clicked, this, &MessageEditorView::discard);
    connect(m_toPushButton, &QPushButton::clicked, this, &MessageEditorView::addUsersTo);
    connect(m_ccPushButton, &QPushButton::clicked, this, &MessageEditorView::addUsersCc);
    connect(m_bccPushButton, &QPushButton::clicked, this, &MessageEditorView::addUsersBcc);
    connect(m_subjectPushButton, &QPushButton::clicked, this, &MessageEditorView::editSubject);
    connect(m_attachDocumentToolButton, &QToolButton::clicked, this, &MessageEditorView::attachDocument);
    connect(m_detachDocumentToolButton, &QToolButton::clicked, this, &MessageEditorView::detachDocument);
    connect(m_verifyDocumentKeysToolButton, &QToolButton::clicked, this, [this]() { verifyDocumentKeys(0); });
}

void MessageEditorView::initializeWindow()
{
    // Sets the first caption by hand, as the document's modificationChanged signal is connected
    // only later, in initializeMessageEditor.
    modificationChanged(false);
    setWindowIcon(ResourceIcon(WindowIcon));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(m_textEditor);
    layout->addWidget(chainReader());
    layout->addLayout(newFilterRow());
    setCentralWidget(central);

    m_addressees.showHeld();
    // The subject is not typed here: it changes through the Subject button, which leads to
    // MessageEditorSaving::editSubject.
    m_subjectLineEdit->setReadOnly(true);
    m_subjectLineEdit->setText(FromUtf8(m_message.message_subject()));
    // Called by hand because a line edit that was empty and stays empty emits no textChanged: a
    // message without addressees must still start with Send disabled.
    addressLineEditTextChanged(QString());
    // Makes the editor pane the active one before any focus event arrives. Null will do, as the
    // slot does not look at its event.
    focusInTextEditor(nullptr);
}

void MessageEditorView::initializeFileMenu()
{
    AbstractTextEditorView::initializeFileMenu();
    // The constructor added the Attach menu before the base class filled the File menu, so it is
    // taken out and put in again at its place. removeAction does not delete it. The order becomes
    // Attach, separator, Save.
    m_fileMenu->removeAction(m_attachMenu->menuAction());
    m_fileMenu->insertMenu(m_saveAction, m_attachMenu);
    m_fileMenu->insertSeparator(m_saveAction);
}

void MessageEditorView::initializeEditMenu()
{
    AbstractTextEditorView::initializeEditMenu();
}

void MessageEditorView::initializeViewMenu()
{
    AbstractTextEditorView::initializeViewMenu();
    m_viewMenuAction->setVisible(false);
}

void MessageEditorView::initializeToolsMenu()
{
    AbstractTextEditorView::initializeToolsMenu();
    m_toolsMenu->insertSeparator(m_verifyDocumentKeysAction);
}

void MessageEditorView::initializeAddresseeToolBar()
{
    // Send takes the spare height of its column, while Discard keeps the fixed height of a push
    // button.
    m_sendPushButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    QSizePolicy listPolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    listPolicy.setHeightForWidth(true);
    m_documentsListWidget->setSizePolicy(listPolicy);
    m_documentsListWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list sorts itself, so a row number is no lasting handle on a document: adding another
    // may move it.
    m_documentsListWidget->setSortingEnabled(true);

    auto* sendColumn = new QVBoxLayout;
    sendColumn->addWidget(m_sendPushButton);
    sendColumn->addWidget(m_discardPushButton);

    auto* grid = new QGridLayout;
    const std::pair<QPushButton*, QLineEdit*> rows[] = {{m_toPushButton, m_toLineEdit},
                                                        {m_ccPushButton, m_ccLineEdit},
                                                        {m_bccPushButton, m_bccLineEdit},
                                                        {m_subjectPushButton, m_subjectLineEdit}};
    // The bound must be kept equal to the number of rows in the table above; a fifth pair would
    // otherwise never reach the grid.
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(rows[row].first, row, 1);
        grid->addWidget(rows[row].second, row, 2);
    }

    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addStretch();
    buttonColumn->addWidget(m_attachDocumentToolButton);
    buttonColumn->addStretch();
    buttonColumn->addWidget(m_detachDocumentToolButton);
    buttonColumn->addStretch();
    // Five stretches share the spare height of this column. The two that meet here make a double
    // gap, which sets the key button apart from the add and remove pair.
    buttonColumn->addStretch();
    buttonColumn->addWidget(m_verifyDocumentKeysToolButton);
    buttonColumn->addStretch();

    // A tool bar takes widgets, not layouts, so one container carries the whole row. Its layout
    // also becomes the way by which the widgets in the nested layouts get their parent.
    auto* container = new QWidget(m_addresseeToolBar);
    auto* row = new QHBoxLayout(container);
    row->addLayout(sendColumn);
    row->addLayout(grid);
    row->addWidget(m_documentsListWidget);
    row->addLayout(buttonColumn);

    // QMainWindow's saveState and restoreState know a tool bar by its object name, so a layout
    // stored under this name no longer fits once it is changed.
    m_addresseeToolBar->setObjectName(QStringLiteral("AddresseeToolBar"));
    m_addresseeToolBar->setWindowTitle(Tr("AddresseeToolbar"));
    m_addresseeToolBar->setMovable(false);
    m_addresseeToolBar->setFloatable(false);
    m_addresseeToolBar->addWidget(container);
    // Inserted before the standard tool bar, with a break between them, so the addressees have a
    // row of their own above it.
    insertToolBar(m_standardToolBar, m_addresseeToolBar);
    insertToolBarBreak(m_standardToolBar);
}

void MessageEditorView::initializeMessageEditor()
{
    // The editor does not take ownership: the document was made with the window as its parent and
    // goes with it.
    m_textEditor->setDocument(m_textDocument);
    connect(m_textDocument, &QTextDocument::modificationChanged, this, &MessageEditorView::modificationChanged);
    // A long body comes in steps while the window takes input, read-only
    // until it is whole: an edit meanwhile could not be told from the steps'
    // appending.
    // A body too costly to show with its formatting shows as its plain text,
    // which no save may write in its place: it is not edited then.
    PageSteps& bodySteps = PageSteps::Of(*m_textDocument);
    bodySteps.setViewer(m_textEditor);
    bodySteps.setPlainNotice(Tr("BodyShownAsPlainText"));
    bodySteps.setUncheckedNotice(Tr("BodyUncheckedShownAsPlainText"));
    // The connections must stand before show is called below, or a start signalled from within it
    // would leave the body open to edits. With m_textEditor as context they end when the editor is
    // destroyed.
    connect(&bodySteps, &PageSteps::started, m_textEditor, [this] { holdBody(true); });
    connect(&bodySteps, &PageSteps::shownPlain, m_textEditor, [this] { holdBody(true); });
    // When the last step is in, the body is unlocked only if it shows with its formatting; one
    // shown as plain text stays read-only.
    connect(&bodySteps, &PageSteps::whole, m_textEditor, [this, &bodySteps] { holdBody(bodySteps.showsPlain()); });
    // A paste comes in steps too: the controls are off until it is whole.
    connect(&DocumentFilling::Of(*m_textDocument), &DocumentFilling::changed, this, &MessageEditorView::followEditable);
    // The lambda owns its decoded copy of the body, so whenever the steps are made, a later change
    // to m_message cannot alter what they show.
    bodySteps.show([body = DecodeBody(m_message.message_body())] { return richtextintake::EditingSteps(body); });
    // Putting the stored body into the document is no edit of the user's, so the flag that decides
    // whether a save writes the body starts out clear.
    m_textDocument->setModified(false);
    m_textEditor->setFocus(Qt::OtherFocusReason);
    // setModified emits its signal only when the flag changes, so the caption is set here for the
    // case that it was clear already.
    modificationChanged(false);
}

void MessageEditorView::initializeDocumentsListWidget()
{
    m_attachments.listHeld();
}

void MessageEditorView::initializeMessageReader()
{
    if (m_message.has_message_parent_chain_cache()) {
        // One too long to read cheaply is built again from the bodies.
        const std::optional<HtmlParts> page = HtmlParts::FromMarked(m_message.message_parent_chain_cache());
        // The cache serves this first showing at most. It is dropped whether or not it could be
        // read, so m_message does not go on carrying it.
        m_message.clear_message_parent_chain_cache();
        if (page) {
            chainReader()->showPage(*page);
            return;
        }
    }
    // Reached without a cache, or with one that gave no page. A message that answers none also
    // comes here, and its pane is cleared.
    displayFilteredChain();
}

void MessageEditorView::displayFilteredChain()
{
    // Whatever the pane showed was rendered under other filters: unless the
    // chain is shown again under the boxes' states, it goes before a box can
    // offer a use of the pane's text.
    if (!HasParentChain(m_message)) {
        forgetShownChain();
        chainReader()->clear();
        return;
    }
    // The parent's read and its chain's end by one deadline.
    const ActionDeadline showing;
    // The deadline object is not named again: it works by staying in scope until the function
    // returns, so it must not be moved into a narrower block.
    zarv::data::SelectMessageRequest request;
    request.set_message_id(m_message.message_parent_id());
    const auto parent = OneRecord<zarv::data::Message>::Read(
        ServerCall(common::SelectMessage).call<zarv::data::SelectMessageReply>(request),
        &zarv::data::SelectMessageReply::message);
    if (!parent) {
        // No parent, or two, is no chain either: the pane says that the
        // conversation could not be loaded, in the chain's own words.
        forgetShownChain();
        displayChainNotLoaded();
        return;
    }
    displayFilteredMessageChain(*parent);
}

// Caption and Send

void MessageEditorView::modificationChanged(bool changed)
{
    // A subject "Plan" gives "Plan*" while modified and "Plan" otherwise. Both parts go into one
    // arg call: with chained calls, a subject that itself contains %2 would have it replaced.
    const QString title =
        QStringLiteral("%1%2").arg(FromUtf8(m_message.message_subject()), changed ? QStringLiteral("*") : QString());
    setSessionCaption(title);
}

void MessageEditorView::addressLineEditTextChanged(const QString&)
{
    // One filled line is enough: with To and Bcc empty, a name in Cc alone enables Send.
    m_sendPushButton->setEnabled(!m_toLineEdit->text().isEmpty() || !m_ccLineEdit->text().isEmpty()
                                 || !m_bccLineEdit->text().isEmpty());
}

// Active pane

void MessageEditorView::disconnectPanes()
{
    // Leaves neither pane wired. Until a connect function sets a new reader, m_outputs has none to
    // export or print.
    m_outputs.setReader(nullptr);
    // The null receiver and slot are wildcards, so whichever pane was connected is dropped without
    // asking which. Any other listener to these three signals would be dropped with it.
    disconnect(this, &MessageEditorView::cutToClipboard, nullptr, nullptr);
    disconnect(this, &MessageEditorView::copyToClipboard, nullptr, nullptr);
    disconnect(this, &MessageEditorView::pasteFromClipboard, nullptr, nullptr);
    for (QAction* action : {m_selectAllAction, m_findAction, m_replaceAction}) {
        // The actions lose every handler of triggered, whoever connected it. A further handler for
        // one of these three has to be connected again at each change of pane.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
    }
}

void MessageEditorView::connectTextEditor(bool connected)
{
    // Disconnecting first keeps each connection single. If focus entered the editor twice without
    // it, one Paste would be delivered twice and insert the text two times.
    disconnectPanes();
    if (!connected) {
        return;
    }
    MessageEditor* editor = m_textEditor;
    // From here on, export, print and preview work on the editor's text.
    m_outputs.setReader(editor);
    connect(this, &MessageEditorView::cutToClipboard, editor, &AbstractTextEditor::cutToClipboard);
    connect(this, &MessageEditorView::copyToClipboard, editor, &AbstractTextReader::copyToClipboard);
    connect(this, &MessageEditorView::pasteFromClipboard, editor, &AbstractTextEditor::pasteFromClipboard);
    connect(m_selectAllAction, &QAction::triggered, editor, &QTextEdit::selectAll);
    connect(m_findAction, &QAction::triggered, editor, &AbstractTextReader::findText);
    connect(m_replaceAction, &QAction::triggered, editor, &TextEditor::replaceText);
}

void MessageEditorView::connectMessageReader(bool connected)
{
    disconnectPanes();
    if (!connected) {
        return;
    }
    TextReader* reader = chainReader();
    m_outputs.setReader(reader);
    // Cut, Paste and Replace get no receiver here: while the chain pane is active, they reach
    // neither pane.
    connect(this, &MessageEditorView::copyToClipboard, reader, &AbstractTextReader::copyToClipboard);
    connect(m_selectAllAction, &QAction::triggered, reader, &QTextEdit::selectAll);
    connect(m_findAction, &QAction::triggered, reader, &AbstractTextReader::findText);
}

void MessageEditorView::holdBody(bool readOnly)
{
    // The editor's state is set first, because the controls are then brought into line with it.
    m_textEditor->setReadOnly(readOnly);
    followEditable();
}

void MessageEditorView::followEditable()
{
    // Runs when the body is locked as well as when it is released, so true says that the editor
    // pane is active, not that the body may be edited. With the chain pane active, nothing is
    // turned on: a body released meanwhile gets its editing actions back when focus returns to the
    // editor.
    if (m_editorPaneActive) {
        setActionsEnabled(true);
    } else {
        disableEditingWhileReadOnly();
    }
    enableIndents();
}

void MessageEditorView::enableIndents()
{
    // setActionsEnabled leaves the indents alone: they edit the body whichever
    // pane is active, and only while it may be edited.
    for (QAction* action : {m_increaseIndentAction, m_decreaseIndentAction}) {
        action->setEnabled(isTextEditable());
    }
}

void MessageEditorView::focusInTextEditor(QFocusEvent*)
{
    // Set before anything else, as followEditable goes by this flag when a load or a paste later
    // locks or releases the body.
    m_editorPaneActive = true;
    setActionsEnabled(true);
    enableIndents();
    enableMessageReaderWidgets(false);
    connectTextEditor(true);
}

void MessageEditorView::focusInMessageReader(QFocusEvent*)
{
    m_editorPaneActive = false;
    setActionsEnabled(false);
    // Comes after setActionsEnabled(false), so that Find, which this call turns on, has the last
    // word and stays usable in the chain pane.
    enableMessageReaderWidgets(true);
    connectMessageReader(true);
    // Runs last, so that the filter boxes are applied on top of the general enabling above.
    filterMessageReader();
}

void MessageEditorView::enableMessageReaderWidgets(bool enabled)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_filterContentsLabel, m_filterCopiedToClipboardCheckBox, m_filterExportedToTextFileCheckBox,
             m_filterExportedToPdfFileCheckBox, m_filterPrintedCheckBox}) {
        widget->setEnabled(enabled);
    }
    // Find is only turned on here, never off: when the editor pane takes over, it stays as
    // setActionsEnabled(true) left it just before.
    if (enabled) {
        m_findAction->setEnabled(true);
    }
}

void MessageEditorView::filterMessageReader()
{
    // Each handler is given the present state of its box by hand, since a change of pane toggles
    // no box and so brings no signal.
    filterEditCopyStateChanged(m_filterCopiedToClipboardCheckBox->checkState());
    filterExportToTextFileStateChanged(m_filterExportedToTextFileCheckBox->checkState());
    filterExportToPdfFileStateChanged(m_filterExportedToPdfFileCheckBox->checkState());
    filterPrintStateChanged(m_filterPrintedCheckBox->checkState());
}

// Context menu, export, print, copy and paste

void MessageEditorView::messageReaderContextMenuEvent(const QPoint& point)
{
    // The menu borrows the window's own actions, so their enabled state and handlers are the same
    // as in the menu bar, and they outlive this local menu. exec returns once the menu is closed.
    QMenu menu(this);
    menu.addAction(m_copyAction);
    menu.addSeparator();
    menu.addAction(m_selectAllAction);
    menu.addSeparator();
    menu.addAction(m_findAction);
    menu.exec(chainReader()->mapToGlobal(point));
}

void MessageEditorView::exportMessageToTextFile()
{
    // Which pane is exported was settled by the last setReader call. The same holds for the PDF
    // file, the print and the preview below.
    m_outputs.exportToTextFile();
}

void MessageEditorView::exportMessageToPdfFile()
{
    m_outputs.exportToPdfFile();
}

void MessageEditorView::printMessage()
{
    m_outputs.print();
}

void MessageEditorView::printPreviewMessage()
{
    m_outputs.printPreview();
}

void MessageEditorView::cutMessageToClipboard()
{
    emit cutToClipboard();
}

void MessageEditorView::copyMessageToClipboard()
{
    emit copyToClipboard();
}

void MessageEditorView::copyWholeText()
{
    // As the user copies it: from the editor pane, audited.
    focusInTextEditor(nullptr);
    // Replaces the user's selection. The call above has rewired copyToClipboard, so the signal
    // reaches the editor even if the chain pane was active before.
    m_textEditor->selectAll();
    emit copyToClipboard();
}

void MessageEditorView::pasteMessageFromClipboard()
{
    emit pasteFromClipboard();
}

void MessageEditorView::cutBytesToClipboard(unsigned int bytesOut)
{
    // A cut takes the text out as a copy does.
    copyBytesToClipboard(bytesOut);
}

void MessageEditorView::pasteBytesFromClipboard(unsigned int bytesIn)
{
    // Hands on only the number of bytes, not the pasted text.
    sendAudit<zarv::data::LogEventPasteMessageFromClipboardRequest>(common::LogEventPasteMessageFromClipboard, bytesIn);
}

// Addressees

void MessageEditorView::addUsersTo()
{
    m_addressees.edit(zarv::data::Message::TO);
}

void MessageEditorView::addUsersCc()
{
    m_addressees.edit(zarv::data::Message::CC);
}

void MessageEditorView::addUsersBcc()
{
    m_addressees.edit(zarv::data::Message::BCC);
}

// Attachments and their keys

void MessageEditorView::attachDocument()
{
    m_attachments.attach();
}

void MessageEditorView::detachDocument()
{
    m_attachments.detach();
}

void MessageEditorView::openDocument(QListWidgetItem* item)
{
    m_attachments.open(item);
}

void MessageEditorView::messageDeleted(const BusReply&,
                                       const zarv::data::DeleteMessageRequest& request,
                                       const zarv::data::DeleteMessageReply&)
{
    // The manager closes the window next; nothing is kept open for a message
    // that is gone.
    if (request.message_id() == m_message.message_id()) {
        // Marked as gone before the closing is ended, so that nothing on the way out still takes
        // the message for one that can be saved.
        m_saving.noteGone();
        m_closing.end();
    }
}

void MessageEditorView::documentsSelected(const BusReply&, const zarv::data::SelectDocumentReply& reply)
{
    // The second half of openDocument: the table passes on only this window's own successful reads
    // that were made to open a document.
    m_attachments.opened(reply);
}

void MessageEditorView::messageDocumentDeleted(const BusReply&,
                                               const zarv::data::DeleteMessageDocumentRequest& request,
                                               const zarv::data::DeleteMessageDocumentReply&)
{
    // Deletions from other windows arrive too. The request, not the reply, is handed on to find
    // the list entry by.
    m_attachments.removeDetached(request);
}

void MessageEditorView::verifyDocumentKeys(int confirmation)
{
    m_keyCheck.verify(confirmation);
}

// Save, subject, Send, Discard and closing

bool MessageEditorView::saveMessage()
{
    // The star in the caption does not go here: it goes when the accepted reply comes back through
    // messageUpdated.
    return m_saving.save();
}

void MessageEditorView::editSubject()
{
    m_saving.editSubject();
}

void MessageEditorView::send()
{
    // Sending belongs to m_closing, which was given the key check and the saving part in the
    // constructor.
    m_closing.send();
}

void MessageEditorView::discard()
{
    // The window is not closed here: a successful deletion comes back to messageDeleted, by the
    // same way as one made elsewhere.
    m_saving.discard();
}

void MessageEditorView::messageUpdated(const BusReply& bus,
                                       const zarv::data::UpdateMessageRequest& request,
                                       const zarv::data::UpdateMessageReply&)
{
    // True only for this window's own save. The caption is then set by hand, because saving a
    // subject alone changes no modified flag and the document would emit nothing, leaving the old
    // subject in the title.
    if (m_saving.takeUpdate(bus, request)) {
        modificationChanged(false);
    }
}

void MessageEditorView::closeEvent(QCloseEvent* event)
{
    // False ignores the event, and Qt then keeps the window open with its text.
    event->setAccepted(m_closing.mayClose());
}
