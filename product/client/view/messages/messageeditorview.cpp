/*
 * Edits one message in a window: its body, subject, addressees and attached documents, with the
 * chain of messages it answers in a reader pane below. Addressees, attachments and keys go to the
 * server at once, one request per row, through sendOwnChange; body and subject travel together as
 * the whole m_message through sendMessageCopy. A successful save is noticed in
 * handleUpdateMessage, which lowers the document's modified flag that closing relies on. Copy,
 * export and print act on the pane focused last, and the byte counts the panes report are sent on
 * as audit events.
 */
#include "product/client/view/messages/messageeditorview.h"

#include "library/common/clock.h"
#include "library/core/lib/registry.h"
#include "library/database/lib/dbid.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/replytable.h"
#include "library/gui/framework/resourceicon.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/settings.h"
#include "library/gui/richtext/textdocument.h"
#include "library/gui/richtext/textreader.h"
#include "library/gui/framework/utils.h"
#include "library/gui/framework/waitcursor.h"
#include "library/network/messagedispatcher.h"
#include "product/client/view/keys/wizards/keywizards.h"

#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagedocumentrequest3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "document3.pb.h"
#include "documents3.pb.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertmessagedocumentreply3.pb.h"
#include "insertmessagedocumentrequest3.pb.h"
#include "insertmessageuserreply3.pb.h"
#include "insertmessageuserrequest3.pb.h"
#include "logeventcopymessagetoclipboardrequest3.pb.h"
#include "logeventexportmessagetopdffilerequest3.pb.h"
#include "logeventexportmessagetotextfilerequest3.pb.h"
#include "logeventpastemessagefromclipboardrequest3.pb.h"
#include "logeventprintmessagerequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectmessagedocumentreply3.pb.h"
#include "selectmessagedocumentrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace {

// The translation context for the ids given to Tr. The translations are filed under this name, so
// changing it here alone would lose them.
constexpr const char* Context = "MessageEditorView";
// In milliseconds, for the warning in discard. The other status bar messages here have no timeout
// and stay until something replaces them.
constexpr int DeleteWarningTimeout = 4000;
// SQLSTATE 23504, which some servers give for a message that another answers.
const std::string ChainedMessageState = "23504";

const QString WindowIcon = QStringLiteral(":icons/32x32/message-edit.png");
const QString KeysIcon = QStringLiteral(":icons/32x32/key.png");

// The size is passed along, so text with an embedded null byte is not cut short at it.
QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The argument is an id, not display text. Qt returns the id itself when it finds no translation,
// so a missing entry shows up as the bare id on screen.
QString Tr(const char* id)
{
    return QCoreApplication::translate(Context, id);
}

// The null mutex means that the singleton is created without locking, so a first call must not
// race with one from another thread.
const zarv::data::User& LoggedOnUser()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser();
}

// Creation dates are stamped on the client, in UTC, at the moment the request for the row is
// built.
std::string UtcNow()
{
    return DbTimestamp(common::Clock::universalTime()).toDbString();
}

// The id is used twice: translated for the label and untranslated for the object name, so that
// finding a button by name does not depend on the language.
QPushButton* NewButton(const char* text, QWidget* parent)
{
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(text));
    return button;
}

QLineEdit* NewLineEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Made without a parent. The button gets its owner when initializeAddresseeToolBar puts it into a
// layout of the container widget.
QToolButton* NewToolButton(const char* icon, const char* toolTip, const char* name)
{
    auto* button = new QToolButton;
    button->setIcon(ResourceIcon(QString::fromLatin1(icon)));
    button->setToolTip(Tr(toolTip));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The body as HTML, decoded as the HTML declares, as UTF-8 otherwise.
QString DecodeBody(const std::string& body)
{
    const QByteArray bytes(body.data(), static_cast<qsizetype>(body.size()));
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid()) {
        return QString::fromUtf8(bytes);
    }
    return decoder.decode(bytes);
}

// Reads the id out of the whole Document that the item carries. An item without one would give the
// id of a default-constructed Document, not an error.
int DocumentIdOf(const QListWidgetItem* item)
{
    return item->data(recorditems::DocumentRole).value<zarv::data::Document>().document_id();
}

// Returns a copy ordered by user id, as set_difference and set_intersection require of both their
// inputs. The incoming order is lost, so the result is for comparing and not for display.
std::vector<zarv::data::User> Sorted(const zarv::data::Users& users)
{
    std::vector<zarv::data::User> sorted(users.user().begin(), users.user().end());
    std::stable_sort(sorted.begin(), sorted.end(), messageeditorview::UserLessOperatorClass());
    return sorted;
}

// `from` less the users of `less`, both sorted.
std::vector<zarv::data::User> Difference(const std::vector<zarv::data::User>& from,
                                         const std::vector<zarv::data::User>& less)
{
    // For example, {2, 5, 8} less {5, 8} gives {2}. Users are matched by id alone, so a changed
    // name does not make a user count as different.
    std::vector<zarv::data::User> result;
    std::set_difference(from.begin(), from.end(), less.begin(), less.end(), std::back_inserter(result),
                        messageeditorview::UserLessOperatorClass());
    return result;
}

}  // namespace

namespace messageeditorview {

// Orders by user id, with users that have no id first: none < 3 < 7. Two users without an id are
// equivalent, since b.has_user_id() is false both ways, which keeps this a strict weak ordering as
// the sort and set algorithms need.
bool UserLessOperatorClass::operator()(const zarv::data::User& a, const zarv::data::User& b) const
{
    return b.has_user_id() && (!a.has_user_id() || a.user_id() < b.user_id());
}

// Asks the server twice, for the message's recipients and for the document's keys, and keeps the
// recipients whose id is not among the key holders. With recipients 4, 7 and 9 and a key for 7
// alone, the result is 4 and 9. An empty result means that nobody lacks a key, which also holds
// for a message without recipients; a failed lookup is a result without a value, so callers must
// test it before reading the list.
ServerResult<zarv::data::Users> GetMessageUsersWithoutDocumentKeyForDocument(int messageId, int documentId)
{
    zarv::data::SelectMessageUserRequest recipientsRequest;
    recipientsRequest.set_message_user_message_id(messageId);
    const auto recipients =
        ServerCall(common::SelectMessageUser).call<zarv::data::SelectMessageUserReply>(recipientsRequest);
    if (!recipients) {
        return ServerResult<zarv::data::Users>(std::nullopt, recipients.verdict());
    }

    zarv::data::SelectDocumentKeyRequest keysRequest;
    keysRequest.set_document_key_document_id(documentId);
    const auto keys = ServerCall(common::SelectDocumentKey).call<zarv::data::SelectDocumentKeyReply>(keysRequest);
    // Without this return a failed key lookup would look like a document without keys, and
    // verifyDocumentKeys would offer to create keys for recipients who may have them.
    if (!keys) {
        return ServerResult<zarv::data::Users>(std::nullopt, keys.verdict());
    }

    // A set, because several keys of one user count as one holder and the loop below needs a quick
    // lookup by id.
    std::set<int> holders;
    for (const zarv::data::DocumentKey& key : keys->document_key()) {
        holders.insert(key.document_key_user().user_id());
    }
    zarv::data::Users lacking;
    for (const zarv::data::Message& row : recipients->message()) {
        if (holders.count(row.message_recipient().user_id()) == 0) {
            *lacking.add_user() = row.message_recipient();
        }
    }
    // The verdict of the second call stands for both, since the first one was accepted to get
    // here.
    return ServerResult<zarv::data::Users>(std::move(lacking), keys.verdict());
}

}  // namespace messageeditorview


// Builds the widgets, registers the replies this window handles, wires the signals and then fills
// the window with several blocking server calls: addressees, attachments and, without a cached
// chain, the parent message. The message is copied into m_message, which from then on is the state
// that saves send.
MessageEditorView::MessageEditorView(const zarv::data::Message& message, QWidget* parent)
    : TextEditorView<MessageEditor>(parent)
    , m_message(message)
    , m_attachMenu(m_fileMenu->addMenu(Tr("Attach")))
    , m_attachDocumentAction(m_attachMenu->addAction(ResourceIcon(QStringLiteral(":icons/32x32/document-create.png")),
                                                     Tr("AttachDocument")))
    , m_verifyDocumentKeysAction(m_toolsMenu->addAction(ResourceIcon(KeysIcon), Tr("VerifyDocumentKeys")))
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
{
    m_documentsListWidget->setObjectName(QStringLiteral("documents"));
    m_attachDocumentAction->setObjectName(QStringLiteral("attachDocument"));
    m_verifyDocumentKeysAction->setObjectName(QStringLiteral("verifyDocumentKeys"));
    connect(m_attachDocumentAction, &QAction::triggered, this, &MessageEditorView::attachDocument);
    // Confirmation 0, as the user asked for the check and expects an answer even when nothing was
    // missing; closeEvent passes 1.
    connect(m_verifyDocumentKeysAction, &QAction::triggered, this, [this]() { verifyDocumentKeys(0); });

    using Takes = ReplyTable::Takes;
    // These two replies change what the window shows, so they have handlers: a save updates the
    // subject and the modified flag, a removed attachment takes its item off the list.
    m_replyTable.add(common::UpdateMessage, ReplyTable::AnyMinor, this, &MessageEditorView::handleUpdateMessage);
    m_replyTable.add(common::DeleteMessageDocument, ReplyTable::AnyMinor, this,
                     &MessageEditorView::handleDeleteMessageDocument);
    // This window's own changes, judged for sendOwnChange, which tells their
    // failures.
    m_replyTable.add<zarv::data::DeleteMessageReply>(common::DeleteMessage, ReplyTable::AnyMinor, Takes::OwnSuccesses,
                                                     nullptr);
    m_replyTable.add<zarv::data::InsertMessageUserReply>(common::InsertMessageUser, ReplyTable::AnyMinor,
                                                         Takes::OwnSuccesses, nullptr);
    m_replyTable.add<zarv::data::DeleteMessageUserReply>(common::DeleteMessageUser, ReplyTable::AnyMinor,
                                                         Takes::OwnSuccesses, nullptr);
    m_replyTable.add<zarv::data::InsertMessageDocumentReply>(common::InsertMessageDocument, ReplyTable::AnyMinor,
                                                             Takes::OwnSuccesses, nullptr);
    m_replyTable.add<zarv::data::InsertDocumentKeyReply>(common::InsertDocumentKey, ReplyTable::AnyMinor,
                                                         Takes::OwnSuccesses, nullptr);

    // The signals are connected before the window is filled, so that the setText calls in
    // initializeWindow already reach addressLineEditTextChanged. The order of the steps below
    // matters too: the addressee toolbar is placed relative to the standard toolbar, which has its
    // own step before it.
    connectSignals();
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
    // Restored last, once the contents are in place; the destructor saves under the same group.
    // The size and position given are the ones passed for a window with no saved geometry.
    Settings().restoreWidgetGeometrySettings(this, Settings::ClassNameGroup, QSize(640, 480), QPoint(64, 48));
}

MessageEditorView::~MessageEditorView()
{
    Settings().saveWidgetGeometrySettings(this, Settings::ClassNameGroup);
}

// Construction

void MessageEditorView::connectSignals()
{
    TextReader* reader = chainReader();
    // The fields are read-only to the user, so these signals come from setText in initializeWindow
    // and addUsersToField. Send follows the texts through them.
    for (QLineEdit* edit : {m_toLineEdit, m_ccLineEdit, m_bccLineEdit}) {
        connect(edit, &QLineEdit::textChanged, this, &MessageEditorView::addressLineEditTextChanged);
    }
    connect(m_documentsListWidget, &QListWidget::itemDoubleClicked, this, &MessageEditorView::openDocument);
    // What leaves the reader pane by any way follows the Copy action.
    reader->setCopyAction(m_copyAction);
    // With the custom policy Qt emits a signal in place of showing the standard menu, whose own
    // entries would not follow the filter checkboxes.
    reader->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(reader, &QWidget::customContextMenuRequested, this, &MessageEditorView::messageReaderContextMenuEvent);

    // The filters and the switching between panes matter just for a message that answers another.
    // Without a parent the focus signals stay unconnected, and the editor remains the active pane
    // that initializeWindow made it.
    if (m_message.message_parent_id() != DbId::m_NullId) {
        // Connected before the four single connections below. Qt calls slots in the order of
        // connection, so a toggled box first reloads the chain and then sets the actions and the
        // text interaction to match.
        for (QCheckBox* box : {m_filterCopiedToClipboardCheckBox, m_filterExportedToTextFileCheckBox,
                               m_filterExportedToPdfFileCheckBox, m_filterPrintedCheckBox}) {
            connect(box, &QCheckBox::stateChanged, this, &MessageEditorView::filterStateChanged);
        }
        connect(m_filterCopiedToClipboardCheckBox, &QCheckBox::stateChanged, this,
                &MessageEditorView::filterEditCopyStateChanged);
        connect(m_filterExportedToTextFileCheckBox, &QCheckBox::stateChanged, this,
                &MessageEditorView::filterExportToTextFileStateChanged);
        connect(m_filterExportedToPdfFileCheckBox, &QCheckBox::stateChanged, this,
                &MessageEditorView::filterExportToPdfFileStateChanged);
        connect(m_filterPrintedCheckBox, &QCheckBox::stateChanged, this, &MessageEditorView::filterPrintStateChanged);
        connect(m_textEditor, &AbstractTextReader::focusIn, this, &MessageEditorView::focusInTextEditor);
        connect(reader, &AbstractTextReader::focusIn, this, &MessageEditorView::focusInMessageReader);
    }

    connect(m_saveAction, &QAction::triggered, this, &MessageEditorView::saveMessage);
    connect(m_exportToTextFileAction, &QAction::triggered, this, &MessageEditorView::exportMessageToTextFile);
    connect(m_exportToPdfFileAction, &QAction::triggered, this, &MessageEditorView::exportMessageToPdfFile);
    connect(m_printAction, &QAction::triggered, this, &MessageEditorView::printMessage);
    connect(m_printPreviewAction, &QAction::triggered, this, &MessageEditorView::printPreviewMessage);

    // Both panes report what leaves them by export or print, and the same slots send the audit
    // event, whichever pane was active.
    for (AbstractTextReader* pane :
         {static_cast<AbstractTextReader*>(m_textEditor), static_cast<AbstractTextReader*>(reader)}) {
        connect(pane, &AbstractTextReader::exportBytesToTextFile, this, &MessageEditorView::exportBytesToTextFile);
        connect(pane, &AbstractTextReader::exportBytesToPdfFile, this, &MessageEditorView::exportBytesToPdfFile);
        connect(pane, &AbstractTextReader::printBytes, this, &MessageEditorView::printBytes);
    }

    connect(m_cutAction, &QAction::triggered, this, &MessageEditorView::cutMessageToClipboard);
    connect(m_copyAction, &QAction::triggered, this, &MessageEditorView::copyMessageToClipboard);
    connect(m_pasteAction, &QAction::triggered, this, &MessageEditorView::pasteMessageFromClipboard);
    // The editor reports cut, copy and paste, the reader below copy alone, as nothing can be cut
    // from it or pasted into it.
    connect(m_textEditor, &AbstractTextEditor::cutBytesToClipboard, this, &MessageEditorView::cutBytesToClipboard);
    connect(m_textEditor, &AbstractTextReader::copyBytesToClipboard, this, &MessageEditorView::copyBytesToClipboard);
    connect(m_textEditor, &AbstractTextEditor::pasteBytesFromClipboard, this,
            &MessageEditorView::pasteBytesFromClipboard);
    connect(reader, &AbstractTextReader::copyBytesToClipboard, this, &MessageEditorView::copyBytesToClipboard);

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

// Lays out the editor over the chain reader and the filter row, and fills the addressee and
// subject fields. Addressees are fetched from the server field by field, so one field may fail
// while the others show their names.
void MessageEditorView::initializeWindow()
{
    modificationChanged(false);
    setWindowIcon(ResourceIcon(WindowIcon));

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(m_filterContentsLabel);
    filterRow->addWidget(m_filterCopiedToClipboardCheckBox);
    filterRow->addWidget(m_filterExportedToTextFileCheckBox);
    filterRow->addWidget(m_filterExportedToPdfFileCheckBox);
    filterRow->addWidget(m_filterPrintedCheckBox);
    filterRow->addStretch();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(m_textEditor);
    layout->addWidget(chainReader());
    layout->addLayout(filterRow);
    setCentralWidget(central);

    const struct
    {
        QLineEdit* edit;
        zarv::data::Message_ufield field;
    } fields[] = {{m_toLineEdit, zarv::data::Message::TO},
                  {m_ccLineEdit, zarv::data::Message::CC},
                  {m_bccLineEdit, zarv::data::Message::BCC}};
    for (const auto& entry : fields) {
        // The texts are lists of formatted names that are not parsed back into users. Changes go
        // through the dialogs behind the To, Cc, Bcc and Subject buttons.
        entry.edit->setReadOnly(true);
        const auto addressees = SelectMessageUsers(m_message, entry.field, ExcludeNoUser);
        if (addressees) {
            entry.edit->setText(FormatUserNames(*addressees));
        } else {
            // Not an empty field: the field says why it shows nobody.
            entry.edit->setPlaceholderText(addressees.failureText());
            statusBar()->showMessage(addressees.failureText());
        }
    }
    m_subjectLineEdit->setReadOnly(true);
    m_subjectLineEdit->setText(FromUtf8(m_message.message_subject()));
    // Called directly because setText with an empty string on an empty field emits no textChanged;
    // for a message without addressees Send would otherwise stay enabled.
    addressLineEditTextChanged(QString());
    // Makes the editor the active pane before any focus event arrives. The slot does not use its
    // event, so null will do.
    focusInTextEditor(nullptr);
}

void MessageEditorView::initializeFileMenu()
{
    AbstractTextEditorView::initializeFileMenu();
    // The constructor added the Attach menu before the base class set up the File menu. It is
    // taken out and put back in front of Save, and the separator then goes between them: Attach,
    // separator, Save.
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
    // The View menu is hidden, not removed, so base class code that refers to its actions still
    // finds them.
    m_viewMenuAction->setVisible(false);
}

void MessageEditorView::initializeToolsMenu()
{
    AbstractTextEditorView::initializeToolsMenu();
    // Inserted before the action, which sets the key check apart from the entries that stand above
    // it.
    m_toolsMenu->insertSeparator(m_verifyDocumentKeysAction);
}

// Arranges one container widget with four parts from left to right: Send over Discard, the grid of
// addressee and subject rows, the list of documents, and the buttons that work on that list. The
// toolbar holds the container as a single widget.
void MessageEditorView::initializeAddresseeToolBar()
{
    m_sendPushButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    QSizePolicy listPolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    listPolicy.setHeightForWidth(true);
    m_documentsListWidget->setSizePolicy(listPolicy);
    // detachDocument relies on single selection: it walks selectedItems while successful replies
    // delete items from the list.
    m_documentsListWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting means that a row number can change whenever an item is added, so code that remembers
    // an item across additions keeps its pointer.
    m_documentsListWidget->setSortingEnabled(true);

    auto* sendColumn = new QVBoxLayout;
    sendColumn->addWidget(m_sendPushButton);
    sendColumn->addWidget(m_discardPushButton);

    auto* grid = new QGridLayout;
    const std::pair<QPushButton*, QLineEdit*> rows[] = {{m_toPushButton, m_toLineEdit},
                                                        {m_ccPushButton, m_ccLineEdit},
                                                        {m_bccPushButton, m_bccLineEdit},
                                                        {m_subjectPushButton, m_subjectLineEdit}};
    // The four rows are To, Cc, Bcc and Subject, in the order of the array; a fifth entry would
    // also need this bound raised.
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
    buttonColumn->addStretch();
    buttonColumn->addWidget(m_verifyDocumentKeysToolButton);
    buttonColumn->addStretch();

    auto* container = new QWidget(m_addresseeToolBar);
    auto* row = new QHBoxLayout(container);
    row->addLayout(sendColumn);
    row->addLayout(grid);
    row->addWidget(m_documentsListWidget);
    row->addLayout(buttonColumn);

    m_addresseeToolBar->setObjectName(QStringLiteral("AddresseeToolBar"));
    m_addresseeToolBar->setWindowTitle(Tr("AddresseeToolbar"));
    m_addresseeToolBar->setMovable(false);
    m_addresseeToolBar->setFloatable(false);
    m_addresseeToolBar->addWidget(container);
    // Both calls insert before the standard toolbar: first this toolbar, then a break. The
    // addressees thus stand in a row above, and the standard toolbar starts a new line under them.
    insertToolBar(m_standardToolBar, m_addresseeToolBar);
    insertToolBarBreak(m_standardToolBar);
}

void MessageEditorView::initializeMessageEditor()
{
    m_textEditor->setDocument(m_textDocument);
    // Connected before the body is loaded, so loading may put the asterisk into the caption. The
    // steps after setHtml undo that, because a message just opened counts as unchanged.
    connect(m_textDocument, &QTextDocument::modificationChanged, this, &MessageEditorView::modificationChanged);
    m_textDocument->setHtml(DecodeBody(m_message.message_body()));
    m_textDocument->setModified(false);
    m_textEditor->setFocus(Qt::OtherFocusReason);
    modificationChanged(false);
}

void MessageEditorView::initializeDocumentsListWidget()
{
    // The result is not needed: on a failure the list simply stays empty and the status bar
    // already says why.
    listHeldAttachments();
}

// Replaces the list with the attachments the server holds. The list is cleared only after the
// reply is in, so on false it is untouched and item pointers kept by a caller remain valid; on
// true the old items are deleted and such pointers must not be used.
bool MessageEditorView::listHeldAttachments()
{
    zarv::data::SelectMessageDocumentRequest request;
    request.set_message_document_message_id(m_message.message_id());
    const auto reply = ServerCall(common::SelectMessageDocument).call<zarv::data::SelectMessageDocumentReply>(request);
    if (!reply) {
        statusBar()->showMessage(reply.failureText());
        return false;
    }
    m_documentsListWidget->clear();
    for (const zarv::data::MessageDocument& attachment : reply->message_document()) {
        m_documentsListWidget->addItem(recorditems::NewDocumentItem(attachment.message_document_document()));
    }
    return true;
}

// Shows the chain that came with the message when there is one, which saves a server call, and
// loads it otherwise.
void MessageEditorView::initializeMessageReader()
{
    if (m_message.has_message_parent_chain_cache()) {
        chainReader()->clear();
        chainReader()->setHtml(FromUtf8(m_message.message_parent_chain_cache()));
        // The cached chain is shown once and dropped. Kept in m_message, it would go back to the
        // server with each save of the whole copy; later filter changes load the parent afresh.
        m_message.clear_message_parent_chain_cache();
        return;
    }
    displayMessageParentChain();
}

// Loads the parent message and shows its chain under the current filters. It runs at opening and
// again whenever a filter checkbox changes.
void MessageEditorView::displayMessageParentChain()
{
    // A message that answers nothing has no chain to load, so the pane is left as it is and no
    // request is sent.
    if (!m_message.has_message_parent_id() || !m_message.has_message_parent_relation()
        || m_message.message_parent_relation() == zarv::data::Message::PARENT_RELATION_NONE) {
        return;
    }
    zarv::data::SelectMessageRequest request;
    request.set_message_id(m_message.message_parent_id());
    const auto reply = ServerCall(common::SelectMessage).call<zarv::data::SelectMessageReply>(request);
    if (!reply) {
        // Not the chain as it was: it may have been shown under other filters.
        displayChainNotLoaded();
        return;
    }
    // The request names one id, so a reply that does not hold exactly one message gives no parent
    // to show, and the pane keeps its content.
    if (reply->message_size() != 1) {
        return;
    }
    displayFilteredMessageChain(reply->message(0));
}

// Caption and Send

void MessageEditorView::modificationChanged(bool changed)
{
    // The caption is the subject, followed by an asterisk while there are unsaved changes:
    // "Report" becomes "Report*". It reads the subject from m_message, so it must be called again
    // after the subject changes.
    const QString title =
        QStringLiteral("%1%2").arg(FromUtf8(m_message.message_subject()), changed ? QStringLiteral("*") : QString());
    setWindowCaption(title, QString::fromStdString(MessageDispatcher::getServerName()), QString());
}

void MessageEditorView::addressLineEditTextChanged(const QString&)
{
    // One addressee in any of the three fields is enough, so a message with Bcc recipients alone
    // can be sent. The test looks at the names shown, not at the server.
    m_sendPushButton->setEnabled(!m_toLineEdit->text().isEmpty() || !m_ccLineEdit->text().isEmpty()
                                 || !m_bccLineEdit->text().isEmpty());
}

// Active pane

void MessageEditorView::disconnectPanes()
{
    // Takes export and print away from the old pane as well, so that no output path still points
    // to it.
    m_outputs.setReader(nullptr);
    // The null receiver removes every connection of the signal. Without this, changing panes would
    // add connections, and one Copy would act on both panes or several times on one.
    disconnect(this, &MessageEditorView::cutToClipboard, nullptr, nullptr);
    disconnect(this, &MessageEditorView::copyToClipboard, nullptr, nullptr);
    disconnect(this, &MessageEditorView::pasteFromClipboard, nullptr, nullptr);
    // This also cuts whatever else is connected to the triggered signals of these three actions. A
    // permanent connection made elsewhere would be lost at the next change of pane.
    for (QAction* action : {m_selectAllAction, m_findAction, m_replaceAction}) {
        disconnect(action, &QAction::triggered, nullptr, nullptr);
    }
}

// Makes the editor the target of clipboard, search, export and print; false merely disconnects the
// pane that was active.
void MessageEditorView::connectTextEditor(bool connected)
{
    disconnectPanes();
    if (!connected) {
        return;
    }
    MessageEditor* editor = m_textEditor;
    m_outputs.setReader(editor);
    connect(this, &MessageEditorView::cutToClipboard, editor, &AbstractTextEditor::cutToClipboard);
    connect(this, &MessageEditorView::copyToClipboard, editor, &AbstractTextReader::copyToClipboard);
    connect(this, &MessageEditorView::pasteFromClipboard, editor, &AbstractTextEditor::pasteFromClipboard);
    connect(m_selectAllAction, &QAction::triggered, editor, &QTextEdit::selectAll);
    connect(m_findAction, &QAction::triggered, editor, &AbstractTextReader::findText);
    connect(m_replaceAction, &QAction::triggered, editor, &TextEditor::replaceText);
}

// Wires the reader as the active pane. Cut, paste and replace get no receiver here, so they do
// nothing while the chain is active even if something triggers them.
void MessageEditorView::connectMessageReader(bool connected)
{
    disconnectPanes();
    if (!connected) {
        return;
    }
    TextReader* reader = chainReader();
    m_outputs.setReader(reader);
    connect(this, &MessageEditorView::copyToClipboard, reader, &AbstractTextReader::copyToClipboard);
    connect(m_selectAllAction, &QAction::triggered, reader, &QTextEdit::selectAll);
    connect(m_findAction, &QAction::triggered, reader, &AbstractTextReader::findText);
}

// Runs when the editor gains the focus and once at construction. It re-enables the editing actions
// that the reader pane had turned off and greys out the filter row, which concerns the chain
// alone.
void MessageEditorView::focusInTextEditor(QFocusEvent*)
{
    setActionsEnabled(true);
    enableMessageReaderWidgets(false);
    connectTextEditor(true);
}

// The order counts: the actions are disabled first, the filter row and Find are then enabled, and
// the checkboxes decide last about select, copy, export and print.
void MessageEditorView::focusInMessageReader(QFocusEvent*)
{
    setActionsEnabled(false);
    enableMessageReaderWidgets(true);
    connectMessageReader(true);
    filterMessageReader();
}

void MessageEditorView::enableMessageReaderWidgets(bool enabled)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_filterContentsLabel, m_filterCopiedToClipboardCheckBox, m_filterExportedToTextFileCheckBox,
             m_filterExportedToPdfFileCheckBox, m_filterPrintedCheckBox}) {
        widget->setEnabled(enabled);
    }
    // Find is allowed in the chain whatever the filters say, as it takes no text out. It is not
    // disabled in the other case, because the editor offers it too.
    if (enabled) {
        m_findAction->setEnabled(true);
    }
}

// Applies the present state of the boxes without a click. Needed on each change to the reader,
// since focusInTextEditor has enabled the same shared actions for the editor in the meantime.
void MessageEditorView::filterMessageReader()
{
    filterEditCopyStateChanged(m_filterCopiedToClipboardCheckBox->checkState());
    filterExportToTextFileStateChanged(m_filterExportedToTextFileCheckBox->checkState());
    filterExportToPdfFileStateChanged(m_filterExportedToPdfFileCheckBox->checkState());
    filterPrintStateChanged(m_filterPrintedCheckBox->checkState());
}

// The state is not needed here: the chain is loaded again and filtered by all the boxes together.
void MessageEditorView::filterStateChanged(int)
{
    displayMessageParentChain();
}

void MessageEditorView::filterEditCopyStateChanged(int state)
{
    // A partly checked box counts as unchecked, here and in the three slots below.
    const bool checked = state == Qt::Checked;
    m_selectAllAction->setEnabled(checked);
    m_copyAction->setEnabled(checked);
    // Disabling Copy alone would leave dragging and the keyboard as ways to take text from the
    // pane, so selecting is switched off with it.
    chainReader()->setTextInteractionFlags(checked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                   : Qt::NoTextInteraction);
}

void MessageEditorView::filterExportToTextFileStateChanged(int state)
{
    m_exportToTextFileAction->setEnabled(state == Qt::Checked);
}

void MessageEditorView::filterExportToPdfFileStateChanged(int state)
{
    m_exportToPdfFileAction->setEnabled(state == Qt::Checked);
}

void MessageEditorView::filterPrintStateChanged(int state)
{
    // Preview follows the same box as printing.
    m_printAction->setEnabled(state == Qt::Checked);
    m_printPreviewAction->setEnabled(state == Qt::Checked);
}

// Context menu, export, print, copy and paste

void MessageEditorView::messageReaderContextMenuEvent(const QPoint& point)
{
    // The menu holds the window's own actions, so an entry is greyed out exactly when the filters
    // have disabled it. The point is relative to the reader and has to be mapped to the screen.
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
    // m_outputs works on the pane that connectTextEditor or connectMessageReader gave it last. The
    // same goes for the three slots that follow.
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
    // The window does not cut by itself: the signal goes to the pane connected at the moment. The
    // pane then reports the bytes through its own signal, which leads to cutBytesToClipboard and
    // the audit event. Copy and paste take the same way.
    emit cutToClipboard();
}

void MessageEditorView::copyMessageToClipboard()
{
    emit copyToClipboard();
}

void MessageEditorView::pasteMessageFromClipboard()
{
    emit pasteFromClipboard();
}

// Sends an audit event about this message with the number of bytes moved. The Request type must
// belong to the opcode, which the compiler does not check; an empty payload sends nothing.
template <typename Request>
void MessageEditorView::sendAudit(common::Opcode majorOpcode, unsigned int size)
{
    if (const std::optional<std::string> payload = MessageAuditPayload<Request>(m_message, size)) {
        sendRequest(majorOpcode, common::Untagged, *payload);
    }
}

void MessageEditorView::exportBytesToTextFile(unsigned int bytesOut)
{
    sendAudit<zarv::data::LogEventExportMessageToTextFileRequest>(common::LogEventExportMessageToTextFile, bytesOut);
}

void MessageEditorView::exportBytesToPdfFile(unsigned int bytesOut)
{
    sendAudit<zarv::data::LogEventExportMessageToPdfFileRequest>(common::LogEventExportMessageToPdfFile, bytesOut);
}

void MessageEditorView::printBytes(unsigned int bytesOut)
{
    sendAudit<zarv::data::LogEventPrintMessageRequest>(common::LogEventPrintMessage, bytesOut);
}

void MessageEditorView::cutBytesToClipboard(unsigned int bytesOut)
{
    // A cut takes the text out as a copy does.
    copyBytesToClipboard(bytesOut);
}

void MessageEditorView::copyBytesToClipboard(unsigned int bytesOut)
{
    sendAudit<zarv::data::LogEventCopyMessageToClipboardRequest>(common::LogEventCopyMessageToClipboard, bytesOut);
}

// The one audit event here whose bytes come in, not go out.
void MessageEditorView::pasteBytesFromClipboard(unsigned int bytesIn)
{
    sendAudit<zarv::data::LogEventPasteMessageFromClipboardRequest>(common::LogEventPasteMessageFromClipboard, bytesIn);
}

// This window's own changes

ReplyVerdict MessageEditorView::sendOwnChange(common::Opcode majorOpcode, const std::string& payload)
{
    const std::optional<ReplyVerdict> verdict =
        sendRequest(majorOpcode, common::Untagged, payload, Failures::ToCaller);
    return verdict ? *verdict : ReplyVerdict::NoReplyArrived();
}

// For failures that lose none of the user's text, a line in the status bar will do; a failed save
// gets a box from warnNotSaved.
void MessageEditorView::warnChangeFailed(const ReplyVerdict& verdict)
{
    statusBar()->showMessage(ReplyFailureText(verdict));
}

// Addressees

void MessageEditorView::addUsersTo()
{
    addUsersToField(zarv::data::Message::TO, m_toLineEdit);
}

void MessageEditorView::addUsersCc()
{
    addUsersToField(zarv::data::Message::CC, m_ccLineEdit);
}

void MessageEditorView::addUsersBcc()
{
    addUsersToField(zarv::data::Message::BCC, m_bccLineEdit);
}

void MessageEditorView::addUsersToField(zarv::data::Message_ufield field, QLineEdit* lineEdit)
{
    QString names;
    if (addUsers(m_message, names, field)) {
        // The placeholder may still hold the failure text from initializeWindow, which would
        // reappear as soon as the field became empty.
        lineEdit->setPlaceholderText(QString());
        // The new text also updates Send through textChanged.
        lineEdit->setText(names);
    }
}

// Lets the user choose the addressees of one field and sends the difference to what the server
// holds. It returns true when names holds a text to show, which includes the case where some
// changes failed; false means that the field should stay as it is.
bool MessageEditorView::addUsers(const zarv::data::Message& message, QString& names, zarv::data::Message_ufield field)
{
    const zarv::data::Message_ufield fields[] = {zarv::data::Message::TO, zarv::data::Message::CC,
                                                 zarv::data::Message::BCC};
    zarv::data::Users old;
    SelectUsersDialog dialog(this);
    // All three fields are read, because the users of the other two are excluded from the choice.
    // This keeps a user in one field, which matters as the delete request names message and user
    // but no field.
    for (const zarv::data::Message_ufield each : fields) {
        const auto current = SelectMessageUsers(message, each, ExcludeNoUser);
        if (!current) {
            // Without the addressees held, the difference to send is unknown.
            statusBar()->showMessage(current.failureText());
            return false;
        }
        if (each == field) {
            old = *current;
            continue;
        }
        for (const zarv::data::User& user : current->user()) {
            dialog.addExcludedUser(user.user_id());
        }
    }
    // The present addressees of the field start out as selected, so taking one out of the
    // selection is how a user is removed.
    for (const zarv::data::User& user : old.user()) {
        dialog.addUser(user);
    }
    dialog.init();
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    const zarv::data::Users selected = dialog.selectedUsers();
    // With 2, 5 and 8 held and 5, 8 and 9 chosen, kept is 5 and 8, so 9 is inserted and 2 is
    // deleted. An unchanged selection sends nothing.
    const std::vector<zarv::data::User> chosen = Sorted(selected);
    const std::vector<zarv::data::User> held = Sorted(old);
    std::vector<zarv::data::User> kept;
    std::set_intersection(chosen.begin(), chosen.end(), held.begin(), held.end(), std::back_inserter(kept),
                          messageeditorview::UserLessOperatorClass());
    // Both calls are made before the results are tested, so a refused insertion does not keep the
    // deletions from being sent.
    const bool inserted = insertUsers(message, Difference(chosen, kept), field);
    const bool deleted = deleteUsers(message, Difference(held, kept));
    if (!inserted || !deleted) {
        // The line edit shows what the server holds, not what was asked; it
        // stays as it was when that cannot be read either.
        const auto held = SelectMessageUsers(message, field, ExcludeNoUser);
        if (!held) {
            return false;
        }
        names = FormatUserNames(*held);
        return true;
    }
    // The names follow the order of the dialog's selection, not the id order of the sorted copies.
    QStringList list;
    for (const zarv::data::User& user : selected.user()) {
        list.append(utils::GetAlphabeticalName(user.user_first_name(), user.user_middle_name(), user.user_last_name()));
    }
    names = list.join(QStringLiteral("; "));
    return true;
}

// Sends one request per user and goes on after a failure, so the accepted users are added even
// when another is refused. The first failure is the one shown, and the result is false if there
// was one.
bool MessageEditorView::insertUsers(const zarv::data::Message& message,
                                    const std::vector<zarv::data::User>& users,
                                    zarv::data::Message_ufield field)
{
    std::optional<ReplyVerdict> failed;
    for (const zarv::data::User& user : users) {
        zarv::data::InsertMessageUserRequest request;
        zarv::data::Message& row = *request.mutable_message();
        row.set_message_user_message_id(message.message_id());
        row.set_message_user_user_id(user.user_id());
        // The folder is the addressee's own, taken from the user record, and not the folder in
        // which the sender keeps the message.
        row.set_message_user_message_folder_id(user.user_message_folder_id());
        row.set_message_user_field(field);
        row.set_message_user_properties(0);
        row.set_message_user_creation_date(UtcNow());
        std::string payload;
        if (!request.SerializeToString(&payload)) {
            continue;
        }
        const ReplyVerdict change = sendOwnChange(common::InsertMessageUser, payload);
        if (!change.accepted() && !failed) {
            failed = change;
        }
    }
    if (failed) {
        warnChangeFailed(*failed);
    }
    return !failed;
}

// Works like insertUsers: it goes on after a failure and reports the first one. The field is not
// part of the request, so the row is found by message and user.
bool MessageEditorView::deleteUsers(const zarv::data::Message& message, const std::vector<zarv::data::User>& users)
{
    std::optional<ReplyVerdict> failed;
    for (const zarv::data::User& user : users) {
        zarv::data::DeleteMessageUserRequest request;
        request.set_message_user_message_id(message.message_id());
        request.set_message_user_user_id(user.user_id());
        std::string payload;
        if (!request.SerializeToString(&payload)) {
            continue;
        }
        const ReplyVerdict change = sendOwnChange(common::DeleteMessageUser, payload);
        if (!change.accepted() && !failed) {
            failed = change;
        }
    }
    if (failed) {
        warnChangeFailed(*failed);
    }
    return !failed;
}

// Attachments

void MessageEditorView::attachDocument()
{
    SelectDocumentsDialog dialog(this);
    dialog.setUserId(LoggedOnUser().user_id());
    for (int row = 0; row < m_documentsListWidget->count(); ++row) {
        dialog.addExcludedDocument(DocumentIdOf(m_documentsListWidget->item(row)));
    }
    dialog.init();
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    std::optional<ReplyVerdict> failed;
    // The items of the attachments that the server did not take.
    std::vector<QListWidgetItem*> refused;
    {
        utils::WaitCursor waitCursor(true);
        const zarv::data::Documents documents = dialog.selectedDocuments();
        for (const zarv::data::Document& document : documents.document()) {
            zarv::data::InsertMessageDocumentRequest request;
            zarv::data::MessageDocument& row = *request.mutable_message_document();
            row.set_message_document_message_id(m_message.message_id());
            row.set_message_document_document_id(document.document_id());
            row.set_message_document_properties(0);
            row.set_message_document_creation_date(UtcNow());
            std::string payload;
            if (!request.SerializeToString(&payload)) {
                continue;
            }
            // The item is listed before the answer is known and remembered if the server refuses
            // it. The list sorts itself, so the pointer is kept and the row is looked up at
            // removal.
            QListWidgetItem* item = recorditems::NewDocumentItem(document);
            m_documentsListWidget->addItem(item);
            const ReplyVerdict change = sendOwnChange(common::InsertMessageDocument, payload);
            if (!change.accepted()) {
                refused.push_back(item);
                if (!failed) {
                    failed = change;
                }
            }
        }
    }
    if (failed) {
        // The list shows what the server holds; when that cannot be read,
        // the attachments it did not take go.
        if (!listHeldAttachments()) {
            for (QListWidgetItem* item : refused) {
                // takeItem hands over ownership, so the item must be deleted here.
                delete m_documentsListWidget->takeItem(m_documentsListWidget->row(item));
            }
        }
        // Comes after listHeldAttachments, which may write its own failure to the status bar; the
        // message about the refused attachment is the one left standing.
        warnChangeFailed(*failed);
    }
}

// Asks the server to remove the selected attachment. The item is not taken off here:
// handleDeleteMessageDocument does that when the reply reports success, so the list does not run
// ahead of the server.
void MessageEditorView::detachDocument()
{
    const QList<QListWidgetItem*> selected = m_documentsListWidget->selectedItems();
    for (const QListWidgetItem* item : selected) {
        zarv::data::DeleteMessageDocumentRequest request;
        request.set_message_document_message_id(m_message.message_id());
        request.set_message_document_document_id(DocumentIdOf(item));
        std::string payload;
        if (!request.SerializeToString(&payload)) {
            continue;
        }
        const ReplyVerdict change = sendOwnChange(common::DeleteMessageDocument, payload);
        // After an accepted change the item may already be deleted by the reply's handler, so it
        // must not be touched past this call.
        if (!change.accepted()) {
            // The list is read again first and the warning shown second, so that a failure of the
            // reading does not cover it.
            listHeldAttachments();
            warnChangeFailed(change);
            return;
        }
    }
}

// Takes the detached document off the list. The ids come from the request that the reply answers,
// and a request about another message is ignored.
void MessageEditorView::handleDeleteMessageDocument(const BusReply& bus,
                                                    const zarv::data::DeleteMessageDocumentReply&)
{
    zarv::data::DeleteMessageDocumentRequest request;
    if (!request.ParseFromString(bus.request)
        || request.message_document_message_id() != m_message.message_id()) {
        return;
    }
    for (int row = 0; row < m_documentsListWidget->count(); ++row) {
        if (DocumentIdOf(m_documentsListWidget->item(row)) == request.message_document_document_id()) {
            delete m_documentsListWidget->takeItem(row);
            // Returns at once, since removing the item has shifted the rows after it.
            return;
        }
    }
}

// Sends a request for the document, marked with the minor opcode for opening a document editor.
// The constructor registers no handler for this reply, so the window itself does nothing more with
// it.
void MessageEditorView::openDocument(QListWidgetItem* item)
{
    if (!item) {
        return;
    }
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(DocumentIdOf(item));
    sendRequest(common::SelectDocument, common::OpenDocumentEditorView, request);
}

// Key verification

void MessageEditorView::verifyDocumentKeys(int confirmation)
{
    if (m_documentsListWidget->count() == 0) {
        return;
    }
    // Means that nothing was missing and everything could be looked up. It stays false after
    // missing keys have been created, so the final box does not appear in that case.
    bool allVerified = true;
    std::optional<ReplyVerdict> failed;
    // The documents whose recipients or keys could not be looked up, and why.
    QStringList unchecked;
    QString uncheckedReason;
    for (int row = 0; row < m_documentsListWidget->count(); ++row) {
        // A copy, because the dialogs below run event loops in which replies may change the list.
        const zarv::data::Document document =
            m_documentsListWidget->item(row)->data(recorditems::DocumentRole).value<zarv::data::Document>();
        const QString name = FromUtf8(document.document_name());
        const auto lacking = messageeditorview::GetMessageUsersWithoutDocumentKeyForDocument(m_message.message_id(),
                                                                                             document.document_id());
        if (!lacking) {
            allVerified = false;
            unchecked.append(name);
            // The first reason stands for all the documents named in the box.
            if (uncheckedReason.isEmpty()) {
                uncheckedReason = lacking.failureText();
            }
            continue;
        }
        const zarv::data::Users& users = *lacking;
        if (users.user_size() == 0) {
            continue;
        }
        allVerified = false;
        QMessageBox box(this);
        box.setWindowTitle(Tr("CreateDocumentKeysForMessageUsersConfirmationWindowTitle"));
        box.setWindowIcon(ResourceIcon(KeysIcon));
        box.setIcon(QMessageBox::Question);
        box.setText(Tr("CreateDocumentKeysForMessageUsersConfirmation"));
        box.setInformativeText(name);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // No is the default, so pressing Enter by habit creates no keys.
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes) {
            continue;
        }
        // Just the recipients without a key go to the wizard, so those who hold one are not given
        // a second.
        const std::vector<zarv::data::User> holders(users.user().begin(), users.user().end());
        const auto keys = KeyWizards::current().createDocumentKeys(document.document_id(), name, this, holders);
        // Without a result from the wizard nothing is sent for this document, and the check moves
        // on to the next.
        if (!keys) {
            continue;
        }
        for (const zarv::data::DocumentKey& key : *keys) {
            zarv::data::InsertDocumentKeyRequest request;
            *request.mutable_document_key() = key;
            std::string payload;
            if (!request.SerializeToString(&payload)) {
                continue;
            }
            const ReplyVerdict change = sendOwnChange(common::InsertDocumentKey, payload);
            // The first refused key is kept for the status bar; the other keys are sent all the
            // same.
            if (!change.accepted() && !failed) {
                failed = change;
            }
        }
    }
    if (failed) {
        warnChangeFailed(*failed);
    }
    if (!unchecked.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, Tr("AllDocumentKeysVerifiedWindowTitle"),
                        Tr("DocumentKeysNotChecked").arg(unchecked.join(QStringLiteral(", "))), QMessageBox::Ok, this);
        box.setInformativeText(uncheckedReason);
        box.exec();
    }
    if (confirmation == 0 && allVerified) {
        QMessageBox::information(this, Tr("AllDocumentKeysVerifiedWindowTitle"), Tr("AllDocumentKeysVerified"),
                                 QMessageBox::Ok);
    }
}

// Save, subject, Send, Discard and closing

std::optional<std::string> MessageEditorView::checkedBody()
{
    const QByteArray html = m_textDocument->toHtml().toUtf8();
    // The limit applies to bytes of HTML, markup included, and not to the characters seen: an "é"
    // counts as two. A body of exactly MaximumBodyBytes passes, and one that is 24 bytes larger is
    // reported with 24.
    const long long size = html.size();
    if (size > MaximumBodyBytes) {
        QMessageBox box;
        box.setText(Tr("MessageContainsExcessCharacters").arg(size - MaximumBodyBytes));
        box.exec();
        return std::nullopt;
    }
    return html.toStdString();
}

// Sends the whole of m_message, so callers put their changes into it first. On success
// handleUpdateMessage brings the window up to date; on failure the user is told here and the
// caller gets false.
bool MessageEditorView::sendMessageCopy()
{
    zarv::data::UpdateMessageRequest request;
    *request.mutable_message() = m_message;
    std::string payload;
    if (!request.SerializeToString(&payload)) {
        return false;
    }
    const ReplyVerdict change = sendOwnChange(common::UpdateMessage, payload);
    if (!change.accepted()) {
        warnNotSaved(change);
    }
    return change.accepted();
}

// A box and not a status line, because the user's text is still unsaved. When the server itself
// answered with a refusal or a failure, its code is shown; otherwise, as when no reply arrived,
// the general failure text says more.
void MessageEditorView::warnNotSaved(const ReplyVerdict& verdict)
{
    const bool refused = verdict.outcome() == ReplyVerdict::Outcome::Refused
                         || verdict.outcome() == ReplyVerdict::Outcome::Failed;
    const QString reason =
        refused ? Tr("ServerRefusedChanges").arg(QString::fromStdString(verdict.code())) : ReplyFailureText(verdict);
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    Tr("ChangesNotSaved").arg(FromUtf8(m_message.message_subject())), QMessageBox::Ok, this);
    box.setInformativeText(reason);
    box.exec();
}

bool MessageEditorView::saveMessage()
{
    // An unmodified document leaves the stored body as it is, without a conversion through toHtml.
    // The message is sent even so, because send relies on a successful save before it closes.
    if (m_textDocument->isModified()) {
        const std::optional<std::string> body = checkedBody();
        if (!body) {
            return false;
        }
        // If the save fails, m_message keeps this body, but the modified flag stays set, so the
        // next save takes the text from the document again.
        m_message.set_message_body(*body);
    }
    return sendMessageCopy();
}

void MessageEditorView::editSubject()
{
    bool accepted = false;
    const QString text = QInputDialog::getText(this, Tr("EditMessageInputDialog"), Tr("MessageSubject:"),
                                               QLineEdit::Normal, m_subjectLineEdit->text(), &accepted)
                             .trimmed();
    // The text has been trimmed, so a subject of blanks counts as empty and the old subject stays.
    if (!accepted || text.isEmpty()) {
        return;
    }
    // The body goes along with the subject even when it is unmodified, because a successful update
    // clears the modified flag. Sending the old body would then leave unsaved text marked as
    // saved.
    const std::optional<std::string> body = checkedBody();
    if (!body) {
        return;
    }
    // Kept for the case that the save fails. The subject field needs no restoring, as
    // handleUpdateMessage fills it only after a success.
    const std::string previousSubject = m_message.message_subject();
    m_message.set_message_subject(text.toStdString());
    m_message.set_message_body(*body);
    if (!sendMessageCopy()) {
        // The subject shown and the one kept stay the server's.
        m_message.set_message_subject(previousSubject);
    }
}

void MessageEditorView::send()
{
    // A message whose save the server refused stays open with its text.
    if (saveMessage()) {
        // Closing still goes through closeEvent, so the document keys are checked here as well.
        close();
    }
}

// Deletes the message on the server after asking, unless the body is empty, when there is no text
// to lose.
void MessageEditorView::discard()
{
    if (!m_textDocument->isEmpty()) {
        QMessageBox box(this);
        box.setWindowTitle(Tr("DeleteMessageDialogTitle"));
        box.setWindowIcon(ResourceIcon(QStringLiteral(":icons/32x32/message-delete.png")));
        box.setIcon(QMessageBox::Question);
        box.setText(Tr("DeleteMessageDialogText"));
        box.setInformativeText(FromUtf8(m_message.message_subject()));
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
        if (box.exec() != QMessageBox::Ok) {
            return;
        }
    }
    zarv::data::DeleteMessageRequest request;
    request.set_message_id(m_message.message_id());
    request.set_message_subject(m_message.message_subject());
    std::string payload;
    if (!request.SerializeToString(&payload)) {
        return;
    }
    // Remembered so that a refused deletion gives back the unsaved state, and with it the question
    // at closing.
    const bool wasModified = m_textDocument->isModified();
    // Cleared first: a successful delete closes the window within the call.
    m_textDocument->setModified(false);
    const ReplyVerdict change = sendOwnChange(common::DeleteMessage, payload);
    if (change.accepted()) {
        // Returns without touching a member, since the window may be closed by now.
        return;
    }
    m_textDocument->setModified(wasModified);
    // A message that another answers stays.
    if (change.sqlc() == common::ForeignKeyViolation || change.sqlState() == ChainedMessageState) {
        statusBar()->showMessage(Tr("DeleteMessageWarning"), DeleteWarningTimeout);
        return;
    }
    warnChangeFailed(change);
}

// Handles successful updates of this message, told apart by the id in the request. After the
// window's own save it refreshes the subject and clears the modified flag; after a change from
// elsewhere it takes over the folder and the security descriptor alone, so the text being edited
// is not overwritten.
void MessageEditorView::handleUpdateMessage(const BusReply& bus, const zarv::data::UpdateMessageReply&)
{
    zarv::data::UpdateMessageRequest request;
    if (!request.ParseFromString(bus.request) || request.message().message_id() != m_message.message_id()) {
        return;
    }
    if (bus.sentHere) {
        m_subjectLineEdit->setText(FromUtf8(m_message.message_subject()));
        m_textDocument->setModified(false);
        // Called directly, because setModified emits nothing when the flag was already clear, and
        // the caption must still show a changed subject.
        modificationChanged(false);
        return;
    }
    // Another window's change: the next save of the whole copy keeps it.
    const zarv::data::Message& changed = request.message();
    // m_message is saved as a whole, so without these values the next save would put the old
    // folder and descriptor back.
    if (changed.has_message_folder_id()) {
        m_message.set_message_folder_id(changed.message_folder_id());
    }
    if (changed.has_message_security_descriptor()) {
        *m_message.mutable_message_security_descriptor() = changed.message_security_descriptor();
    }
}

// Checks the keys first, then lets the question about unsaved changes decide whether the window
// closes. The key check thus also runs when the user goes on to keep the window open.
void MessageEditorView::closeEvent(QCloseEvent* event)
{
    verifyDocumentKeys(1);
    const QString question = QStringLiteral("%1 %2%3").arg(Tr("DoYouWantToSaveChangesYouMadeTo"),
                                                           FromUtf8(m_message.message_subject()), Tr("QuestionMark"));
    event->setAccepted(m_closeQuestion.mayClose(m_textDocument->isModified(), question, [this]() {
        // The flag, not the return value, tells whether the save went through: handleUpdateMessage
        // clears it on success. After a refused save it is still set, and the result is false.
        saveMessage();
        return !m_textDocument->isModified();
    }));
}
