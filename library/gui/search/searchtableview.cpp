/*
 * Lets the user build a list of search criteria in a one-column table whose headers act as
 * buttons: the horizontal one adds a row, a vertical one deletes its row. Each inserted row gets a
 * persistent editor from the table's delegate. When an editor signals a commit, the delegate
 * writes its subject, predicate, text and date into four roles of the row's item, where
 * search::CriteriaOf reads them. The delegate must be in place before the first row is inserted.
 */
#include "library/gui/search/searchtableview.h"

#include "library/gui/search/searcheditors.h"
#include "library/gui/search/searchrequest.h"

#include <QBrush>
#include <QHeaderView>
#include <QStandardItemModel>

namespace {

// Decorates a header section as a button: its sign, its colour and its tip.
void DecorateSection(QStandardItemModel& model,
                     int section,
                     Qt::Orientation orientation,
                     const QString& sign,
                     Qt::GlobalColor color,
                     const QString& toolTip)
{
    model.setHeaderData(section, orientation, sign, Qt::EditRole);
    model.setHeaderData(section, orientation, QBrush(color, Qt::SolidPattern), Qt::ForegroundRole);
    model.setHeaderData(section, orientation, toolTip, Qt::ToolTipRole);
}

// The four criterion roles in the order the delegate writes them.
constexpr int CriterionRoles[] = {search::CriterionSubjectRole, search::CriterionPredicateRole,
                                  search::CriterionTextRole, search::CriterionDateRole};

}  // namespace

SearchTableView::SearchTableView(QWidget* parent)
    : QTableView(parent)
    , m_standardItemModel(new QStandardItemModel(0, 1, this))
{
    setModel(m_standardItemModel);
    DecorateSection(*m_standardItemModel, 0, Qt::Horizontal, tr("+"), Qt::green, tr("AddSearchCriteria"));
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SearchTableView::addRow);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &SearchTableView::deleteRow);
}

void SearchTableView::addRow(int)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    // The model's signal runs rowsInserted before this call returns, so the row's editor is opened
    // while selection is still off.
    m_standardItemModel->insertRow(m_standardItemModel->rowCount());
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void SearchTableView::deleteRow(int logicalIndex)
{
    // The model drops the row's header data with it, so the signs of the rows below move up with
    // their rows. The last row can go too, which leaves no criteria.
    m_standardItemModel->removeRow(logicalIndex);
}

void SearchTableView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    for (int row = start; row <= end; ++row) {
        DecorateSection(*m_standardItemModel, row, Qt::Vertical, tr("-"), Qt::red, tr("DeleteSearchCriteria"));
        openPersistentEditor(m_standardItemModel->index(row, 0, parent));
    }
}

void AbstractSearchDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* searchEditor = qobject_cast<AbstractSearchEditor*>(editor);
    // All four values are read before the first setter runs. A row that was never committed lacks
    // the roles, and the editor then keeps its own starting state. An invalid date that was stored
    // is still a valid QVariant and does not stop the loading.
    QVariant values[std::size(CriterionRoles)];
    for (std::size_t role = 0; role < std::size(CriterionRoles); ++role) {
        values[role] = index.data(CriterionRoles[role]);
        if (!values[role].isValid()) {
            return;
        }
    }
    if (searchEditor == nullptr) {
        return;
    }
    // The subject goes first because the predicate index is checked against the current subject's
    // list: predicate 5 of a date would change nothing while the editor still stood on a name,
    // which has four.
    searchEditor->setSubject(values[0].toInt());
    searchEditor->setPredicate(values[1].toInt());
    searchEditor->setText(values[2].toString());
    searchEditor->setDate(values[3].toDate());
}

void AbstractSearchDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* searchEditor = qobject_cast<AbstractSearchEditor*>(editor);
    if (searchEditor == nullptr) {
        return;
    }
    // Both text and date are stored whatever the subject is; the request code picks the one that
    // the subject's predicate list calls for.
    model->setData(index, searchEditor->getSubject(), search::CriterionSubjectRole);
    model->setData(index, searchEditor->getPredicate(), search::CriterionPredicateRole);
    model->setData(index, searchEditor->getText(), search::CriterionTextRole);
    model->setData(index, searchEditor->getDate(), search::CriterionDateRole);
}

void AbstractSearchDelegate::updateEditorGeometry(QWidget* editor,
                                                  const QStyleOptionViewItem& option,
                                                  const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

// The editor must be an AbstractSearchEditor, as the cast is not checked. Its commit is passed on
// as the delegate's own signal, on which the view calls setModelData.
QWidget* AbstractSearchDelegate::connected(QWidget* editor) const
{
    connect(static_cast<AbstractSearchEditor*>(editor), &AbstractSearchEditor::commitData, this,
            &AbstractSearchDelegate::commitData);
    return editor;
}

DocumentSearchDelegate::DocumentSearchDelegate(QObject* parent)
    : AbstractSearchDelegate(parent)
{}

QWidget* DocumentSearchDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return connected(new DocumentSearchEditor(parent));
}

MessageSearchDelegate::MessageSearchDelegate(QObject* parent)
    : AbstractSearchDelegate(parent)
{}

QWidget* MessageSearchDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return connected(new MessageSearchEditor(parent));
}

namespace {

// What both criteria tables do once their delegate is in place: one row,
// its column fitted, shown.
void StartWithOneRow(SearchTableView& table)
{
    // The row goes in before the column is fitted, since the fit measures the cells and their
    // editors.
    table.addRow(0);
    table.resizeColumnToContents(0);
    table.show();
}

}  // namespace

DocumentSearchTableView::DocumentSearchTableView(QWidget* parent)
    : SearchTableView(parent)
{
    // Set before the first row, whose editor would otherwise come from the default delegate. The
    // view does not own a delegate, so the parent given here deletes it.
    setItemDelegateForColumn(0, new DocumentSearchDelegate(this));
    StartWithOneRow(*this);
}

MessageSearchTableView::MessageSearchTableView(QWidget* parent)
    : SearchTableView(parent)
{
    // Subject indexes stored through this delegate count in MessageSubjects: 1 is the message
    // subject here, but the content in a document table.
    setItemDelegateForColumn(0, new MessageSearchDelegate(this));
    StartWithOneRow(*this);
}
