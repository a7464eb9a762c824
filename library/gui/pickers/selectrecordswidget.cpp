#include "library/gui/pickers/selectrecordswidget.h"

#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/mode.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/serverfailuretext.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QItemSelection>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace {

QPushButton* Button(const char* text, const char* icon)
{
    return new QPushButton(QIcon(QString::fromLatin1(icon)), Linguist::tr(text));
}

// A click toggles an item without modifier keys; items stay in the order of
// their text.
QListWidget* RecordList()
{
    auto* list = new QListWidget;
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setSortingEnabled(true);
    return list;
}

// Many items going into a sorting list: each would be put in its place, and
// painted, one by one. While the fill lasts the list appends and does not
// paint; at its end the list sorts once, when anything went in.
class BulkFill
{
public:
    explicit BulkFill(QListWidget* list)
        : m_list(list)
        , m_sorting(list->isSortingEnabled())
        , m_countBefore(list->count())
    {
        m_list->setUpdatesEnabled(false);
        m_list->setSortingEnabled(false);
    }
    ~BulkFill()
    {
        if (m_sorting) {
            if (m_list->count() != m_countBefore) {
                m_list->sortItems(Qt::AscendingOrder);
            }
            m_list->setSortingEnabled(true);
        }
        m_list->setUpdatesEnabled(true);
    }
    BulkFill(const BulkFill&) = delete;
    BulkFill& operator=(const BulkFill&) = delete;

private:
    QListWidget* const m_list;
    const bool m_sorting;
    const int m_countBefore;
};

}  // namespace

SelectRecordsWidget::SelectRecordsWidget(QWidget* parent, const Texts& texts)
    : QWidget(parent)
    , m_mode(new Mode(this))
    , m_sourcesList(RecordList())
    , m_include(Button("Include", texts.includeIcon))
    , m_includeAll(Button("IncludeAll", texts.includeAllIcon))
    , m_unselectedLabel(new QLabel(QCoreApplication::translate(texts.context, texts.unselectedLabel)))
    , m_unselectedList(RecordList())
    , m_add(Button("Add", texts.addIcon))
    , m_addAll(Button("AddAll", texts.addAllIcon))
    , m_selectedLabel(new QLabel(QCoreApplication::translate(texts.context, texts.selectedLabel)))
    , m_selectedList(RecordList())
    , m_remove(Button("Remove", texts.removeIcon))
    , m_removeAll(Button("RemoveAll", texts.removeAllIcon))
    , m_layout(new QHBoxLayout)
{
    for (int mode = 0; mode < ModeCount; ++mode) {
        m_mode->registerMode(-1, std::string());
    }
}

SelectRecordsWidget::~SelectRecordsWidget() = default;

void SelectRecordsWidget::initializeLayout(QLayout* sourcesColumn, QWidget* (*labelRowExtra)())
{
    const auto column = [labelRowExtra](QLabel* label, QListWidget* list, QPushButton* first, QPushButton* second) {
        auto* layout = new QVBoxLayout;
        if (labelRowExtra) {
            auto* labelRow = new QHBoxLayout;
            labelRow->addWidget(label);
            labelRow->addWidget(labelRowExtra());
            layout->addLayout(labelRow);
        } else {
            layout->addWidget(label);
        }
        layout->addWidget(list);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(first);
        buttons->addWidget(second);
        layout->addLayout(buttons);
        return layout;
    };
    m_layout->addLayout(sourcesColumn);
    m_layout->addLayout(column(m_unselectedLabel, m_unselectedList, m_add, m_addAll));
    m_layout->addLayout(column(m_selectedLabel, m_selectedList, m_remove, m_removeAll));
}

void SelectRecordsWidget::initializeMode(std::initializer_list<ModeValue> values)
{
    for (const ModeValue& value : values) {
        m_mode->registerProp(value.mode, Mode::Entering, value.control, value.property, value.value);
    }
    connect(this, &SelectRecordsWidget::setMode, m_mode, &Mode::setMode);
    connect(m_sourcesList, &QListWidget::itemSelectionChanged, this,
            &SelectRecordsWidget::sourcesListWidgetItemSelectionChanged);
    connect(m_unselectedList, &QListWidget::itemSelectionChanged, this,
            &SelectRecordsWidget::unselectedListWidgetItemSelectionChanged);
    connect(m_selectedList, &QListWidget::itemSelectionChanged, this,
            &SelectRecordsWidget::selectedListWidgetItemSelectionChanged);
    connect(m_include, &QPushButton::clicked, this, &SelectRecordsWidget::include);
    connect(m_includeAll, &QPushButton::clicked, this, &SelectRecordsWidget::includeAll);
    connect(m_add, &QPushButton::clicked, this, &SelectRecordsWidget::add);
    connect(m_addAll, &QPushButton::clicked, this, &SelectRecordsWidget::addAll);
    connect(m_remove, &QPushButton::clicked, this, &SelectRecordsWidget::remove);
    connect(m_removeAll, &QPushButton::clicked, this, &SelectRecordsWidget::removeAll);
    emit setMode(Start);
}

QList<QListWidgetItem*> SelectRecordsWidget::selectedItems() const
{
    QList<QListWidgetItem*> items;
    for (int row = 0; row < m_selectedList->count(); ++row) {
        items.append(m_selectedList->item(row));
    }
    return items;
}

void SelectRecordsWidget::clear()
{
    m_sourcesList->clear();
    m_unselectedList->clear();
    m_unselectedIds.clear();
}

void SelectRecordsWidget::include()
{
    const QList<QListWidgetItem*> sources = m_sourcesList->selectedItems();
    if (sources.isEmpty()) {
        return;
    }
    const int countBefore = m_unselectedList->count();
    QList<QListWidgetItem*> included;
    {
        BulkFill fill(m_unselectedList);
        for (QListWidgetItem* source : sources) {
            if (includeSource(source)) {
                included.append(source);
            }
        }
    }
    // An included source leaves the list; one whose records could not be
    // listed stays, to be included again.
    qDeleteAll(included);
    m_sourcesList->clearSelection();
    emit setMode(m_sourcesList->count() > 0 ? SourcesIncluded : SourcesEmpty);
    enterUnselectedModeAfterInclude(countBefore);
    reportFailure();
}

void SelectRecordsWidget::includeAll()
{
    HighlightAll(m_sourcesList);
    include();
}

void SelectRecordsWidget::add()
{
    std::vector<Taken> taken = takeHighlighted(m_unselectedList);
    if (taken.empty()) {
        return;
    }
    const int countBefore = m_selectedList->count();
    std::vector<QListWidgetItem*> added;
    added.reserve(taken.size());
    m_selectedIds.reserve(m_selectedIds.size() + taken.size());
    for (const Taken& each : taken) {
        if (isAdded(each.id)) {
            delete each.item;
        } else {
            ++m_selectedIds[each.id];
            added.push_back(each.item);
        }
    }
    MergeIn(m_selectedList, added);
    emit setMode(m_unselectedList->count() > 0 ? UnselectedNotSelected : UnselectedEmpty);
    if (m_selectedList->count() > countBefore) {
        emit setMode(SelectedFilled);
    }
}

void SelectRecordsWidget::addAll()
{
    HighlightAll(m_unselectedList);
    add();
}

void SelectRecordsWidget::remove()
{
    const std::vector<Taken> taken = takeHighlighted(m_selectedList);
    if (taken.empty()) {
        return;
    }
    const int countBefore = m_unselectedList->count();
    // A removed record returns even when no listed source holds it.
    std::vector<QListWidgetItem*> returned;
    returned.reserve(taken.size());
    m_unselectedIds.reserve(m_unselectedIds.size() + taken.size());
    for (const Taken& each : taken) {
        ++m_unselectedIds[each.id];
        returned.push_back(each.item);
    }
    MergeIn(m_unselectedList, returned);
    emit setMode(m_selectedList->count() > 0 ? SelectedNotSelected : SelectedEmpty);
    if (m_unselectedList->count() > countBefore) {
        emit setMode(UnselectedFilled);
    }
}

void SelectRecordsWidget::removeAll()
{
    HighlightAll(m_selectedList);
    remove();
}

void SelectRecordsWidget::sourcesListWidgetItemSelectionChanged()
{
    emit setMode(m_sourcesList->selectionModel()->hasSelection() ? SourcesSelected : SourcesNotSelected);
}

void SelectRecordsWidget::unselectedListWidgetItemSelectionChanged()
{
    emit setMode(m_unselectedList->selectionModel()->hasSelection() ? UnselectedSelected : UnselectedNotSelected);
}

void SelectRecordsWidget::selectedListWidgetItemSelectionChanged()
{
    emit setMode(m_selectedList->selectionModel()->hasSelection() ? SelectedSelected : SelectedNotSelected);
}

void SelectRecordsWidget::includeItem(QListWidgetItem* item, int id)
{
    append(m_unselectedList, item, id);
}

bool SelectRecordsWidget::addItem(QListWidgetItem* item, int id)
{
    if (isAdded(id)) {
        delete item;
        return false;
    }
    append(m_selectedList, item, id);
    emit setMode(SelectedFilled);
    return true;
}

bool SelectRecordsWidget::isIncluded(int id) const
{
    return m_unselectedIds.count(id) != 0;
}

bool SelectRecordsWidget::isAdded(int id) const
{
    return m_selectedIds.count(id) != 0;
}

void SelectRecordsWidget::noteFailure(const QString& text)
{
    if (m_failure.isEmpty()) {
        m_failure = text;
    }
}

void SelectRecordsWidget::reportFailure()
{
    if (m_failure.isEmpty()) {
        return;
    }
    const QString text = m_failure;
    m_failure.clear();
    QWidget* host = parentWidget();
    MessageBox::warning(host, host ? host->window()->windowTitle() : QString(), text);
}

SelectRecordsWidget::IdCounts& SelectRecordsWidget::countsOf(const QListWidget* list)
{
    return list == m_selectedList ? m_selectedIds : m_unselectedIds;
}

void SelectRecordsWidget::append(QListWidget* list, QListWidgetItem* item, int id)
{
    item->setData(recorditems::PickerIdRole, id);
    list->addItem(item);
    ++countsOf(list)[id];
}

std::vector<SelectRecordsWidget::Taken> SelectRecordsWidget::takeHighlighted(QListWidget* list)
{
    std::vector<Taken> taken;
    const std::vector<bool> leaving = HighlightedRows(list);
    if (leaving.empty()) {
        return taken;
    }
    // An item taken from the middle moves every item behind it, and each
    // change of the selection would be reported: with the selection cleared
    // and the list quiet, every item leaves from the end, and those that stay
    // go back in their order, which is still sorted.
    const QSignalBlocker quiet(list);
    list->setUpdatesEnabled(false);
    list->clearSelection();
    const auto leavingCount = static_cast<std::size_t>(std::count(leaving.cbegin(), leaving.cend(), true));
    IdCounts& counts = countsOf(list);
    const bool allLeave = leavingCount == leaving.size();
    if (allLeave) {
        counts.clear();
    }
    taken.reserve(leavingCount);
    std::vector<QListWidgetItem*> staying;
    staying.reserve(leaving.size() - leavingCount);
    for (int row = list->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = list->takeItem(row);
        if (!leaving[static_cast<std::size_t>(row)]) {
            staying.push_back(item);
            continue;
        }
        const int id = item->data(recorditems::PickerIdRole).toInt();
        if (!allLeave) {
            const auto found = counts.find(id);
            if (found != counts.end() && --found->second == 0) {
                counts.erase(found);
            }
        }
        taken.push_back({item, id});
    }
    std::reverse(taken.begin(), taken.end());
    const bool sorting = list->isSortingEnabled();
    list->setSortingEnabled(false);
    for (auto item = staying.crbegin(); item != staying.crend(); ++item) {
        list->addItem(*item);
    }
    list->setSortingEnabled(sorting);
    list->setUpdatesEnabled(true);
    return taken;
}

std::vector<bool> SelectRecordsWidget::HighlightedRows(const QListWidget* list)
{
    const QItemSelection selection = list->selectionModel()->selection();
    if (selection.isEmpty()) {
        return {};
    }
    std::vector<bool> rows(static_cast<std::size_t>(list->count()), false);
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows[static_cast<std::size_t>(row)] = true;
        }
    }
    return rows;
}

void SelectRecordsWidget::MergeIn(QListWidget* list, const std::vector<QListWidgetItem*>& incoming)
{
    if (incoming.empty()) {
        return;
    }
    const QSignalBlocker quiet(list);
    list->setUpdatesEnabled(false);
    std::vector<QListWidgetItem*> merged;
    std::unordered_set<const QListWidgetItem*> highlighted;
    if (list->count() == 0) {
        merged = incoming;
    } else {
        // The items there go out and come back merged; those highlighted stay
        // so.
        for (const QListWidgetItem* item : list->selectedItems()) {
            highlighted.insert(item);
        }
        list->clearSelection();
        const std::vector<QListWidgetItem*> present = TakeAll(list);
        merged.reserve(present.size() + incoming.size());
        std::merge(present.cbegin(), present.cend(), incoming.cbegin(), incoming.cend(), std::back_inserter(merged),
                   [](const QListWidgetItem* left, const QListWidgetItem* right) { return *left < *right; });
    }
    const bool sorting = list->isSortingEnabled();
    list->setSortingEnabled(false);
    for (QListWidgetItem* item : merged) {
        list->addItem(item);
    }
    list->setSortingEnabled(sorting);
    if (!highlighted.empty()) {
        QItemSelection selection;
        for (int row = 0; row < list->count(); ++row) {
            if (highlighted.count(list->item(row)) != 0) {
                const QModelIndex index = list->model()->index(row, 0);
                selection.select(index, index);
            }
        }
        list->selectionModel()->select(selection, QItemSelectionModel::Select);
    }
    list->setUpdatesEnabled(true);
}

std::vector<QListWidgetItem*> SelectRecordsWidget::TakeAll(QListWidget* list)
{
    std::vector<QListWidgetItem*> items(static_cast<std::size_t>(list->count()));
    for (int row = list->count() - 1; row >= 0; --row) {
        items[static_cast<std::size_t>(row)] = list->takeItem(row);
    }
    return items;
}

void SelectRecordsWidget::HighlightAll(QListWidget* list)
{
    list->selectAll();
}
