#pragma once

#include "library/gui/pickers/recordlistgrid.h"

#include <QList>
#include <QListWidgetItem>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <initializer_list>
#include <unordered_map>
#include <vector>

class Mode;
class QHBoxLayout;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;

// The shared half of the user and document pickers: a controller that owns a
// three-column layout and never lays itself out. The host installs
// getLayout() in its own layout and the controls become its children.
//
// The left column lists the sources (groups, folders) that the subclass
// builds; Include lists the records of the highlighted sources in the middle
// column, Add and Remove move records between the middle (unselected) and the
// right (selected) column. A record is known in the lists by its id alone,
// which each item keeps beside its record; the lists count their ids, so a
// duplicate test is one look-up. Moving records costs time in proportion to
// their number (sortedlistrows), and so does laying the lists out: each
// record list places its rows on a grid that fits its widest
// (RecordListGrid), and only the records that come or go are measured.
// Records that an include lists go in with sorting and painting suspended,
// and the list sorts once.
//
// The picker's state is its mode: 15 top-level modes whose values (set by the
// subclass) patch the controls' properties on entering. A listing that fails
// is said once per user action, in a box over the host, which names every
// source that an include could not list. An include's listings end by one
// deadline: once the server let it pass, the other sources are not asked.
class SelectRecordsWidget : public QWidget
{
    Q_OBJECT

public:
    // Texts are ids: the labels in the subclass's context, the buttons in the
    // shared one; icons are resource paths.
    struct Texts
    {
        const char* context;
        const char* unselectedLabel;
        const char* selectedLabel;
        const char* includeIcon;
        const char* includeAllIcon;
        const char* addIcon;
        const char* addAllIcon;
        const char* removeIcon;
        const char* removeAllIcon;
        // What an include could not list, %1 the sources named.
        const char* notListed;
    };

    ~SelectRecordsWidget() override;

    QHBoxLayout* getLayout() const { return m_layout; }

    // Every item of the selected list (not only the highlighted ones).
    QList<QListWidgetItem*> selectedItems() const;
    // The record of every item of the selected list, as the item keeps it
    // under `role`, appended to `records` (a repeated field of the wire).
    template <typename Record, typename Records>
    void copySelectedRecords(int role, Records& records) const
    {
        for (const QListWidgetItem* item : selectedItems()) {
            *records.Add() = item->data(role).template value<Record>();
        }
    }

    // Empties the sources list and the unselected list; the selected list
    // stays.
    void clear();

signals:
    void setMode(int mode);

public slots:
    virtual void init() = 0;
    void include();
    void includeAll();
    void add();
    void addAll();
    void remove();
    void removeAll();
    void sourcesListWidgetItemSelectionChanged();
    void unselectedListWidgetItemSelectionChanged();
    void selectedListWidgetItemSelectionChanged();

protected:
    // The modes, registered in this order (ids 0 to 14). The two source modes
    // are the subclass's own (the home or the user groups listed; an opened
    // folder without or with subfolders).
    enum ModeIndex : int
    {
        Start,
        FirstSourceMode,
        SecondSourceMode,
        SourcesNotSelected,
        SourcesSelected,
        SourcesIncluded,
        SourcesEmpty,
        UnselectedEmpty,
        UnselectedFilled,
        UnselectedNotSelected,
        UnselectedSelected,
        SelectedEmpty,
        SelectedFilled,
        SelectedNotSelected,
        SelectedSelected,
        ModeCount
    };

    // One value that entering a mode gives a control's property.
    struct ModeValue
    {
        int mode;
        QObject* control;
        const char* property;
        bool value;
    };

    SelectRecordsWidget(QWidget* parent, const Texts& texts);

    // Lays out the three columns: `sourcesColumn` (the subclass's), then the
    // unselected and the selected column, each a label row, a list and a row
    // of two buttons. `labelRowExtra` makes a widget that ends each label row,
    // or is null.
    void initializeLayout(QLayout* sourcesColumn, QWidget* (*labelRowExtra)());
    // Registers the values and wires the lists and the buttons; then enters
    // the start mode.
    void initializeMode(std::initializer_list<ModeValue> values);

    // The records of a highlighted source go to the unselected list; false
    // when they could not be listed (the failure is noted).
    virtual bool includeSource(QListWidgetItem* source) = 0;
    // The mode of the unselected list after an include, which found it with
    // `countBefore` items.
    virtual void enterUnselectedModeAfterInclude(int countBefore) = 0;

    // Appends a record's item, made by the subclass, to the unselected list
    // with no test.
    void includeItem(QListWidgetItem* item, int id);
    // Appends the item to the selected list unless the id is there already,
    // and enters the filled mode; true when it was appended (otherwise the
    // item is deleted).
    bool addItem(QListWidgetItem* item, int id);
    bool isIncluded(int id) const;
    bool isAdded(int id) const;

    // The first failed listing of the current user action; said when it ends.
    void noteFailure(const QString& text);
    // A source whose records could not be listed, by its text in the list.
    void noteNotListed(const QString& source);
    // Shows the noted failure, if any, and forgets it.
    void reportFailure();

    Mode* const m_mode;
    QListWidget* const m_sourcesList;
    QPushButton* const m_include;
    QPushButton* const m_includeAll;
    QLabel* const m_unselectedLabel;
    QListWidget* const m_unselectedList;
    QPushButton* const m_add;
    QPushButton* const m_addAll;
    QLabel* const m_selectedLabel;
    QListWidget* const m_selectedList;
    QPushButton* const m_remove;
    QPushButton* const m_removeAll;
    QHBoxLayout* const m_layout;

private:
    using IdCounts = std::unordered_map<int, int>;

    // An item taken out of its list, which the caller owns, its id and the
    // size it was drawn in.
    struct Taken
    {
        QListWidgetItem* item;
        int id;
        QSize size;
    };

    // Room for `more` ids beside those counted.
    static void ReserveMore(IdCounts& counts, std::size_t more);
    IdCounts& countsOf(const QListWidget* list);
    void append(QListWidget* list, QListWidgetItem* item, int id);
    // Takes the highlighted items out of the list, in list order, and out of
    // its id counts; nothing is highlighted there afterwards.
    std::vector<Taken> takeHighlighted(QListWidget* list);
    static void HighlightAll(QListWidget* list);

    RecordListGrid& gridOf(const QListWidget* list);
    // What becomes of an item whose id the list holds already.
    enum class Duplicates
    {
        Dropped,
        Kept
    };
    // Counts the items, which came from the other list, in this one's ids and
    // grid and merges them in.
    void moveIn(QListWidget* list, const std::vector<Taken>& taken, Duplicates duplicates);

    IdCounts m_unselectedIds;
    IdCounts m_selectedIds;
    RecordListGrid m_unselectedGrid;
    RecordListGrid m_selectedGrid;
    const char* const m_context;
    const char* const m_notListedText;
    QString m_failure;
    QStringList m_notListed;
};
