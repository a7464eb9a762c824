#pragma once

#include "product/client/view/keys/keyringsiderows.h"
#include "product/client/view/keys/keyringview.h"

#include "documentkey3.pb.h"

#include <google/protobuf/repeated_ptr_field.h>

class DocumentKeyringPaneTreeWidget;

// The keys that other users hold to one document. Besides the rules of its
// keys, the owner binds a key to a revision of the document.
class DocumentKeyringView : public KeyringView
{
    Q_OBJECT

public:
    using Side = DocumentKeyringSide;

    DocumentKeyringView(int documentId, const QString& name, QWidget* parent);
    ~DocumentKeyringView() override;

    // Shows the keys that listed the keyring, in the order given.
    void listKeys(const google::protobuf::RepeatedPtrField<zarv::data::DocumentKey>& keys);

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

private:
    DocumentKeyringPaneTreeWidget* const m_pane;
    QAction* const m_newAction;
    QAction* const m_setRevisionAction;
    KeyringSideRows<DocumentKeyringSide> m_rows;
};
