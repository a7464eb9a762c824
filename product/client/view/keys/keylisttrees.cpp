/*
 * Turns key records into the rows of the read-only key lists. Each tree's public slot wraps its
 * record in a reader, gathers the texts and the two rule words of the security descriptor, and
 * passes them to the shared addKeyRow. That method builds the row with its groups, takes away the
 * editing flags and only then adds it to the tree. Texts are matched to columns by position alone,
 * so the header ids, the Active column number and the order of the texts must change together.
 */
#include "product/client/view/keys/keylisttrees.h"

#include "library/core/proxy/documentkeyreader.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/gui/framework/recorditems.h"
#include "product/client/view/keys/keyrows.h"

#include <QIcon>

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

KeyListPaneTreeWidget::KeyListPaneTreeWidget(QWidget* parent,
                                             const keyrows::Layout& layout,
                                             int activeColumn,
                                             const std::vector<const char*>& headerIds)
    : KeyRowPane(parent, layout, activeColumn, recorditems::KeyListKindRole, headerIds)
{}

KeyListPaneTreeWidget::~KeyListPaneTreeWidget() = default;

void KeyListPaneTreeWidget::addKeyRow(const QVariant& key,
                                      const QString& owner,
                                      const QStringList& texts,
                                      int permissions,
                                      int active)
{
    // Loaded when the first row is added, then shared by every later row.
    static const QIcon keyIcon(QStringLiteral(":icons/32x32/key.png"));
    // Built whole before it joins the tree, so that the tree lays it out once.
    auto* keyRow = new QTreeWidgetItem;
    keyRow->setText(0, owner);
    keyRow->setIcon(0, keyIcon);
    keyRow->setData(0, recorditems::KeyListKindRole, m_layout.keyKind);
    // The whole record travels with the row, so that KeyListView::currentKey can hand it to an
    // opener.
    keyRow->setData(0, recorditems::KeyListRecordRole, key);
    int text = 0;
    // Steps over the Active column without using up a text. With Active at 3, texts 0 and 1 go to
    // columns 1 and 2, and text 2 goes to column 4. Surplus texts are dropped; missing ones leave
    // their columns blank.
    for (int column = 1; column < columnCount() && text < texts.size(); ++column) {
        if (column != m_activeColumn) {
            keyRow->setText(column, texts[text++]);
        }
    }
    keyrows::AddGroups(keyRow, m_layout, m_texts, m_activeColumn, recorditems::KeyListKindRole, permissions, active);
    // Read-only: only key rows are selected, and no mark can be changed. Set
    // before the row joins the tree, so that no item tells the view of it.
    keyRow->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Runs after AddGroups, whose items it walks. A new item can be checked by the user by
    // default, so a box left out here would accept clicks.
    for (int g = 0; g < keyRow->childCount(); ++g) {
        QTreeWidgetItem* group = keyRow->child(g);
        group->setFlags(Qt::ItemIsEnabled);
        for (int c = 0; c < group->childCount(); ++c) {
            group->child(c)->setFlags(Qt::ItemIsEnabled);
        }
    }
    addTopLevelItem(keyRow);
    resizeColumnsToContents();
}

// The 3 is the position of "Active" in the header list.
DocumentKeysPaneTreeWidget::DocumentKeysPaneTreeWidget(QWidget* parent)
    : KeyListPaneTreeWidget(parent,
                            keyrows::DocumentKeyLayout(),
                            3,
                            {"Owner", "Document", "Revision", "Active", "Hours", "Region", "Duration", "Expiration"})
{}

DocumentKeysPaneTreeWidget::~DocumentKeysPaneTreeWidget() = default;

void DocumentKeysPaneTreeWidget::addDocumentKey(const zarv::data::DocumentKey& documentKey)
{
    const DocumentKeyReader reader(documentKey);
    const zarv::data::SecurityDescriptor& descriptor = documentKey.document_key_security_descriptor();
    addKeyRow(QVariant::fromValue(documentKey), Text(reader.ownerDisplayNameAlphabetical()),
              QStringList{Text(reader.documentName()), keyrows::RevisionText(reader.documentRevision())}
                  + keyrows::RuleTexts(reader, descriptor),
              descriptor.permissions(), descriptor.active());
}

// With no Revision column, "Active" stands at 2 here.
FolderKeysPaneTreeWidget::FolderKeysPaneTreeWidget(QWidget* parent)
    : KeyListPaneTreeWidget(parent,
                            keyrows::FolderKeyLayout(),
                            2,
                            {"Owner", "Folder", "Active", "Hours", "Region", "Duration", "Expiration"})
{}

FolderKeysPaneTreeWidget::~FolderKeysPaneTreeWidget() = default;

void FolderKeysPaneTreeWidget::addFolderKey(const zarv::data::FolderKey& folderKey)
{
    const FolderKeyReader reader(folderKey);
    const zarv::data::SecurityDescriptor& descriptor = folderKey.folder_key_security_descriptor();
    addKeyRow(QVariant::fromValue(folderKey), Text(reader.ownerDisplayNameAlphabetical()),
              QStringList{Text(reader.folderName())} + keyrows::RuleTexts(reader, descriptor), descriptor.permissions(),
              descriptor.active());
}
