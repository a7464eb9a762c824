#pragma once

#include "library/gui/framework/abstractviewmanager.h"

#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "document3.pb.h"
#include "documentkey3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentreply3.pb.h"

class ApplicationComponent;

// Opens document editors: one per document of a reply that asks for an
// editor, or for the document of the one key of such a reply, under the
// key's descriptor, once the key as the server returned it is admitted
// (its rules hold now, its passcode was given); that editor then holds only
// while the key admits it. An open editor of the document is raised instead, also
// when the second opening comes through a key with other rights. It closes
// the editors of a deleted document, through their close question, and
// answers a request to apply the editor options with the event that makes
// the open editors read them again.
class DocumentEditorManager : public AbstractViewManager
{
    Q_OBJECT

public:
    explicit DocumentEditorManager(ApplicationComponent* applicationComponent);
    ~DocumentEditorManager() override;

    // Raises the open editor of the document, or opens one; one opened
    // through a key holds only while the key admits it.
    void openDocument(const zarv::data::Document& document, const zarv::data::DocumentKey* openedThrough = nullptr);

private:
    void optionsApplied(const BusRequest& bus);
    void documentsSelected(const BusReply& bus, const zarv::data::SelectDocumentReply& reply);
    void documentKeySelected(const BusReply& bus, const zarv::data::SelectDocumentKeyReply& reply);
    void documentDeleted(const BusReply& bus,
                         const zarv::data::DeleteDocumentRequest& request,
                         const zarv::data::DeleteDocumentReply& reply);
};
