#pragma once

#include "library/core/proxy/documentkeyproxy.h"

#include "documentkey3.pb.h"
#include "securitydescriptor3.pb.h"

// The rights that the document editor enforces, as a security descriptor
// gives them, read as a document key's permissions: the descriptor of a
// document opened through a key is the key's.
class DocumentEditorRights
{
public:
    explicit DocumentEditorRights(const zarv::data::SecurityDescriptor& descriptor);

    bool has(DocumentKeyProxy::Permission permission) const;
    // Seconds, 0 for none (and for a negative duration).
    unsigned int sessionDuration() const;
    // The descriptor with the right to edit taken away.
    static zarv::data::SecurityDescriptor WithoutUpdate(const zarv::data::SecurityDescriptor& descriptor);

private:
    zarv::data::DocumentKey m_key;
};
