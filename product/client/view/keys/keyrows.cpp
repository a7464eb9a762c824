/*
 * Builds and updates the check boxes under a key row, driven by a Layout that ties each text and
 * kind number to a bit in one of two integers, the permissions word or the active word. AddGroups
 * creates the rows from the layout, SetChecks later finds them again by position, and BitOfKind
 * leads back from a row's kind to its word and bit. KeyRowPane keeps the layout with its
 * translated texts and opens or folds a group by its kind. Both layouts list Permissions, Days and
 * Months in this order, and the pane's view slots depend on it.
 */
#include "product/client/view/keys/keyrows.h"

#include "library/core/proxy/documentkeyproxy.h"
#include "library/core/proxy/folderkeyproxy.h"
#include "library/core/proxy/keyreader.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/linguist.h"

#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace keyrows {
namespace {

// Monday to Saturday, then Sunday, although Sunday has the lowest bit.
std::vector<CheckRow> Days(int firstKind)
{
    // The two arrays run in parallel, so a change to one needs the same change in the other.
    // Days(16) hands out the kinds 16 to 22, which leaves 23 as the next free one.
    const char* const names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const int bits[] = {KeyProxy::Monday, KeyProxy::Tuesday,  KeyProxy::Wednesday, KeyProxy::Thursday,
                        KeyProxy::Friday, KeyProxy::Saturday, KeyProxy::Sunday};
    std::vector<CheckRow> rows;
    for (int i = 0; i < 7; ++i) {
        rows.push_back({names[i], firstKind + i, bits[i]});
    }
    return rows;
}

std::vector<CheckRow> Months(int firstKind)
{
    const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
    std::vector<CheckRow> rows;
    for (int i = 0; i < 12; ++i) {
        // Bits are counted up from January, so the months must be consecutive in KeyProxy.
        // Months(24) takes the kinds 24 to 35.
        rows.push_back({names[i], firstKind + i, KeyProxy::January + i});
    }
    return rows;
}

// An item stores its text, kind and check state per column, so writers and readers of a row must
// agree on this column.
int ColumnOf(const Group& group, int activeColumn)
{
    return group.word == Word::Permissions ? 0 : activeColumn;
}

int WordValue(Word word, int permissions, int active)
{
    return word == Word::Permissions ? permissions : active;
}

// A time stamp in database form on the day of `bound`, at any time.
bool OnTheDayOf(const std::string& timestamp, const char* bound)
{
    // Ten characters are the length of a YYYY-MM-DD date. The size test turns away shorter texts;
    // `bound` is not tested and must have at least ten characters, since compare reads that many
    // from it.
    constexpr std::size_t DateLength = 10;
    return timestamp.size() >= DateLength && timestamp.compare(0, DateLength, bound, DateLength) == 0;
}

Qt::CheckState CheckOf(int word, int bit)
{
    return TestBit(word, bit) ? Qt::Checked : Qt::Unchecked;
}

}  // namespace

const Layout& DocumentKeyLayout()
{
    // Built on the first call and kept until the program ends, so the reference stays good. Kinds
    // must be unique within a layout, because BitOfKind takes the first match; they need not be
    // consecutive, and 5 to 8 are free here.
    static const Layout layout = {0,
                                  1,
                                  {{"Permissions",
                                    2,
                                    Word::Permissions,
                                    {{"View", 3, DocumentKeyProxy::View},
                                     {"Update", 4, DocumentKeyProxy::Update},
                                     {"CopyFromClipboard", 9, DocumentKeyProxy::CopyFromClipboard},
                                     {"CopyToClipboard", 10, DocumentKeyProxy::CopyToClipboard},
                                     {"ExportToTextFile", 11, DocumentKeyProxy::ExportToTextFile},
                                     {"ExportToPdfFile", 12, DocumentKeyProxy::ExportToPdfFile},
                                     {"Print", 13, DocumentKeyProxy::Print},
                                     {"Search", 14, DocumentKeyProxy::Search}}},
                                   {"Days", 15, Word::Active, Days(16)},
                                   {"Months", 23, Word::Active, Months(24)}}};
    return layout;
}

const Layout& FolderKeyLayout()
{
    // The same number means another row than in the document layout: 4 is Search here and Update
    // there. A kind must therefore be read with the layout it was written from.
    static const Layout layout = {0,
                                  1,
                                  {{"Permissions",
                                    2,
                                    Word::Permissions,
                                    {{"View", 3, FolderKeyProxy::View}, {"Search", 4, FolderKeyProxy::Search}}},
                                   {"Days", 5, Word::Active, Days(6)},
                                   {"Months", 13, Word::Active, Months(14)}}};
    return layout;
}

// Writes `word` and `bit` only when it returns true. In the document layout kind 18 is the third
// day row, so it gives Word::Active and Wednesday; kind 15, the Days group itself, has no bit and
// gives false.
bool BitOfKind(const Layout& layout, const int kind, Word& word, int& bit)
{
    if (kind == layout.activeKind) {
        word = Word::Active;
        bit = KeyProxy::ActiveStatus;
        return true;
    }
    for (const Group& group : layout.groups) {
        for (const CheckRow& row : group.rows) {
            if (row.kind == kind) {
                word = group.word;
                bit = row.bit;
                return true;
            }
        }
    }
    return false;
}

bool TestBit(const int word, const int bit)
{
    // The cast would turn a negative bit into a huge number, so bits must be zero or more.
    return proxy::TestBit(word, static_cast<std::size_t>(bit));
}

int WithBit(const int word, const int bit, const bool on)
{
    return proxy::WithBit(word, static_cast<std::size_t>(bit), on);
}

// Groups and rows keep the places they have in the layout. AddGroups reads both with the same
// indexes and no check, so it must be given texts made from the same layout.
Texts TranslatedTexts(const Layout& layout)
{
    Texts texts;
    for (const Group& group : layout.groups) {
        texts.groups.push_back(Linguist::tr(group.text));
        std::vector<QString> rows;
        for (const CheckRow& row : group.rows) {
            rows.push_back(Linguist::tr(row.text));
        }
        texts.rows.push_back(rows);
    }
    return texts;
}

// Expects a key row without children: the groups are appended, and SetChecks looks for group g as
// child g. Only check rows and the key row itself get a check state; a group row is given none and
// so shows no box.
void AddGroups(QTreeWidgetItem* keyRow,
               const Layout& layout,
               const Texts& texts,
               const int activeColumn,
               const int kindRole,
               const int permissions,
               const int active)
{
    keyRow->setData(activeColumn, kindRole, layout.activeKind);
    keyRow->setCheckState(activeColumn, CheckOf(active, KeyProxy::ActiveStatus));
    for (std::size_t g = 0; g < layout.groups.size(); ++g) {
        const Group& group = layout.groups[g];
        const int column = ColumnOf(group, activeColumn);
        const int word = WordValue(group.word, permissions, active);
        auto* groupRow = new QTreeWidgetItem(keyRow);
        groupRow->setText(column, texts.groups[g]);
        groupRow->setData(column, kindRole, group.kind);
        for (std::size_t r = 0; r < group.rows.size(); ++r) {
            const CheckRow& row = group.rows[r];
            auto* checkRow = new QTreeWidgetItem(groupRow);
            checkRow->setText(column, texts.rows[g][r]);
            // The kind goes in before the check state. Both setters make the tree emit itemChanged
            // when the row is already in it, and a handler of the check change can then read the
            // kind.
            checkRow->setData(column, kindRole, row.kind);
            checkRow->setCheckState(column, CheckOf(word, row.bit));
        }
    }
}

void SetChecks(QTreeWidgetItem* keyRow,
               const Layout& layout,
               const int activeColumn,
               const int kindRole,
               const int permissions,
               const int active)
{
    keyRow->setCheckState(activeColumn, CheckOf(active, KeyProxy::ActiveStatus));
    for (std::size_t index = 0; index < layout.groups.size(); ++index) {
        const Group& group = layout.groups[index];
        const int column = ColumnOf(group, activeColumn);
        QTreeWidgetItem* groupRow = keyRow->child(static_cast<int>(index));
        // A child that is missing or carries another kind is passed over, so foreign rows keep
        // their state. The check rows below are found by place alone and must stay in the layout's
        // order.
        if (!groupRow || groupRow->data(column, kindRole) != QVariant(group.kind)) {
            continue;
        }
        const int word = WordValue(group.word, permissions, active);
        for (std::size_t row = 0; row < group.rows.size(); ++row) {
            if (QTreeWidgetItem* checkRow = groupRow->child(static_cast<int>(row))) {
                checkRow->setCheckState(column, CheckOf(word, group.rows[row].bit));
            }
        }
    }
}

void ViewGroup(QTreeWidget* tree, const int column, const int kindRole, const int groupKind, const bool view)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        // Showing a group also opens the key rows, since it would stay hidden inside a folded one.
        // Hiding leaves them open, so that the other groups remain in view.
        if (!item->parent() && view) {
            item->setExpanded(true);
        }
        const QVariant kind = item->data(column, kindRole);
        // A row without a kind in this column gives an invalid QVariant, and its toInt would be 0,
        // which could pass for a real kind.
        if (kind.isValid() && kind.toInt() == groupKind) {
            item->setExpanded(view);
        }
    }
}

QString RevisionText(const std::string& revision)
{
    // The open ends, the common case, need no parsing: any time of their day
    // shows nothing.
    if (revision.empty() || OnTheDayOf(revision, DbTimestamp::m_MaxTimestamp)
        || OnTheDayOf(revision, DbTimestamp::m_MinTimestamp)) {
        return QString();
    }
    const DbTimestamp timestamp(revision);
    // A text that cannot be parsed shows nothing, just as the open ends do.
    if (!timestamp.isValid() || timestamp.isMinTimestamp() || timestamp.isMaxTimestamp()) {
        return QString();
    }
    return QString::fromStdString(proxy::LocalText(timestamp, &DbTimestamp::toLocalRfcString));
}

}  // namespace keyrows

KeyRowPane::KeyRowPane(QWidget* parent,
                       const keyrows::Layout& layout,
                       const int activeColumn,
                       const int kindRole,
                       const std::vector<const char*>& headerIds)
    : AbstractPaneTreeWidget(parent)
    , m_layout(layout)
    , m_texts(keyrows::TranslatedTexts(layout))
    , m_activeColumn(activeColumn)
    , m_kindRole(kindRole)
{
    QStringList headers;
    for (const char* id : headerIds) {
        headers << Linguist::tr(id);
    }
    setHeaderLabels(headers);
    setAlternatingRowColors(true);
    // Opening or folding a row changes which texts are in view, and with them the widths the
    // columns need.
    connect(this, &QTreeWidget::itemExpanded, this, &KeyRowPane::resizeColumnsToContents);
    connect(this, &QTreeWidget::itemCollapsed, this, &KeyRowPane::resizeColumnsToContents);
}

KeyRowPane::~KeyRowPane() = default;

void KeyRowPane::resizeColumnsToContents()
{
    // ViewGroup may open many rows in one go, each emitting itemExpanded. Only the first request
    // starts the timer, so 50 of them lead to one fitting, run once control is back in the event
    // loop. With the pane as its context, the timer does not call into a destroyed pane.
    if (m_resizePending) {
        return;
    }
    m_resizePending = true;
    QTimer::singleShot(0, this, &KeyRowPane::fitColumns);
}

void KeyRowPane::fitColumns()
{
    // Cleared before the resizing, so that a request arriving meanwhile queues another pass and is
    // not lost.
    m_resizePending = false;
    for (int column = 0; column < columnCount(); ++column) {
        resizeColumnToContents(column);
    }
}

void KeyRowPane::viewPermissionsToggled(bool view)
{
    // Group 0 is Permissions, whose rows live in column 0 and not in the active column.
    keyrows::ViewGroup(this, 0, m_kindRole, m_layout.groups[0].kind, view);
}

void KeyRowPane::viewDaysToggled(bool view)
{
    keyrows::ViewGroup(this, m_activeColumn, m_kindRole, m_layout.groups[1].kind, view);
}

void KeyRowPane::viewMonthsToggled(bool view)
{
    // The fixed indexes 0, 1 and 2 of the view slots need a layout with at least three groups;
    // reordering the groups in a layout would make these slots open the wrong ones.
    keyrows::ViewGroup(this, m_activeColumn, m_kindRole, m_layout.groups[2].kind, view);
}
