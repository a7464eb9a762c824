#pragma once

#include "product/client/view/keys/keyrows.h"

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"

#include <QStringList>

// The read-only tree of the keys given to the user: one row per key with its
// owner, object and rules, and below it the Permissions, Days and Months
// groups of check marks. Rows stay in the order they are added. The items keep
// their data under recorditems::KeyListRole.
class KeyListPaneTreeWidget : public KeyRowPane
{
    Q_OBJECT

public:
    ~KeyListPaneTreeWidget() override;

protected:
    KeyListPaneTreeWidget(QWidget* parent,
                          const keyrows::Layout& layout,
                          int activeColumn,
                          const std::vector<const char*>& headerIds);

    // Appends a key row: column 0 the owner and the key, `texts` in the
    // columns from 1 on but the Active column, then the groups.
    void addKeyRow(const QVariant& key, const QString& owner, const QStringList& texts, int permissions, int active);
};

class DocumentKeysPaneTreeWidget : public KeyListPaneTreeWidget
{
    Q_OBJECT

public:
    explicit DocumentKeysPaneTreeWidget(QWidget* parent);
    ~DocumentKeysPaneTreeWidget() override;

public slots:
    void addDocumentKey(const zarv::data::DocumentKey& documentKey);
};

class FolderKeysPaneTreeWidget : public KeyListPaneTreeWidget
{
    Q_OBJECT

public:
    explicit FolderKeysPaneTreeWidget(QWidget* parent);
    ~FolderKeysPaneTreeWidget() override;

public slots:
    void addFolderKey(const zarv::data::FolderKey& folderKey);
};
