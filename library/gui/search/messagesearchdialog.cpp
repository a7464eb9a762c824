/*
 * Searches one message folder with two server calls and merges their messages into one table.
 * search() clears the table once, then has appendMessages() add the rows of each call and return
 * its failure text; the texts are joined into one note. Rows from one call stay even when the
 * other failed, and the table is marked unread only when there is a failure and no row at all.
 * Each row carries its message, which selectedMessages() reads back.
 */
#include "library/gui/search/messagesearchdialog.h"

#include "library/core/proxy/messagereader.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/unreadlist.h"
#include "library/gui/search/searchrequest.h"
#include "library/gui/search/searchresults.h"

#include "selectmessagereply3.pb.h"
#include "selectmessageuserreply3.pb.h"

#include <QHeaderView>

MessageSearchDialog::MessageSearchDialog(int messageFolderId, int userId, QWidget* parent)
    : AbstractSearchDialog(parent)
    , m_messageFolderId(messageFolderId)
    , m_userId(userId)
{
    setWindowTitle(tr("WindowTitle"));
    m_resultTable->setColumnCount(4);
    m_resultTable->setHorizontalHeaderLabels(
        {tr("MessageFrom"), tr("MessageSubject"), Linguist::tr("CreationDate"), Linguist::tr("ModificationDate")});
    // Sizes the columns once, to the headers, as there are no rows yet; search() sizes them again
    // when it has some.
    m_resultTable->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    connect(m_resultTable, &QTableWidget::itemSelectionChanged, this, &MessageSearchDialog::itemSelectionChanged);
    connect(resetButton(), &QPushButton::clicked, this, &MessageSearchDialog::reset);
    connect(searchButton(), &QPushButton::clicked, this, &MessageSearchDialog::search);
}

// Both requests take the same folder, user and criteria, read anew at each search, so the two
// calls answer the same question for owned and for received messages.
zarv::data::SelectMessageRequest MessageSearchDialog::getSelectMessageRequest() const
{
    return search::OwnMessageSearchRequest(m_messageFolderId, m_userId, anyOf(),
                                           search::CriteriaOf(*m_criteriaTable->getStandardItemModel()));
}

zarv::data::SelectMessageUserRequest MessageSearchDialog::getSelectMessageUserRequest() const
{
    return search::ReceivedMessageSearchRequest(m_messageFolderId, m_userId, anyOf(),
                                                search::CriteriaOf(*m_criteriaTable->getStandardItemModel()));
}

// Works for any reply type with a repeated message field, which both replies have. It must not
// clear the table, since the second call adds below the first one's rows.
template <typename Reply, typename Request>
QString MessageSearchDialog::appendMessages(common::Opcode majorOpcode, const Request& request)
{
    const auto reply = ServerCall(majorOpcode).read<Reply>(request);
    if (!reply) {
        return reply.failureText();
    }
    std::vector<search::ResultRow> rows;
    rows.reserve(static_cast<std::size_t>(reply->message_size()));
    for (const zarv::data::Message& message : reply->message()) {
        // A message without a sender gets an empty cell, so the later columns stay in place.
        const QString sender = message.has_message_sender()
                                   ? QString::fromStdString(MessageReader(message).senderDisplayNameAlphabetical())
                                   : QString();
        rows.push_back({{sender, QString::fromStdString(message.message_subject()),
                         search::LocalDisplayDate(message.message_creation_date()),
                         search::LocalDisplayDate(message.message_modification_date())},
                        QVariant::fromValue(message)});
    }
    search::AppendResultRows(*m_resultTable, rows, recorditems::MessageRole);
    // Not necessarily empty here: a refusal may still bring rows, and then both the rows and the
    // reason are shown.
    return reply.failureText();
}

void MessageSearchDialog::search()
{
    m_resultTable->setFocus();
    unreadlist::Clear(*m_resultTable);
    if (!canSearch(search::MessageSubjects())) {
        return;
    }
    // Own and received messages are two exchanges of one search: one
    // deadline, and the second is not asked when the first ran into it.
    const ActionDeadline deadline;
    QStringList notes;
    notes << appendMessages<zarv::data::SelectMessageReply>(common::SelectMessage, getSelectMessageRequest());
    notes << appendMessages<zarv::data::SelectMessageUserReply>(common::SelectMessageUser,
                                                                getSelectMessageUserRequest());
    // An empty text means that the call had nothing to report. Left in, it would make the list
    // non-empty, and a search that simply found nothing would be marked unread.
    notes.removeAll(QString());
    // When both calls fail for the same reason, the user reads it once; two different reasons are
    // joined by a space.
    notes.removeDuplicates();
    showNote(notes.join(QLatin1Char(' ')));
    if (!notes.isEmpty() && m_resultTable->rowCount() == 0) {
        // No row, and a part of the search did not get done: no search that
        // found nothing.
        unreadlist::ShowUnread(*m_resultTable);
        return;
    }
    resizeResultColumns();
}

void MessageSearchDialog::itemSelectionChanged()
{
    AbstractSearchDialog::itemSelectionChanged();
}

void MessageSearchDialog::reset()
{
    AbstractSearchDialog::reset();
}

// The messages are copies, so the caller may use them after the dialog is gone.
zarv::data::Messages MessageSearchDialog::selectedMessages() const
{
    zarv::data::Messages messages;
    for (const zarv::data::Message& message :
         search::SelectedRecords<zarv::data::Message>(*m_resultTable, recorditems::MessageRole)) {
        *messages.add_message() = message;
    }
    return messages;
}
