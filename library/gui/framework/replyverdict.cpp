/*
 * Turns the two error codes and, when a reply was parsed, two of its fields into one outcome.
 * FromCodes gives every path its first outcome; Unparsed and Judge then change it only if it is
 * Accepted, so the payload can't overwrite a failure told by the codes. The fields are reached by
 * protobuf reflection through a Shape, which lets one Judge serve all reply types.
 */
#include "library/gui/framework/replyverdict.h"

#include "sqldiagrec3.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace {

// Must match the field names in the message definitions: a field that isn't found gives a null
// entry in the Shape, and its check is skipped without an error.
const char ReturnCodeField[] = "return_code";
const char DiagnosticsField[] = "sql_diag_rec";

const google::protobuf::FieldDescriptor* ReturnCodeOf(const google::protobuf::Descriptor& type)
{
    const google::protobuf::FieldDescriptor* field = type.FindFieldByName(ReturnCodeField);
    // Reflection's GetInt32 accepts only a singular int32 field, so any other kind counts as
    // absent.
    return field && field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_INT32 && !field->is_repeated()
               ? field
               : nullptr;
}

const google::protobuf::FieldDescriptor* DiagnosticsOf(const google::protobuf::Descriptor& type)
{
    const google::protobuf::FieldDescriptor* field = type.FindFieldByName(DiagnosticsField);
    // The cast to SQLDiagRec in Judge relies on this comparison of descriptors.
    return field && !field->is_repeated() && field->message_type() == zarv::data::SQLDiagRec::descriptor() ? field
                                                                                                           : nullptr;
}

bool IsNoReply(common::Ercode majorErcode)
{
    return majorErcode == common::ServiceNoReplyEr;
}

}  // namespace

ReplyVerdict::Shape ReplyVerdict::ShapeOf(const google::protobuf::Descriptor& type)
{
    return Shape{DiagnosticsOf(type), ReturnCodeOf(type)};
}

ReplyVerdict ReplyVerdict::FromCodes(common::Ercode majorErcode, common::Ercode minorErcode)
{
    ReplyVerdict verdict;
    verdict.m_majorErcode = majorErcode;
    verdict.m_minorErcode = minorErcode;
    // Tested first, as the next branch would turn this code into Failed.
    if (IsNoReply(majorErcode)) {
        verdict.m_outcome = Outcome::NoReply;
    } else if (majorErcode != common::NoEr || minorErcode != common::NoEr) {
        verdict.m_outcome = Outcome::Failed;
    } else {
        verdict.m_outcome = Outcome::Accepted;
    }
    return verdict;
}

ReplyVerdict ReplyVerdict::NoReplyArrived()
{
    return FromCodes(common::ServiceNoReplyEr, common::UnsetEr);
}

ReplyVerdict ReplyVerdict::Unparsed(common::Ercode majorErcode, common::Ercode minorErcode)
{
    ReplyVerdict verdict = FromCodes(majorErcode, minorErcode);
    if (verdict.m_outcome == Outcome::Accepted) {
        verdict.m_outcome = Outcome::Unreadable;
    }
    return verdict;
}

ReplyVerdict ReplyVerdict::Judge(common::Ercode majorErcode,
                                 common::Ercode minorErcode,
                                 const google::protobuf::Message& reply,
                                 const Shape& shape)
{
    ReplyVerdict verdict = FromCodes(majorErcode, minorErcode);
    const google::protobuf::Reflection& reflection = *reply.GetReflection();
    // An unset record reads as its default instance: `sqlc` 0 and no state.
    if (shape.diagnostics) {
        const auto& diagnostics =
            static_cast<const zarv::data::SQLDiagRec&>(reflection.GetMessage(reply, shape.diagnostics));
        verdict.m_sqlc = diagnostics.sqlc();
        verdict.m_sqlState = !diagnostics.sqls().empty() ? diagnostics.sqls()
                             : diagnostics.sqlc() != 0   ? common::UnpackSqlState(diagnostics.sqlc())
                                                         : std::string();
    }
    if (shape.returnCode) {
        verdict.m_returnCode = reflection.GetInt32(reply, shape.returnCode);
    }
    // The test of shape.returnCode matters because m_returnCode is also 0 for a type without that
    // field. With codes 0 and `sqlc` 0, a `return_code` of 0 gives Refused, while a type lacking
    // the field stays Accepted.
    if (verdict.m_outcome == Outcome::Accepted
        && (verdict.m_sqlc != 0 || (shape.returnCode && verdict.m_returnCode == 0))) {
        verdict.m_outcome = Outcome::Refused;
    }
    return verdict;
}

std::string ReplyVerdict::code() const
{
    if (!m_sqlState.empty()) {
        return m_sqlState;
    }
    // Reached with a nonzero `sqlc` only when no state could be named.
    if (m_sqlc != 0) {
        return std::to_string(m_sqlc);
    }
    if (m_majorErcode != common::NoEr) {
        return std::to_string(m_majorErcode);
    }
    if (m_minorErcode != common::NoEr) {
        return std::to_string(m_minorErcode);
    }
    return std::to_string(m_returnCode);
}
