/*
 * Offers the current revision of a document or an earlier one from a list fetched on demand. One
 * radio button's toggled signal drives everything: switched off, it requests the history and fills
 * the list; switched on, it hides and empties it. The request yields a small result that separates
 * rows, no rows and failure. Without rows the page ticks the first button again, which runs the
 * same slot a second time and leaves the list empty.
 */
#include "product/client/view/keys/wizards/selectrevisionwizardpage.h"

#include "library/common/codes.h"
#include "library/core/proxy/keyreader.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "product/client/view/shared/revisionhistorylistwidget.h"
#include "product/client/view/shared/wizardpagesupport.h"

#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"

#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const char* const SelectRevisionIcon = "revision";

// What the history request came to: rows listed, nothing listed, or the
// failure to tell the user.
struct RevisionHistory
{
    // False with an empty failure means that the server answered but no row could be shown.
    bool listed = false;
    QString failure;
};

// One row for a revision whose start is a valid stamp that has a local time;
// null otherwise.
QListWidgetItem* RevisionItem(const std::string& sysStart)
{
    const DbTimestamp start(sysStart);
    const std::string text = proxy::LocalText(start, &DbTimestamp::toLocalRfcString);
    const std::string toolTip = proxy::LocalText(start, &DbTimestamp::toLocalDisplayString);
    // A revision without a usable local time gets no row, so the user cannot pick one that has no
    // readable label.
    if (text.empty() || toolTip.empty()) {
        return nullptr;
    }
    auto* item = new QListWidgetItem(QIcon(wizardpage::IconPath(SelectRevisionIcon)), QString::fromStdString(text));
    item->setToolTip(QString::fromStdString(toolTip));
    // The row keeps the server's stamp as it was received, apart from the local texts, which are
    // for reading only.
    item->setData(recorditems::RevisionStartRole, QString::fromStdString(sysStart));
    return item;
}

// Fills the list with the revisions of the document, in the order of the
// reply, through one synchronous exchange with the server.
RevisionHistory InitializeRevisionHistoryListWidget(QListWidget* list, int documentId)
{
    list->clear();
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(documentId);
    // The period runs from the smallest to the largest stamp, so that revisions of any age fall
    // within it.
    request.mutable_sys_period()->set_from(DbTimestamp::m_MinTimestamp);
    request.mutable_sys_period()->set_to(DbTimestamp::m_MaxTimestamp);
    const auto reply =
        ServerCall(common::SelectDocument, common::RevisionHistory).call<zarv::data::SelectDocumentReply>(request);
    if (!reply) {
        return {false, reply.failureText()};
    }
    for (const zarv::data::Document& document : reply->document()) {
        if (QListWidgetItem* item = RevisionItem(document.sys_period().from())) {
            list->insertItem(list->count(), item);
        }
    }
    // Counts rows, not documents in the reply: a reply whose stamps were all unusable ends here
    // too, as an empty history without a failure.
    if (list->count() == 0) {
        return {};
    }
    list->scrollToTop();
    // Safe to address row 0 only after the count check above. The preselection gives the page a
    // chosen revision as soon as the list shows.
    list->setCurrentRow(0);
    list->item(0)->setSelected(true);
    return {true, QString()};
}

}  // namespace

SelectRevisionWizardPage::SelectRevisionWizardPage(QWidget* parent, int documentId)
    : QWizardPage(parent)
    , m_documentId(documentId)
    , m_currentRevisionRadioButton(new QRadioButton)
    , m_previousRevisionRadioButton(new QRadioButton)
    , m_revisionHistoryListWidget(new RevisionHistoryListWidget(nullptr))
{
    initializeWindow();
    initializeWidgets();
}

QListWidgetItem* SelectRevisionWizardPage::revisionHistoryListWidgetItem() const
{
    // Empty while Current Revision is chosen, because the list is cleared then, so callers must
    // expect null.
    const QList<QListWidgetItem*> selected = m_revisionHistoryListWidget->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// Left empty because Qt's own version would reset the registered fields on Back.
void SelectRevisionWizardPage::cleanupPage() {}

void SelectRevisionWizardPage::initializeWindow()
{
    wizardpage::InitializeHeader(this, tr("SelectRevisionWizardPageTitle"), tr("SelectRevisionWizardPageSubTitle"),
                                 SelectRevisionIcon);
}

void SelectRevisionWizardPage::initializeWidgets()
{
    m_revisionHistoryListWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_revisionHistoryListWidget->hide();
    // Both fields read properties of the list widget, so their values follow the list and not the
    // radio buttons.
    registerField(QStringLiteral("revisionDateTime"), m_revisionHistoryListWidget, "revisionDateTime");
    registerField(QStringLiteral("revisionSysStart"), m_revisionHistoryListWidget, "revisionSysStart");
    m_currentRevisionRadioButton->setText(tr("CurrentRevision"));
    // Ticked before the signal is connected below, so the slot does not run during construction.
    m_currentRevisionRadioButton->setChecked(true);
    registerField(QStringLiteral("currentRevision"), m_currentRevisionRadioButton);
    m_previousRevisionRadioButton->setText(tr("PreviousRevision"));
    registerField(QStringLiteral("previousRevision"), m_previousRevisionRadioButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_currentRevisionRadioButton);
    layout->addWidget(m_previousRevisionRadioButton);
    layout->addWidget(wizardpage::CreateSeparatorLabel());
    layout->addWidget(m_revisionHistoryListWidget);

    // One connection is enough: the two buttons exclude each other, so choosing Previous Revision
    // arrives here as false.
    connect(m_currentRevisionRadioButton, &QRadioButton::toggled, this,
            &SelectRevisionWizardPage::toggleCurrentRevision);
}

void SelectRevisionWizardPage::toggleCurrentRevision(bool state)
{
    if (state) {
        m_revisionHistoryListWidget->hide();
        m_revisionHistoryListWidget->clear();
        return;
    }
    // The list is still hidden during the request and appears only once it has rows.
    const RevisionHistory history = InitializeRevisionHistoryListWidget(m_revisionHistoryListWidget, m_documentId);
    if (history.listed) {
        m_revisionHistoryListWidget->show();
        m_revisionHistoryListWidget->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An empty history returns to Current Revision without a message; only a failed request is
    // reported.
    if (!history.failure.isEmpty()) {
        MessageBox::warning(this, Linguist::tr("Warning"), history.failure, MessageBox::Ok);
    }
    returnToCurrentRevision();
}

void SelectRevisionWizardPage::returnToCurrentRevision()
{
    m_revisionHistoryListWidget->hide();
    // Ticking the button emits toggled, so toggleCurrentRevision(true) runs inside this call and
    // clears the list. The nested call returns early and does not send another request.
    m_currentRevisionRadioButton->setChecked(true);
    m_currentRevisionRadioButton->setFocus(Qt::OtherFocusReason);
}
