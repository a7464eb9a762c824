#pragma once

namespace google::protobuf {
class Message;
}  // namespace google::protobuf

namespace keychanges {

// Copies into `changes` (of the same type, empty) every field that `edited`
// holds with another value than `loaded`, descending into records, so that a
// write carries only what the user changed. A field that `edited` lacks is
// not copied: a write cannot remove a field. True when something differs.
bool CopyChangedFields(const google::protobuf::Message& loaded,
                       const google::protobuf::Message& edited,
                       google::protobuf::Message& changes);

}  // namespace keychanges
