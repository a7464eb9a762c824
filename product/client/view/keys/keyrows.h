#pragma once

#include "library/gui/framework/abstractpanetreewidget.h"

#include "securitydescriptor3.pb.h"

#include <QString>
#include <QStringList>

#include <string>
#include <unordered_map>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// The rows under a key in the keyring panes and the key lists: a Permissions
// group, a Days group and a Months group, each of check rows that show one bit
// of the key's security descriptor. One description per kind of key serves
// both the panes, which edit the bits, and the lists, which only show them.
namespace keyrows {

// The descriptor word that a check row shows a bit of.
enum class Word
{
    Permissions,
    Active
};

struct CheckRow
{
    // Text id in the context Linguist.
    const char* text;
    int kind;
    int bit;
};

// A group stands in column 0 (the permissions) or in the Active column (the
// weekdays and months), and so do its check rows.
struct Group
{
    const char* text;
    int kind;
    Word word;
    std::vector<CheckRow> rows;
};

// The kinds and bits of one kind of key.
struct Layout
{
    // The kind of the key row on column 0, and of its Active cell, the box of
    // bit 0 of the active word.
    int keyKind;
    int activeKind;
    std::vector<Group> groups;
};

const Layout& DocumentKeyLayout();
const Layout& FolderKeyLayout();

// The word and bit behind a kind; false for a kind without a box (the key
// row's name, a group, a number no row bears).
bool BitOfKind(const Layout& layout, int kind, Word& word, int& bit);

bool TestBit(int word, int bit);
int WithBit(int word, int bit, bool on);

// The texts of a layout's groups and check rows in the language of the
// client, looked up once for every key row a tree shows.
struct Texts
{
    std::vector<QString> groups;
    std::vector<std::vector<QString>> rows;
};
Texts TranslatedTexts(const Layout& layout);

// Appends the three groups under a new key row, each collapsed, the boxes set
// from `permissions` and `active`, the kinds under `kindRole`. The key row
// takes its Active box here too.
void AddGroups(QTreeWidgetItem* keyRow,
               const Layout& layout,
               const Texts& texts,
               int activeColumn,
               int kindRole,
               int permissions,
               int active);

// Sets the boxes of a key row made by AddGroups from the two words; a row
// whose groups are not in their places is left as it is.
void SetChecks(QTreeWidgetItem* keyRow,
               const Layout& layout,
               int activeColumn,
               int kindRole,
               int permissions,
               int active);

// Walks every item in tree order: with `view` on, opens every key row; the
// rows whose kind in `column` is `groupKind` open or close with `view`.
void ViewGroup(QTreeWidget* tree, int column, int kindRole, int groupKind, bool view);

// `make()`, the text shown for the stored value `raw`, made once and kept:
// the texts of a key's rules are parsed and formatted, and the keys of one
// list repeat few values.
template <typename Make>
QString KeptText(std::unordered_map<std::string, QString>& kept, const std::string& raw, Make make)
{
    const auto found = kept.find(raw);
    if (found != kept.end()) {
        return found->second;
    }
    constexpr std::size_t MostKept = 4096;
    if (kept.size() >= MostKept) {
        kept.clear();
    }
    return kept.emplace(raw, QString::fromStdString(make())).first->second;
}

// The hours, region, session duration and expiration of a key as its rows
// show them (none of them depends on the time zone of the computer).
template <class Reader>
QStringList RuleTexts(const Reader& reader, const zarv::data::SecurityDescriptor& rules)
{
    static std::unordered_map<std::string, QString> hours;
    static std::unordered_map<std::string, QString> durations;
    static std::unordered_map<std::string, QString> expirations;
    return {KeptText(hours, rules.active_from() + '-' + rules.active_to(),
                     [&reader] { return reader.activeHoursDisplay(); }),
            QString::fromStdString(reader.activeRegion()),
            KeptText(durations, std::to_string(rules.session_duration()),
                     [&reader] { return reader.sessionDurationDisplay(); }),
            KeptText(expirations, rules.expiration_date(), [&reader] { return reader.expirationDateDisplay(); })};
}

// The revision a key is bound to, in local time as "%Y-%m-%d %H:%M:%S";
// empty for no revision, an unreadable one, and any time on the first or the
// last valid day (the last means the current revision).
QString RevisionText(const std::string& revision);

}  // namespace keyrows

// The base of the trees that show key rows, the keyring panes and the key
// lists: the headers, the columns fitted to their contents, and the View
// actions that open or close one group under every key row.
class KeyRowPane : public AbstractPaneTreeWidget
{
    Q_OBJECT

public:
    ~KeyRowPane() override;

public slots:
    // Asks for the columns to fit their contents once control returns to the
    // event loop; requests in a row fit them once.
    void resizeColumnsToContents();
    void viewPermissionsToggled(bool view);
    void viewDaysToggled(bool view);
    void viewMonthsToggled(bool view);

protected:
    // Rows made by keyrows::AddGroups from `layout`, with the Active box in
    // `activeColumn` and the kinds of the cells under `kindRole`; the headers
    // are text ids in the context Linguist.
    KeyRowPane(QWidget* parent,
               const keyrows::Layout& layout,
               int activeColumn,
               int kindRole,
               const std::vector<const char*>& headerIds);

    const keyrows::Layout& m_layout;
    const keyrows::Texts m_texts;
    const int m_activeColumn;
    const int m_kindRole;

private:
    void fitColumns();

    bool m_resizePending = false;
};
