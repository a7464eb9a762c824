/*
 * Fills two combo boxes and a tool button's menu from one constant table of icon groups. A group's
 * enum value is its index in that table, and a size's value is both its index in the size folders
 * and its bit in the row's mask, so the enums and the tables have to change together. The button's
 * path runs from group and size through the row to a resource folder, whose listing is kept per
 * folder and turned into menu actions that carry their path as data.
 */
#include "library/gui/richtext/iconpicker.h"

#include "library/gui/framework/resourceicon.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QToolButton>

#include <iterator>

namespace content::icons {

namespace {

// Context for translating both the group names and the size names. QCoreApplication::translate
// returns the source text itself where no translation is loaded.
const char* const TextContext = "AbstractTextEditorView";

struct GroupRow
{
    // One part of the resource path, so it has to match the folder's spelling; textId is only the
    // key of the shown name.
    const char* folder;
    const char* textId;
    // Bit n set: the group offers the size of value n.
    unsigned sizes;
};

// With the Size values 0 to 3, this is binary 1010, the next mask is 1011 (18, 24 and 48 px,
// without 36) and AllSizes is 1111.
constexpr unsigned Sizes24And48 = (1u << Size24px) | (1u << Size48px);
constexpr unsigned Sizes18To48 = (1u << Size18px) | Sizes24And48;
constexpr unsigned AllSizes = Sizes18To48 | (1u << Size36px);

const GroupRow Groups[] = {
    {"action", "Action", Sizes18To48},
    {"alert", "Alert", AllSizes},
    {"audiovisual", "Audiovisual", Sizes18To48},
    {"communication", "Communication", Sizes24And48},
    {"content", "Content", Sizes24And48},
    {"device", "Device", Sizes18To48},
    {"editor", "Editor", Sizes18To48},
    {"file", "File", Sizes18To48},
    {"hardware", "Hardware", Sizes24And48},
    {"image", "Image", Sizes24And48},
    {"maps", "Maps", Sizes24And48},
    {"navigation", "Navigation", AllSizes},
    {"notification", "Notification", Sizes18To48},
    {"places", "Places", Sizes24And48},
    {"social", "Social", Sizes18To48},
    {"toggle", "Toggle", Sizes24And48},
};

// Indexed by Size. Each string serves as the last folder of the path and as the source text of the
// entry in the size box.
const char* const SizeFolders[] = {"18px", "24px", "36px", "48px"};

const GroupRow* groupRow(int group)
{
    if (group < 0 || group >= static_cast<int>(std::size(Groups))) {
        return nullptr;
    }
    return &Groups[group];
}

bool offers(const GroupRow& row, int size)
{
    // The range is tested first because a shift by a negative count is undefined. For the mask
    // 1011, size 2 (36px) gives 1011 & 0100 = 0 and is refused.
    return size >= 0 && size < static_cast<int>(std::size(SizeFolders)) && (row.sizes & (1u << size)) != 0;
}

const QString& PrefixAction()
{
    static const QString text = QStringLiteral(":/content/icons/default/");
    return text;
}

const QString& SuffixAction()
{
    static const QString text = QStringLiteral("/svg/production/");
    return text;
}

const QString& DirSeparator()
{
    static const QString text = QStringLiteral("/");
    return text;
}

// The built-in icons never change while the program runs, so each folder is
// listed once: every editor window fills its picker from the same folder.
const QStringList& IconFileNames(const QString& directory)
{
    static QHash<QString, QStringList> listed;
    auto names = listed.constFind(directory);
    if (names == listed.cend()) {
        // A folder that is missing or empty gives an empty list, which is kept like any other and
        // not looked up again.
        names = listed.insert(directory, QDir(directory).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    }
    // The reference points into the hash, where a later insert may move the entries, so a caller
    // should copy the list rather than hold on to the reference.
    return *names;
}

}  // namespace

void InitIconGroupComboBox(QComboBox* comboBox)
{
    for (int group = 0; group < static_cast<int>(std::size(Groups)); ++group) {
        comboBox->addItem(QCoreApplication::translate(TextContext, Groups[group].textId), group);
    }
}

void InitIconSizeComboBox(QComboBox* comboBox, Group group)
{
    comboBox->clear();
    const GroupRow* row = groupRow(group);
    if (!row) {
        return;
    }
    for (int size = 0; size < static_cast<int>(std::size(SizeFolders)); ++size) {
        if (offers(*row, size)) {
            comboBox->addItem(QCoreApplication::translate(TextContext, SizeFolders[size]), size);
        }
    }
    // The position of 24px depends on the group: 1 for Action (18, 24, 48), 0 for Communication
    // (24, 48). It is therefore found by its data, stored as int above.
    comboBox->setCurrentIndex(comboBox->findData(static_cast<int>(Size24px)));
}

void InitIconSelectionToolButton(QToolButton* toolButton, Group group, Size size)
{
    const GroupRow* row = groupRow(group);
    // Passing this test also proves that size is a valid index for SizeFolders below.
    if (!row || !offers(*row, size)) {
        return;
    }
    CInitIconSelectionToolButton fill(toolButton);
    fill(QString::fromLatin1(row->folder), QString::fromLatin1(SizeFolders[size]));
}

CInitIconSelectionToolButton::CInitIconSelectionToolButton(QToolButton* toolButton)
    : m_toolButton(toolButton)
{}

void CInitIconSelectionToolButton::operator()(const QString& groupFolder, const QString& sizeFolder)
{
    // For "action" and "18px" this gives ":/content/icons/default/action/svg/production/18px/".
    // The closing separator lets a file name be appended directly.
    const QString directory = PrefixAction() + groupFolder + SuffixAction() + sizeFolder + DirSeparator();
    const QStringList names = IconFileNames(directory);

    // Building an icon of a drawing parses the drawing, so each is built once
    // per process and shared by every editor's menu. The button owns its
    // menu, so that the last one goes with it.
    auto* menu = new QMenu(m_toolButton);
    for (const QString& name : names) {
        const QString path = directory + name;
        QAction* action = menu->addAction(ResourceIcon(path), IconMenuText(name));
        action->setData(path);
    }
    delete m_toolButton->menu();
    m_toolButton->setMenu(menu);
    // value(0) gives null for an empty menu, where first() would need an entry to exist.
    QAction* first = menu->actions().value(0);
    m_toolButton->setDefaultAction(first);
    // Setting a null default action does not touch the icon and text taken from the previous one,
    // so they are cleared by hand.
    if (!first) {
        m_toolButton->setIcon(QIcon());
        m_toolButton->setText(QString());
    }
}

QString IconMenuText(const QString& fileName)
{
    // 12 is the 3 leading characters plus the 9 trailing ones. "ic_folder_open_18px.svg" has 23
    // characters, so 11 remain from position 3: "folder_open".
    const qsizetype length = fileName.size() - 12;
    // Names of 12 characters or fewer have no middle part. Without this exit, a length of -1 would
    // make mid() return the rest of the name.
    if (length <= 0) {
        return QString();
    }
    return fileName.mid(3, length).replace(QLatin1Char('_'), QLatin1Char(' '));
}

}  // namespace content::icons
