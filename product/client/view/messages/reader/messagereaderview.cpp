/*
 * Shows one received message with its chain, addressees and attachments, and turns the reply and
 * forward buttons into new messages. The constructor fills the window from the record it was given
 * and from synchronous server calls, each of which may fail without stopping the others. m_message
 * is the shared state: the captions, the lookups and the answers are made from it, and it is
 * brought up to date before an answer is built. An accepted answer closes the window, and the
 * handler of its reply asks for an editor on the inserted message.
 */
#include "product/client/view/messages/reader/messagereaderview.h"

#include "library/common/clock.h"
#include "library/core/lib/registry.h"
#include "library/core/proxy/messageproxy.h"
#include "library/core/proxy/messagereader.h"
#include "library/core/proxy/messagewriter.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/changebatch.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/resourceicon.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/unreadlist.h"
#include "library/gui/framework/usegate.h"
#include "library/gui/keys/keyopeners.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/attacheddocuments.h"
#include "product/client/view/messages/messagechanges.h"

#include "documentkey3.pb.h"
#include "openmessagerequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectmessagedocumentreply3.pb.h"
#include "selectmessagedocumentrequest3.pb.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>
#include <set>

namespace {

// ReaderTr and the two export actions look their ids up in the window's own context, the other
// actions in the shared one. An id moved from one to the other needs its text in the new context
// too.
constexpr const char* MessageReaderContext = "MessageReaderView";
constexpr const char* ReaderSharedContext = "Linguist";

using ReaderTexts = AbstractViewWindow::ActionTexts;
const ReaderTexts ReaderCloseTexts = {"Close", nullptr, nullptr, nullptr};
const ReaderTexts ExportToTextFileTexts = {"ExportToTextFile", nullptr, nullptr, nullptr};
const ReaderTexts ExportToPdfFileTexts = {"ExportToPdfFile", nullptr, nullptr, nullptr};
const ReaderTexts PrintTexts = {"Print", ":icons/32x32/print.png", nullptr, nullptr};
const ReaderTexts PrintPreviewTexts = {"PrintPreview", nullptr, nullptr, nullptr};
const ReaderTexts CopyTexts = {"Copy", ":icons/32x32/copy.png", nullptr, nullptr};
const ReaderTexts SelectAllTexts = {"SelectAll", nullptr, nullptr, nullptr};
const ReaderTexts FindTexts = {"Find", ":icons/32x32/find.png", nullptr, nullptr};
const ReaderTexts MessageReaderAboutTexts = {"AboutZARV", nullptr, nullptr, nullptr};

const QString ReaderWindowIcon = QStringLiteral(":icons/32x32/messages.png");

// An id without a translation comes back as the id itself, as QCoreApplication::translate does, so
// a missing text shows up in the window as its id.
QString ReaderTr(const char* id)
{
    return QCoreApplication::translate(MessageReaderContext, id);
}

// The length comes from the string, so a text with a null character inside is not cut there.
QString ReaderFromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The id serves twice, as the key of the translated caption and as the object name, which
// therefore stays the same in every language.
QPushButton* ReaderButton(const char* text, QWidget* parent)
{
    auto* button = new QPushButton(ReaderTr(text), parent);
    button->setObjectName(QString::fromLatin1(text));
    return button;
}

// A new row arrives unread, except the author's own.
zarv::data::Message RecipientRow(int userId, zarv::data::Message_ufield field, int folderId, const std::string& date)
{
    // Fills only the addressee fields. The row carries no message id, because the server gives the
    // new message its id when it inserts it.
    zarv::data::Message row;
    row.set_message_user_user_id(userId);
    row.set_message_user_field(field);
    // The shift binds tighter than the conditional, so the value is either 0 or the single bit
    // numbered Unread.
    row.set_message_user_properties(userId == LoggedOnUser().user_id() ? 0 : 1 << MessageProxy::Unread);
    row.set_message_user_creation_date(date);
    row.set_message_user_message_folder_id(folderId);
    return row;
}

}  // namespace

// Members are initialized in the order the class declares them, whatever the order of this list.
// That order decides where an action lands in its menu, and m_addresseeToolBar has to be declared
// before the widgets that take it as their parent.
MessageReaderView::MessageReaderView(const zarv::data::Message& message, QWidget* parent)
    : AbstractViewWindow(parent)
    , MessageReaderMixin(*this, Qt::TextSelectableByMouse)
    , m_message(message)
    , m_closeAction(createAction(m_fileMenu, ReaderSharedContext, ReaderCloseTexts))
    , m_exportToTextFileAction(createAction(m_fileMenu, MessageReaderContext, ExportToTextFileTexts))
    , m_exportToPdfFileAction(createAction(m_fileMenu, MessageReaderContext, ExportToPdfFileTexts))
    , m_printAction(createAction(m_fileMenu, ReaderSharedContext, PrintTexts))
    , m_printPreviewAction(createAction(m_fileMenu, ReaderSharedContext, PrintPreviewTexts))
    , m_copyAction(createAction(m_editMenu, ReaderSharedContext, CopyTexts))
    , m_selectAllAction(createAction(m_editMenu, ReaderSharedContext, SelectAllTexts))
    , m_findAction(createAction(m_editMenu, ReaderSharedContext, FindTexts))
    , m_aboutAction(createAction(m_helpMenu, ReaderSharedContext, MessageReaderAboutTexts))
    , m_addresseeToolBar(new QToolBar(this))
    , m_replyToPushButton(ReaderButton("ReplyTo", m_addresseeToolBar))
    , m_senderLineEdit(new QLineEdit(m_addresseeToolBar))
    , m_replyToAllPushButton(ReaderButton("ReplyToAll", m_addresseeToolBar))
    , m_addresseesLineEdit(new QLineEdit(m_addresseeToolBar))
    , m_forwardToPushButton(ReaderButton("ForwardTo", m_addresseeToolBar))
    , m_subjectLabel(new QLabel(ReaderTr("Subject"), m_addresseeToolBar))
    , m_subjectLineEdit(new QLineEdit(m_addresseeToolBar))
    , m_documentsListWidget(new QListWidget(m_addresseeToolBar))
{
    m_senderLineEdit->setObjectName(QStringLiteral("sender"));
    m_addresseesLineEdit->setObjectName(QStringLiteral("addressees"));
    m_subjectLineEdit->setObjectName(QStringLiteral("subject"));
    m_documentsListWidget->setObjectName(QStringLiteral("documents"));
    JudgeKeyOpenings(m_replyTable);
    // messageInserted itself checks neither who sent the insert nor how it ended; it relies on
    // this option to be handed the accepted inserts of this window and no others.
    m_replyTable.add(common::InsertMessage, ReplyTable::AnyMinor, this, &MessageReaderView::messageInserted,
                     ReplyTable::Takes::OwnSuccesses);

    // Every lookup of the opening that failed is named on the status bar,
    // not only the last.
    ChangeBatch lookups(*this, NotDone::OnStatusBar, ChangeBatch::Gathers::WindowLines);
    // Addressees, chain and attachments are looked up in this order. A step that fails tells its
    // own failure and returns, so the steps after it still run.
    initializeWindow();
    initializeFileMenu();
    initializeEditMenu();
    m_viewMenuAction->setVisible(false);
    m_toolsMenuAction->setVisible(false);
    initializeAddresseeToolBar();
    initializeMessageReader();
    initializeDocumentsListWidget();
    connectSignals();
    restoreGeometrySettings();
}

MessageReaderView::~MessageReaderView() = default;

void MessageReaderView::initializeWindow()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // Adding the reader to the layout makes the central widget its parent, so from here on Qt
    // deletes it together with the window.
    layout->addWidget(chainReader());
    layout->addLayout(newFilterRow());
    setCentralWidget(central);

    const MessageReader reader(m_message);
    setSessionCaption(ReaderFromUtf8(reader.subject()));
    setWindowIcon(ResourceIcon(ReaderWindowIcon));
    // The rights of the record the window was opened with set the first state of the buttons. They
    // are not the last word: answerRefused judges again on each click.
    m_replyToPushButton->setEnabled(reader.permission(MessageProxy::Reply));
    m_replyToAllPushButton->setEnabled(reader.permission(MessageProxy::ReplyAll));
    m_forwardToPushButton->setEnabled(reader.permission(MessageProxy::Forward));

    m_senderLineEdit->setText(ReaderFromUtf8(reader.senderDisplayNameAlphabetical()));
    const int userId = LoggedOnUser().user_id();
    zarv::data::Users others;
    // Both fields' lookups end by one deadline.
    const ActionDeadline lookups;
    // The two lists count as one. If TO is read and CC fails, the users already gathered in
    // `others` are dropped and m_otherAddressees stays empty, so a partial list is never taken for
    // the whole.
    for (const zarv::data::Message_ufield field : {zarv::data::Message::TO, zarv::data::Message::CC}) {
        const auto users = SelectMessageUsers(m_message, field, ExcludeSessionUser);
        if (!users) {
            // The text doubles as the mark that the addressees are unknown: while it is not empty,
            // sendInsertMessage refuses a reply to all. A failed lookup therefore has to come with
            // a text.
            m_addresseesNotListed = users.failureText();
            tellNotDone(NotDone::OnStatusBar,
                        ReaderTr("AddresseesNotRead").arg(ReaderFromUtf8(m_message.message_subject())),
                        m_addresseesNotListed);
            break;
        }
        for (const zarv::data::User& user : users->user()) {
            // The option passed above does not change the server's list, so the user is taken out
            // here. Otherwise a reply to all could address the very user who writes it.
            if (user.user_id() != userId) {
                *others.add_user() = user;
            }
        }
    }
    if (m_addresseesNotListed.isEmpty()) {
        m_otherAddressees = others;
    }
    // The sender comes first, then the others: sender A with addressees B and C gives "A; B; C".
    // After a failed lookup the line holds the sender alone.
    zarv::data::Users shown;
    *shown.add_user() = m_message.message_sender();
    shown.mutable_user()->MergeFrom(m_otherAddressees.user());
    m_addresseesLineEdit->setText(FormatUserNames(shown));
    m_subjectLabel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_subjectLineEdit->setText(ReaderFromUtf8(reader.subject()));
    for (QLineEdit* edit : {m_senderLineEdit, m_addresseesLineEdit, m_subjectLineEdit}) {
        edit->setReadOnly(true);
    }
}

void MessageReaderView::initializeFileMenu()
{
    // The actions joined the menu in the order Close, Export..., Print...
    m_fileMenu->insertSeparator(m_exportToTextFileAction);
    // insertSeparator puts the line before the action it is given, which leaves three groups:
    // close, export and print.
    m_fileMenu->insertSeparator(m_printAction);
    // These stay disabled until the filters are connected; connectSignals hands the same actions
    // to connectFilters.
    for (QAction* action : {m_exportToTextFileAction, m_exportToPdfFileAction, m_printAction, m_printPreviewAction}) {
        action->setEnabled(false);
    }
}

void MessageReaderView::initializeEditMenu()
{
    // Copy, Select All and Find were added in this order, so a separator before each of the last
    // two gives every action a group of its own.
    m_editMenu->insertSeparator(m_selectAllAction);
    m_editMenu->insertSeparator(m_findAction);
    // Find keeps its enabled state: it takes no text out of the window and is not among the
    // actions handed to connectFilters.
    m_copyAction->setEnabled(false);
    m_selectAllAction->setEnabled(false);
    chainReader()->setCopyAction(m_copyAction);
}

void MessageReaderView::initializeAddresseeToolBar()
{
    auto* grid = new QGridLayout;
    grid->addWidget(m_replyToPushButton, 0, 0);
    grid->addWidget(m_senderLineEdit, 0, 1);
    grid->addWidget(m_replyToAllPushButton, 1, 0);
    grid->addWidget(m_addresseesLineEdit, 1, 1);
    // Forwarding has no field to show beside its button, so the second cell of this row stays
    // empty.
    grid->addWidget(m_forwardToPushButton, 2, 0);
    grid->addWidget(m_subjectLabel, 3, 0);
    grid->addWidget(m_subjectLineEdit, 3, 1);

    // Horizontally the size hint is the least width and the list may grow; vertically it takes
    // whatever height it can get.
    QSizePolicy listPolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    listPolicy.setHeightForWidth(true);
    m_documentsListWidget->setSizePolicy(listPolicy);

    // A toolbar lines up the widgets it is given one after another, so the grid and the list go
    // into one container that is added as a single widget. The layouts also move the buttons and
    // fields from the toolbar to this container as their parent.
    auto* widget = new QWidget(m_addresseeToolBar);
    auto* row = new QHBoxLayout(widget);
    row->addLayout(grid);
    row->addWidget(m_documentsListWidget);
    m_addresseeToolBar->addWidget(widget);
    // QMainWindow recognizes a toolbar in a saved state by its object name, so the name is fixed
    // while the title is translated.
    m_addresseeToolBar->setObjectName(QStringLiteral("AddresseeToolBar"));
    m_addresseeToolBar->setWindowTitle(ReaderTr("AddresseeToolbar"));
    m_addresseeToolBar->setMovable(false);
    m_addresseeToolBar->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, m_addresseeToolBar);
}

void MessageReaderView::initializeMessageReader()
{
    // Tests whether the field is present, not whether it has content. A message that came without
    // a rendering goes straight to the fresh build at the end.
    if (m_message.has_message_chain_cache()) {
        // The browser's rendering, shown once and in steps: later displays
        // fetch afresh. One too long to read cheaply is built again from
        // the bodies, as the browser built it.
        std::optional<HtmlParts> page = HtmlParts::FromMarked(m_message.message_chain_cache());
        // Cleared before the outcome is looked at, so m_message stops carrying the rendering even
        // when no page could be made of it.
        m_message.clear_message_chain_cache();
        if (page && page->size() == 0 && !page->plainText().isEmpty()) {
            // The browser showed it as its plain text, and hands on only that.
            page->setCostly(QStringLiteral("shown as its plain text by the browser"));
        }
        // Without a page the method falls through to displayFilteredChain, the same way a message
        // without a rendering takes.
        if (page) {
            chainReader()->showPage(*page);
            return;
        }
    }
    displayFilteredChain();
}

void MessageReaderView::initializeDocumentsListWidget()
{
    zarv::data::SelectMessageDocumentRequest request;
    request.set_message_document_message_id(m_message.message_id());
    const auto reply = ServerCall(common::SelectMessageDocument).call<zarv::data::SelectMessageDocumentReply>(request);
    if (!reply) {
        // No list of a message without attachments.
        unreadlist::ShowUnread(*m_documentsListWidget);
        tellNotDone(NotDone::OnStatusBar,
                    ReaderTr("AttachmentsNotListed").arg(ReaderFromUtf8(m_message.message_subject())),
                    reply.failureText());
        return;
    }
    unreadlist::Clear(*m_documentsListWidget);
    // The call fills the list and returns a text that is empty when there is nothing to tell. A
    // double click later reads the document back from the item's DocumentRole, so every item in
    // this list has to carry one.
    const QString deleted = ListAttachedDocuments(*reply, m_message, *m_documentsListWidget);
    if (!deleted.isEmpty()) {
        tellNotDone(NotDone::OnStatusBar, QString(), deleted);
    }
}

void MessageReaderView::connectSignals()
{
    TextReader* reader = chainReader();
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    connect(m_exportToTextFileAction, &QAction::triggered, this, &MessageReaderView::exportMessageToTextFile);
    connect(m_exportToPdfFileAction, &QAction::triggered, this, &MessageReaderView::exportMessageToPdfFile);
    connect(m_printAction, &QAction::triggered, this, &MessageReaderView::printMessage);
    connect(m_printPreviewAction, &QAction::triggered, this, &MessageReaderView::printPreviewMessage);
    connect(m_copyAction, &QAction::triggered, this, &MessageReaderView::copyMessageToClipboard);
    connect(m_selectAllAction, &QAction::triggered, reader, &QTextEdit::selectAll);
    connect(m_findAction, &QAction::triggered, reader, &AbstractTextReader::findText);
    connect(m_aboutAction, &QAction::triggered, this, &MessageReaderView::helpAbout);

    // The export and print slots work through m_outputs, so it has to know the reader before one
    // of them can run.
    m_outputs.setReader(reader);
    // This connection does the copying: copyMessageToClipboard just emits the signal.
    connect(this, &MessageReaderView::copyToClipboard, reader, &AbstractTextReader::copyToClipboard);
    auditUsesOf(reader);
    // Qt emits this signal only while the reader's context menu policy is Qt::CustomContextMenu.
    connect(reader, &QWidget::customContextMenuRequested, this, &MessageReaderView::messageReaderContextMenuEvent);

    connect(m_replyToPushButton, &QPushButton::clicked, this, &MessageReaderView::replyTo);
    connect(m_replyToAllPushButton, &QPushButton::clicked, this, &MessageReaderView::replyToAll);
    connect(m_forwardToPushButton, &QPushButton::clicked, this, &MessageReaderView::forwardTo);
    connect(m_documentsListWidget, &QListWidget::itemDoubleClicked, this,
            &MessageReaderView::documentItemDoubleClicked);

    // The same six actions that the menu steps disabled. An action disabled there but missing here
    // would not be enabled by anything in this window's own code.
    connectFilters({m_copyAction, m_selectAllAction, m_exportToTextFileAction, m_exportToPdfFileAction, m_printAction,
                    m_printPreviewAction});
}

// Context menu, export, print and copy

void MessageReaderView::messageReaderContextMenuEvent(const QPoint& point)
{
    // exec() returns when the menu has closed, so a menu on the stack lives long enough. The
    // actions belong to the window and outlast it, since adding an existing action to a menu does
    // not hand over its ownership.
    QMenu menu(this);
    menu.addAction(m_copyAction);
    menu.addSeparator();
    menu.addAction(m_selectAllAction);
    menu.addSeparator();
    menu.addAction(m_findAction);
    // The signal gives a position inside the widget, while exec() wants one on the screen.
    menu.exec(chainReader()->mapToGlobal(point));
}

void MessageReaderView::exportMessageToTextFile()
{
    // The pane's gate judges the use.
    m_outputs.exportToTextFile();
}

void MessageReaderView::exportMessageToPdfFile()
{
    // The pane's gate judges the use.
    m_outputs.exportToPdfFile();
}

void MessageReaderView::printMessage()
{
    // The pane's gate judges the use.
    m_outputs.print();
}

void MessageReaderView::printPreviewMessage()
{
    // The pane's gate judges the use.
    m_outputs.printPreview();
}

void MessageReaderView::copyMessageToClipboard()
{
    // The pane's gate judges the use.
    emit copyToClipboard();
}

// Filters

void MessageReaderView::displayFilteredChain()
{
    // The message's read and its chain's end by one deadline.
    const ActionDeadline showing;
    // Shown and judged as its author leaves it now. A read that was not done
    // (refused, cut off or unanswered) ends the showing there: the chain is
    // not read, the pane shows no page built under other boxes, and the
    // window says why; a server that stopped answering is said once, by the
    // action that met it (a box's change, the opening).
    QString notRead;
    // When nothing comes back, notRead holds the reason that the failure line shows.
    const std::optional<zarv::data::Message> held = ReadAsHeldNow(m_message, notRead);
    if (!held) {
        forgetShownChain();
        displayChainNotLoaded();
        if (!showing.serverSilent()) {
            showFailureLine(QString(), notRead);
        }
        return;
    }
    // Hands on the record just read and not m_message, so the boxes are judged by the rights the
    // message has now.
    displayFilteredMessageChain(*held);
}

// Takes away the attachments of a message that is gone, so that no item is left to double-click;
// the page is not touched here.
void MessageReaderView::messageWithdrawn()
{
    unreadlist::Clear(*m_documentsListWidget);
}

// Attachments

void MessageReaderView::documentItemDoubleClicked(QListWidgetItem* item)
{
    if (item) {
        // An item without a document under this role yields a default Document, whose id is 0.
        openDocument(item->data(recorditems::DocumentRole).value<zarv::data::Document>());
    }
}

void MessageReaderView::openDocument(const zarv::data::Document& document)
{
    // Declared outside the block so that it outlives the deadline: the opener below runs after
    // lookingUp has ended.
    std::optional<zarv::data::DocumentKey> key;
    {
        // The message's read and the lookup of the user's key end by one
        // deadline; the opener's passcode prompt is the user's time, not
        // theirs.
        const ActionDeadline lookingUp;
        // The attachment is the message's: it opens only while the message,
        // read now, still lets the user see it.
        if (!useGate().admits(Use::OpenAttachment)) {
            return;
        }
        // Asks for the key by document and user together, since every user has a key of his own to
        // the same document.
        zarv::data::SelectDocumentKeyRequest request;
        request.set_document_key_document_id(document.document_id());
        request.set_document_key_user_id(LoggedOnUser().user_id());
        const auto found = OneRecord<zarv::data::DocumentKey>::Read(
            ServerCall(common::SelectDocumentKey).call<zarv::data::SelectDocumentKeyReply>(request),
            &zarv::data::SelectDocumentKeyReply::document_key);
        // A lookup that did not get done says nothing of his key; one that
        // found no one key of his (none, or several) is told below as a key
        // he has not been given.
        if (!found.read()) {
            tellOutcome(found.verdict());
            return;
        }
        outcomeAccepted();
        // Exactly one key in the reply sets `key`. With none or with two, read() is true but
        // `found` is false, so `key` stays empty and the box at the end is shown.
        if (found) {
            key = *found;
        }
    }
    if (key) {
        DocumentKeyOpener(*key).open(this);
        return;
    }
    // The name that the document's owner wrote shows as typed.
    const QString name = ReaderFromUtf8(document.document_name());
    MessageBox box(this);
    box.setIcon(MessageBox::NoIcon);
    box.setText(ReaderTr("HandleSelectDocumentKeyFailureText").arg(name));
    box.setInformativeText(ReaderTr("HandleSelectDocumentKeyFailureInformativeText").arg(name));
    box.setStandardButtons(MessageBox::Ok);
    box.setDefaultButton(MessageBox::Ok);
    box.exec();
}

// Reply, Reply to All, Forward

zarv::data::InsertMessageRequest MessageReaderView::buildInsertMessageRequest(zarv::data::Message_rfield relation) const
{
    // Fills the fields that all three relations share, then adds the addressee rows. It reads
    // m_message and m_otherAddressees and changes neither, so both have to be current before the
    // call.
    const zarv::data::User& user = LoggedOnUser();
    const MessageReader shown(m_message);
    zarv::data::InsertMessageRequest request;
    zarv::data::Message& message = *request.mutable_message();
    // The writer works on the message inside the request, so what the setters below write needs no
    // copying back.
    MessageWriter writer(message, user);
    writer.setUserId(user.user_id());
    writer.setParentId(relation == zarv::data::Message::PARENT_RELATION_REPLY_ALL ? m_message.message_id()
                                                                                  : shown.id());
    writer.setParentRelation(relation);
    // A reply puts "RE: " before any subject: "Plan" becomes "RE: Plan", and an answer to that
    // becomes "RE: RE: Plan". A forward takes its wording from the translated pattern.
    const QString subject = relation == zarv::data::Message::PARENT_RELATION_FORWARD
                                ? Linguist::tr("ForwardSubject").arg(ReaderFromUtf8(m_message.message_subject()))
                                : FormatMessageReplySubject(m_message);
    // toStdString() encodes as UTF-8, which is what ReaderFromUtf8 expects when it reads a subject
    // back.
    writer.setSubject(subject.toStdString());
    writer.setFolderId(shown.folderId());
    // The answer takes over the rights of the message it answers, the refused ones as well as the
    // granted. The loop relies on the enumerators being consecutive from View to Forward; one
    // added after Forward would not be carried over.
    for (int bit = MessageProxy::View; bit <= MessageProxy::Forward; ++bit) {
        const auto permission = static_cast<MessageProxy::Permission>(bit);
        writer.setPermission(permission, shown.permission(permission));
    }
    // A forward leaves without an addressee row; the code below is for the two kinds of reply.
    if (relation == zarv::data::Message::PARENT_RELATION_FORWARD) {
        return request;
    }

    // Taken once, so that all rows of one answer bear the same creation date.
    const std::string date = DbTimestamp(common::Clock::universalTime()).toDbString();
    const zarv::data::User& sender = m_message.message_sender();
    // The author's id and his folder are chosen by the same condition and from the same source.
    // They have to stay a pair, or his row would name a folder that belongs to another user.
    const int authorId = relation == zarv::data::Message::PARENT_RELATION_REPLY ? shown.userId() : sender.user_id();
    const int authorFolderId = relation == zarv::data::Message::PARENT_RELATION_REPLY ? shown.senderMessageFolderId()
                                                                                      : sender.user_message_folder_id();
    *request.add_message_user() = RecipientRow(authorId, zarv::data::Message::TO, authorFolderId, date);
    if (relation == zarv::data::Message::PARENT_RELATION_REPLY_ALL) {
        // Nobody is addressed twice, also when the author addressed himself.
        std::set<int> addressed = {authorId};
        for (const zarv::data::User& addressee : m_otherAddressees.user()) {
            // insert() reports false for an id that is already in the set. With author 7 and the
            // others 7, 9 and 9, the request gets one TO row for 7 and one CC row for 9.
            if (addressed.insert(addressee.user_id()).second) {
                *request.add_message_user() = RecipientRow(addressee.user_id(), zarv::data::Message::CC,
                                                           addressee.user_message_folder_id(), date);
            }
        }
    }
    return request;
}

// The three buttons differ only in the relation they pass on; judging, building and sending are
// shared.
void MessageReaderView::replyTo()
{
    sendInsertMessage(zarv::data::Message::PARENT_RELATION_REPLY);
}

void MessageReaderView::replyToAll()
{
    sendInsertMessage(zarv::data::Message::PARENT_RELATION_REPLY_ALL);
}

void MessageReaderView::forwardTo()
{
    sendInsertMessage(zarv::data::Message::PARENT_RELATION_FORWARD);
}

// Returns the reason why the answer may not be created, or an empty string when it may. The caller
// takes an empty string as leave to send, so a verdict that is not granted has to bring a reason.
// Besides judging, it may replace m_message and disable the button.
QString MessageReaderView::answerRefused(zarv::data::Message_rfield relation)
{
    // Forward is the starting value, so a relation that is neither kind of reply is judged as a
    // forward.
    Use use = Use::Forward;
    QPushButton* button = m_forwardToPushButton;
    if (relation == zarv::data::Message::PARENT_RELATION_REPLY) {
        use = Use::Reply;
        button = m_replyToPushButton;
    } else if (relation == zarv::data::Message::PARENT_RELATION_REPLY_ALL) {
        use = Use::ReplyAll;
        button = m_replyToAllPushButton;
    }
    // The verdict has to come first, since readAtLastUse() is then asked for the record that this
    // judgement read.
    const UseVerdict verdict = useGate().verdictOn(use);
    if (readAtLastUse()) {
        // The new message copies its subject and rights from the message as
        // its author leaves it now.
        m_message = WithMessageFieldsOf(m_message, *readAtLastUse());
    }
    // The button is disabled only when the refusal rests on a record that was read. If the server
    // could not be asked, it stays enabled and the user can try again.
    if (verdict.standing == UseVerdict::Standing::Refused && readAtLastUse()) {
        button->setEnabled(false);
    }
    return verdict.granted() ? QString() : verdict.why;
}

void MessageReaderView::sendInsertMessage(zarv::data::Message_rfield relation)
{
    // Read before the judgement, so the texts name the message by the subject it had when the
    // button was pressed, even if answerRefused then replaces m_message.
    const QString subject = ReaderFromUtf8(m_message.message_subject());
    const ChangeNotDone notCreated{ReaderTr("AnswerNotCreated").arg(subject),
                                   ReaderTr("AnswerMayNotBeCreated").arg(subject)};
    if (relation == zarv::data::Message::PARENT_RELATION_REPLY_ALL && !m_addresseesNotListed.isEmpty()) {
        // Not a reply to the author alone: the others are not known.
        tellNotDone(NotDone::InBox, notCreated.refused, m_addresseesNotListed);
        return;
    }
    // Both results are declared outside the block so that they are told after the deadline has
    // ended; the time a user leaves a box open does not count against it.
    ReplyVerdict verdict;
    QString refused;
    {
        // Judged on the server's record, then written, under one deadline.
        const ActionDeadline answering;
        refused = answerRefused(relation);
        if (refused.isEmpty()) {
            // The request is built only after answerRefused has run, because that call may have
            // renewed m_message; built earlier, it would carry the old subject and rights.
            // TellLater leaves the telling of a failure to the code below.
            verdict = sendOwnChange(common::InsertMessage, common::Untagged, buildInsertMessageRequest(relation),
                                    NotDone::TellLater);
        }
    }
    if (!refused.isEmpty()) {
        // A refusal goes to the status bar, whereas an insert that was sent and not accepted is
        // told in a box.
        tellNotDone(NotDone::OnStatusBar, notCreated.refused, refused);
        return;
    }
    if (!verdict.accepted()) {
        tellNotDone(NotDone::InBox, notCreated.textFor(verdict), ReplyFailureText(verdict));
        return;
    }
    // Reached only when the server accepted the insert. Every failure returns earlier and leaves
    // the window open for another try.
    close();
}

void MessageReaderView::messageInserted(const BusReply&,
                                        const zarv::data::InsertMessageRequest& request,
                                        const zarv::data::InsertMessageReply& reply)
{
    // The content comes from the request and the id from the reply, as the message was sent before
    // it had one. The addressee rows of the request are not passed on, only its message.
    zarv::data::OpenMessageRequest open;
    *open.mutable_message() = request.message();
    open.mutable_message()->set_message_id(reply.message_id());
    std::string payload;
    // If the payload cannot be written, no editor is asked for, but the message stays inserted.
    if (!open.SerializeToString(&payload)) {
        return;
    }
    sendRequest(common::OpenMessageEditorView, common::Untagged, payload);
}
