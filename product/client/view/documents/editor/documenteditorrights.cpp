/*
 * Wraps a security descriptor in an otherwise empty document key, so that the key reader and
 * writer do the decoding and changing of permissions.
 */
#include "product/client/view/documents/editor/documenteditorrights.h"

#include "library/core/proxy/documentkeyreader.h"
#include "library/core/proxy/documentkeywriter.h"

#include <algorithm>

DocumentEditorRights::DocumentEditorRights(const zarv::data::SecurityDescriptor& descriptor)
{
    *m_key.mutable_document_key_security_descriptor() = descriptor;
}

bool DocumentEditorRights::has(DocumentKeyProxy::Permission permission) const
{
    return DocumentKeyReader(m_key).permission(permission);
}

unsigned int DocumentEditorRights::sessionDuration() const
{
    // Clamped before the cast: -1 cast straight to unsigned would become a duration of over four
    // billion seconds.
    return static_cast<unsigned int>(std::max(DocumentKeyReader(m_key).sessionDuration(), 0));
}

zarv::data::SecurityDescriptor DocumentEditorRights::WithoutUpdate(const zarv::data::SecurityDescriptor& descriptor)
{
    if (!DocumentEditorRights(descriptor).has(DocumentKeyProxy::Update)) {
        // Without Update there is nothing to take away, so the descriptor goes back unchanged, not
        // rewritten through a key.
        return descriptor;
    }
    zarv::data::DocumentKey key;
    *key.mutable_document_key_security_descriptor() = descriptor;
    DocumentKeyWriter(key, DocumentKeyProxy::NoInitialization).setPermission(DocumentKeyProxy::Update, false);
    return key.document_key_security_descriptor();
}
