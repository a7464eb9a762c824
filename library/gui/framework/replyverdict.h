#pragma once

#include "library/common/codes.h"

#include <string>

namespace google::protobuf {
class Descriptor;
class FieldDescriptor;
class Message;
}  // namespace google::protobuf

// Whether the server did what a request asked, decided once for every reply
// that a window, a manager or a synchronous call reads. A reply tells its
// outcome three ways: the frame's two error codes, and, in its payload, the
// diagnostic record (`sql_diag_rec`, whose `sqlc` is 0 on success) and the
// `return_code` of the writes (not 0 on success). A reply is accepted when
// both error codes are 0, its payload parses, its `sqlc` is 0 where the type
// has a diagnostic record and its `return_code` is not 0 where it has one.
class ReplyVerdict
{
public:
    enum class Outcome
    {
        Accepted,
        // Nothing came back (ServiceNoReplyEr, or a call whose codes stayed unset).
        NoReply,
        // The frame carried error codes.
        Failed,
        // Error codes 0, but the payload says that nothing was done.
        Refused,
        // The payload does not parse as the reply of the operation.
        Unreadable
    };

    ReplyVerdict() = default;

    // The verdict on a reply whose payload parsed into `reply`.
    template <typename Reply>
    static ReplyVerdict Judge(common::Ercode majorErcode, common::Ercode minorErcode, const Reply& reply)
    {
        // The fields that decide are looked up once per reply type.
        static const Shape shape = ShapeOf(*Reply::descriptor());
        return Judge(majorErcode, minorErcode, reply, shape);
    }
    // The verdict on a reply whose payload did not parse; failed error codes
    // still say more than the payload.
    static ReplyVerdict Unparsed(common::Ercode majorErcode, common::Ercode minorErcode);
    // The verdict on a reply judged by its error codes alone.
    static ReplyVerdict FromCodes(common::Ercode majorErcode, common::Ercode minorErcode);
    // A synchronous call that got nothing back.
    static ReplyVerdict NoReplyArrived();

    Outcome outcome() const { return m_outcome; }
    bool accepted() const { return m_outcome == Outcome::Accepted; }

    common::Ercode majorErcode() const { return m_majorErcode; }
    common::Ercode minorErcode() const { return m_minorErcode; }
    int returnCode() const { return m_returnCode; }
    int sqlc() const { return m_sqlc; }
    // The SQL state that the server named: its `sqls`, else `sqlc` unpacked
    // into its five characters; empty when it named none.
    const std::string& sqlState() const { return m_sqlState; }

    // The server's own code for a failure: the SQL state when the server gave
    // one, else the error code (the major one, the minor one when the major is
    // 0), else `return_code`.
    std::string code() const;

    // The diagnostic record and the return code of a reply type, each null
    // when the type has none.
    struct Shape
    {
        const google::protobuf::FieldDescriptor* diagnostics = nullptr;
        const google::protobuf::FieldDescriptor* returnCode = nullptr;
    };
    static Shape ShapeOf(const google::protobuf::Descriptor& type);

private:
    static ReplyVerdict Judge(common::Ercode majorErcode,
                              common::Ercode minorErcode,
                              const google::protobuf::Message& reply,
                              const Shape& shape);

    Outcome m_outcome = Outcome::NoReply;
    common::Ercode m_majorErcode = common::UnsetEr;
    common::Ercode m_minorErcode = common::UnsetEr;
    int m_returnCode = 0;
    int m_sqlc = 0;
    std::string m_sqlState;
};
