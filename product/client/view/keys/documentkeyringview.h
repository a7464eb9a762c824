#pragma once

#include "product/client/view/keys/keyringsideview.h"

#include "documentkey3.pb.h"

class DocumentKeyringPaneTreeWidget;

// The keys that other users hold to one document. Besides the rules of its
// keys, the owner binds a key to a revision of the document.
class DocumentKeyringView : public KeyringSideView<DocumentKeyringSide>
{
    Q_OBJECT

public:
    DocumentKeyringView(int documentId, const QString& name, QWidget* parent);
    ~DocumentKeyringView() override;

signals:
    void addDocumentKey(const zarv::data::DocumentKey& documentKey);
    void updateDocumentKey(const zarv::data::DocumentKey& documentKey);
    void revertDocumentKey(const zarv::data::DocumentKey& documentKeyBase);
    void deleteDocumentKey(int userId);

public slots:
    // Grants new keys through the create-key wizard.
    void newKey();
    // Binds the current key to a revision of the document.
    void setRevision();

protected:
    QTreeWidget* keyPane() const override;

private:
    DocumentKeyringPaneTreeWidget* const m_pane;
    QAction* const m_newAction;
    QAction* const m_setRevisionAction;
};
