/*
 * Moves records between an unselected and a selected list and emits the modes that switch the
 * buttons. Each of these lists has a map that counts its ids and a grid that knows its row widths,
 * and both must change together with the rows; append(), takeHighlighted(), moveIn() and clear()
 * see to that. A derived class supplies the sources through includeSource(), and calls
 * initializeMode() and initializeLayout() while it is constructed. Failures gather in two fields
 * until reportFailure() shows and empties them.
 */
#include "library/gui/pickers/selectrecordswidget.h"

#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/mode.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/unreadlist.h"
#include "library/gui/pickers/sortedlistrows.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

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
        // Painting goes off first and comes back last, so that no state in between is drawn.
        m_list->setUpdatesEnabled(false);
        m_list->setSortingEnabled(false);
    }
    ~BulkFill()
    {
        if (m_sorting) {
            // A fill only appends, so an unchanged count means that there is nothing to sort.
            if (m_list->count() != m_countBefore) {
                m_list->sortItems(Qt::AscendingOrder);
            }
            m_list->setSortingEnabled(true);
        }
        m_list->setUpdatesEnabled(true);
    }
    // A copy would restore the list's settings a second time.
    BulkFill(const BulkFill&) = delete;
    BulkFill& operator=(const BulkFill&) = delete;

private:
    QListWidget* const m_list;
    const bool m_sorting;
    const int m_countBefore;
};

}  // namespace

void SelectRecordsWidget::ReserveMore(IdCounts& counts, std::size_t more)
{
    // A reservation below what the map holds room for would rehash it
    // smaller: a cost in proportion to the list for every record that moves.
    const std::size_t wanted = counts.size() + more;
    // With 128 buckets and a load factor of 1, 100 ids and 20 more still fit; 40 more make 140 and
    // reserve.
    if (static_cast<float>(wanted) > counts.max_load_factor() * static_cast<float>(counts.bucket_count())) {
        counts.reserve(wanted);
    }
}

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
    , m_unselectedGrid(m_unselectedList)
    , m_selectedGrid(m_selectedList)
    , m_context(texts.context)
    , m_notListedText(texts.notListed)
{
    // The modes are registered here so that they exist when initializeMode() attaches properties
    // to them.
    for (int mode = 0; mode < ModeCount; ++mode) {
        m_mode->registerMode(-1, std::string());
    }
}

SelectRecordsWidget::~SelectRecordsWidget() = default;

void SelectRecordsWidget::initializeLayout(QLayout* sourcesColumn, QWidget* (*labelRowExtra)())
{
    const auto column = [labelRowExtra](QLabel* label, QListWidget* list, QPushButton* first, QPushButton* second) {
        auto* layout = new QVBoxLayout;
        // A null function leaves the label alone in its row. Otherwise it is called for each
        // column, since one widget cannot sit in two rows.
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
    // The values go in before the start mode is emitted below, so that entering it already finds
    // them.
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
    // Comes last because the mode object hears of it only through the connection made above.
    emit setMode(Start);
}

QList<QListWidgetItem*> SelectRecordsWidget::selectedItems() const
{
    QList<QListWidgetItem*> items;
    // Takes every row of the selected list, highlighted or not, in the order shown.
    for (int row = 0; row < m_selectedList->count(); ++row) {
        items.append(m_selectedList->item(row));
    }
    return items;
}

void SelectRecordsWidget::clear()
{
    // The selected list is left alone, which is how a selection outlives a change of sources.
    unreadlist::Clear(*m_sourcesList);
    m_unselectedList->clear();
    // The counts and widths describe rows that are gone. Left behind, they would make isIncluded()
    // answer for records no longer listed.
    m_unselectedIds.clear();
    m_unselectedGrid.cleared();
    m_unselectedGrid.fit();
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
        const ActionDeadline including;
        // Ends with this block, so that the list is sorted and painting again before the modes are
        // emitted and a message box can open.
        BulkFill fill(m_unselectedList);
        for (QListWidgetItem* source : sources) {
            if (includeSource(source)) {
                included.append(source);
            } else {
                // Only the name is kept here; noting the reason is up to includeSource().
                noteNotListed(source->text());
            }
        }
    }
    // An included source leaves the list; one whose records could not be
    // listed stays, to be included again.
    qDeleteAll(included);
    m_sourcesList->clearSelection();
    // Follows clearSelection(), whose signal sets a mode of its own, so that this one has the last
    // word. If one of three highlighted sources fails and no others are listed, two leave and the
    // count of 1 gives SourcesIncluded.
    emit setMode(m_sourcesList->count() > 0 ? SourcesIncluded : SourcesEmpty);
    enterUnselectedModeAfterInclude(countBefore);
    reportFailure();
}

void SelectRecordsWidget::includeAll()
{
    // Goes through the highlight so that both buttons share one path; with no sources, include()
    // returns at once.
    HighlightAll(m_sourcesList);
    include();
}

void SelectRecordsWidget::add()
{
    // The items now belong to no list, so moveIn() has to insert or delete each of them.
    const std::vector<Taken> taken = takeHighlighted(m_unselectedList);
    if (taken.empty()) {
        return;
    }
    const int countBefore = m_selectedList->count();
    // Two taken rows with the same id end up as one, because the first is counted before the
    // second is tested.
    moveIn(m_selectedList, taken, Duplicates::Dropped);
    emit setMode(m_unselectedList->count() > 0 ? UnselectedNotSelected : UnselectedEmpty);
    // When all that was taken was selected already, nothing arrived and the selected list's mode
    // stays as it was.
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
    moveIn(m_unselectedList, taken, Duplicates::Kept);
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
    // Asking the selection model avoids building a list of the highlighted items on every change.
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
    // Does not look for the id among the listed rows; a caller that wants it there once must ask
    // isIncluded() first.
    append(m_unselectedList, item, id);
}

bool SelectRecordsWidget::addItem(QListWidgetItem* item, int id)
{
    // The item is taken over in either case, so after a false return the caller must not touch it.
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
    // A count that falls to zero is erased, so the presence of the key is the whole answer.
    return m_unselectedIds.count(id) != 0;
}

bool SelectRecordsWidget::isAdded(int id) const
{
    return m_selectedIds.count(id) != 0;
}

void SelectRecordsWidget::noteFailure(const QString& text)
{
    // The first reason is kept; later ones are dropped until reportFailure() empties the field.
    if (m_failure.isEmpty()) {
        m_failure = text;
    }
}

void SelectRecordsWidget::noteNotListed(const QString& source)
{
    m_notListed.append(source);
}

void SelectRecordsWidget::reportFailure()
{
    // Names noted without a reason are dropped, or they would turn up in the message of a later
    // action.
    if (m_failure.isEmpty()) {
        m_notListed.clear();
        return;
    }
    // Copied and cleared before a box opens: it runs an event loop, and failures noted meanwhile
    // must neither mix with these nor be wiped afterwards.
    const QString why = m_failure;
    const QStringList notListed = m_notListed;
    m_failure.clear();
    m_notListed.clear();
    QWidget* host = parentWidget();
    // The message carries the title of the window around the picker; without a parent the title is
    // empty.
    const QString title = host ? host->window()->windowTitle() : QString();
    if (notListed.isEmpty()) {
        MessageBox::warning(host, title, why);
        return;
    }
    // The names go into the text as one string, such as "Plans, Letters", and the reason stands
    // below it.
    MessageBox box(MessageBox::Warning, title,
                   QCoreApplication::translate(m_context, m_notListedText).arg(notListed.join(QStringLiteral(", "))),
                   MessageBox::Ok, host);
    box.setInformativeText(why);
    box.exec();
}

SelectRecordsWidget::IdCounts& SelectRecordsWidget::countsOf(const QListWidget* list)
{
    // Any list but the selected one gets the unselected counts, so the list of sources must not be
    // passed in.
    return list == m_selectedList ? m_selectedIds : m_unselectedIds;
}

RecordListGrid& SelectRecordsWidget::gridOf(const QListWidget* list)
{
    return list == m_selectedList ? m_selectedGrid : m_unselectedGrid;
}

void SelectRecordsWidget::moveIn(QListWidget* list, const std::vector<Taken>& taken, Duplicates duplicates)
{
    IdCounts& ids = countsOf(list);
    RecordListGrid& grid = gridOf(list);
    // Reserves for the case that no record is dropped as a duplicate.
    ReserveMore(ids, taken.size());
    std::vector<QListWidgetItem*> items;
    items.reserve(taken.size());
    for (const Taken& each : taken) {
        if (duplicates == Duplicates::Dropped && ids.count(each.id) != 0) {
            delete each.item;
            continue;
        }
        // With duplicates kept, a count can pass 1.
        ++ids[each.id];
        grid.joined(each.size);
        items.push_back(each.item);
    }
    // The cell is settled before the rows go in, so that they are placed on its final size.
    grid.fit();
    sortedlistrows::MergeIn(*list, items);
}

void SelectRecordsWidget::append(QListWidget* list, QListWidgetItem* item, int id)
{
    // takeHighlighted() reads the id back from this role to correct the counts, so every row needs
    // it.
    item->setData(recorditems::PickerIdRole, id);
    list->addItem(item);
    ++countsOf(list)[id];
    RecordListGrid& grid = gridOf(list);
    // Measured after the insertion, because the size hint needs a model index and an item has one
    // only while in a list.
    grid.joined(grid.measure(item));
    grid.fit();
}

std::vector<SelectRecordsWidget::Taken> SelectRecordsWidget::takeHighlighted(QListWidget* list)
{
    const std::vector<int> rows = sortedlistrows::Highlighted(*list);
    if (rows.empty()) {
        return {};
    }
    RecordListGrid& grid = gridOf(list);
    std::vector<QSize> sizes;
    sizes.reserve(rows.size());
    for (const int row : rows) {
        // Measured before the rows are taken, while they still have an index.
        sizes.push_back(grid.measure(row));
    }
    // Compared now, since taking the rows lowers the list's count.
    const bool allLeave = rows.size() == static_cast<std::size_t>(list->count());
    const std::vector<QListWidgetItem*> items = sortedlistrows::Take(*list, rows);

    IdCounts& counts = countsOf(list);
    if (allLeave) {
        // When the whole list goes, one clear replaces a lookup for each row.
        counts.clear();
        grid.cleared();
    }
    std::vector<Taken> taken;
    taken.reserve(items.size());
    // An item and its size are matched by index, which relies on Take() returning the items in the
    // order of the rows.
    for (std::size_t index = 0; index < items.size(); ++index) {
        QListWidgetItem* item = items[index];
        const int id = item->data(recorditems::PickerIdRole).toInt();
        if (!allLeave) {
            const auto found = counts.find(id);
            // If id 7 is listed twice, the first row to leave lowers its count to 1 and the id
            // still counts as listed; the second erases it.
            if (found != counts.end() && --found->second == 0) {
                counts.erase(found);
            }
            grid.left(sizes[index]);
        }
        // The size travels along so that moveIn() need not measure again; both lists are set up
        // alike.
        taken.push_back({item, id, sizes[index]});
    }
    // Runs once for the batch, not for each row.
    grid.fit();
    return taken;
}

void SelectRecordsWidget::HighlightAll(QListWidget* list)
{
    // A changed highlight sends its signal during this call, so that mode comes before those of
    // the action that follows.
    list->selectAll();
}
