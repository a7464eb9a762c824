/*
 * Works out which fields differ between a loaded message and its edited copy, and gathers the
 * edited values in a third message. Fields are walked by reflection, so any message type will do,
 * but all three messages must be of the same one. Submessages present on both sides are compared
 * field by field through recursion, other fields as a whole.
 */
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

// Copies one field of `edited` whole into `changes`.
void CopyField(const Message& edited, const FieldDescriptor* field, Message& changes)
{
    // The full copy is stripped of every other set field, so the merge carries over just this one.
    // Merging appends to lists, so `changes` must not hold entries for the field yet.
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
        // `HasField` may not be called on a repeated field, hence the test before it.
        const bool inLoaded = field->is_repeated() || loaded.GetReflection()->HasField(loaded, field);
        if (inLoaded && !field->is_repeated() && field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            // `MutableMessage` creates the submessage in `changes`, so it is cleared again below
            // when nothing inside it differed; otherwise it would remain set but empty.
            Message* nested = changes.GetReflection()->MutableMessage(&changes, field);
            if (CopyChangedFields(loaded.GetReflection()->GetMessage(loaded, field),
                                  reflection->GetMessage(edited, field), *nested)) {
                changed = true;
            } else {
                changes.GetReflection()->ClearField(&changes, field);
            }
            continue;
        }
        // A scalar or a list is changed when it reads differently alone.
        const std::unique_ptr<Message> before(loaded.New());
        // A list is taken over entire: [1, 2] edited to [1, 2, 3] puts all three entries into
        // `changes`. A submessage missing from `loaded` also lands here and counts as changed,
        // even when it is empty.
        const std::unique_ptr<Message> after(edited.New());
        CopyField(loaded, field, *before);
        CopyField(edited, field, *after);
        if (before->SerializeAsString() == after->SerializeAsString()) {
            continue;
        }
        CopyField(edited, field, changes);
        changed = true;
    }
    return changed;
}

}  // namespace keychanges
