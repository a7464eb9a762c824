#include "product/client/view/keys/keychanges.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <memory>
#include <vector>

namespace keychanges {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

bool SameScalar(const Message& a, const Message& b, const FieldDescriptor* field)
{
    const Reflection* ra = a.GetReflection();
    const Reflection* rb = b.GetReflection();
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        return ra->GetInt32(a, field) == rb->GetInt32(b, field);
    case FieldDescriptor::CPPTYPE_INT64:
        return ra->GetInt64(a, field) == rb->GetInt64(b, field);
    case FieldDescriptor::CPPTYPE_UINT32:
        return ra->GetUInt32(a, field) == rb->GetUInt32(b, field);
    case FieldDescriptor::CPPTYPE_UINT64:
        return ra->GetUInt64(a, field) == rb->GetUInt64(b, field);
    case FieldDescriptor::CPPTYPE_DOUBLE:
        return ra->GetDouble(a, field) == rb->GetDouble(b, field);
    case FieldDescriptor::CPPTYPE_FLOAT:
        return ra->GetFloat(a, field) == rb->GetFloat(b, field);
    case FieldDescriptor::CPPTYPE_BOOL:
        return ra->GetBool(a, field) == rb->GetBool(b, field);
    case FieldDescriptor::CPPTYPE_ENUM:
        return ra->GetEnumValue(a, field) == rb->GetEnumValue(b, field);
    case FieldDescriptor::CPPTYPE_STRING:
        return ra->GetString(a, field) == rb->GetString(b, field);
    case FieldDescriptor::CPPTYPE_MESSAGE:
        break;
    }
    return false;
}

// Copies one field of `edited` whole into `changes`.
void CopyField(const Message& edited, const FieldDescriptor* field, Message& changes)
{
    const std::unique_ptr<Message> whole(edited.New());
    whole->CopyFrom(edited);
    const Reflection* reflection = whole->GetReflection();
    std::vector<const FieldDescriptor*> present;
    reflection->ListFields(*whole, &present);
    for (const FieldDescriptor* other : present) {
        if (other != field) {
            reflection->ClearField(whole.get(), other);
        }
    }
    changes.MergeFrom(*whole);
}

}  // namespace

bool CopyChangedFields(const Message& loaded, const Message& edited, Message& changes)
{
    const Reflection* reflection = edited.GetReflection();
    std::vector<const FieldDescriptor*> present;
    reflection->ListFields(edited, &present);
    bool changed = false;
    for (const FieldDescriptor* field : present) {
        const bool inLoaded = field->is_repeated() || loaded.GetReflection()->HasField(loaded, field);
        if (field->is_repeated()) {
            const std::unique_ptr<Message> before(loaded.New());
            const std::unique_ptr<Message> after(edited.New());
            CopyField(loaded, field, *before);
            CopyField(edited, field, *after);
            if (before->SerializeAsString() == after->SerializeAsString()) {
                continue;
            }
        } else if (inLoaded && field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            Message* nested = changes.GetReflection()->MutableMessage(&changes, field);
            if (CopyChangedFields(loaded.GetReflection()->GetMessage(loaded, field),
                                  reflection->GetMessage(edited, field), *nested)) {
                changed = true;
            } else {
                changes.GetReflection()->ClearField(&changes, field);
            }
            continue;
        } else if (inLoaded && SameScalar(loaded, edited, field)) {
            continue;
        }
        CopyField(edited, field, changes);
        changed = true;
    }
    return changed;
}

}  // namespace keychanges
