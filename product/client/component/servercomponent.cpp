/*
 * Turns bus requests into server exchanges and puts the replies on the bus. The log-on runs its
 * own ServerCall here, because a LogonSession has to surround the exchange, while a saved message
 * is rewritten and then joins the listed codes in the base class's exchange. This class adds no
 * fields; what a log-on leaves behind is held by the singletons that LogonSession writes.
 */
#include "product/client/component/servercomponent.h"

#include "library/common/clock.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/servercall.h"
#include "product/client/component/logonsession.h"

#include "updatemessagerequest3.pb.h"

namespace {

// Both ends belong to the range, so a single code is written with first equal to last.
struct OpcodeRange
{
    common::Opcode first;
    common::Opcode last;
};

// Server operations that the default exchange sends; 42 and 64 have no name
// in the client but belong to the server's blocks.
constexpr OpcodeRange ForwardedOpcodes[] = {
    {common::TerminateUserSession, common::DeleteFolder},
    {common::DeleteMessageDocument, common::DeleteUserGroupUser},
    {common::InsertDictionary, common::InsertFolder},
    {common::InsertMessageDocument, common::InsertUserGroupUser},
    {common::SelectDictionary, common::SelectDocument},
    {common::SelectFolderKey, 42},
    {common::SelectMessageFolder, common::UpdateFolder},
    {common::UpdateMessageFolder, common::UpdateMessageFolder},
    {common::UpdateMessageUser, 64},
};

}  // namespace

ServerComponent::ServerComponent(QObject* parent)
    : AbstractServerComponent(parent)
{}

bool ServerComponent::IsForwarded(const common::Opcode majorOpcode)
{
    // Membership goes by numeric value: 42 itself is forwarded, and a new opcode numbered inside a
    // listed range would be forwarded without any change here.
    for (const OpcodeRange& range : ForwardedOpcodes) {
        if (majorOpcode >= range.first && majorOpcode <= range.last) {
            return true;
        }
    }
    return false;
}

void ServerComponent::receiveRequest(const common::Opcode majorOpcode,
                                     const common::Opcode minorOpcode,
                                     const std::string& request)
{
    switch (majorOpcode) {
    case common::AuthenticateUser:
        authenticateUserRequestHandler(majorOpcode, minorOpcode, request);
        break;
    case common::UpdateMessage:
        updateMessageRequestHandler(majorOpcode, minorOpcode, request);
        break;
    default:
        if (IsForwarded(majorOpcode)) {
            // The qualified name runs the base class's exchange; an unqualified call would enter
            // this override again and recurse without end.
            AbstractServerComponent::receiveRequest(majorOpcode, minorOpcode, request);
        }
        break;
    }
}

void ServerComponent::authenticateUserRequestHandler(const common::Opcode majorOpcode,
                                                     const common::Opcode minorOpcode,
                                                     const std::string& request)
{
    ServerCall call(majorOpcode, minorOpcode);
    // Declared outside the block, like the call, because both are read after the session object is
    // gone. The starting value stands whenever open does not run.
    LogonSession::Outcome outcome = LogonSession::Outcome::Unreadable;
    {
        // A log-on that opens no session puts the earlier session id back
        // here, before anyone sees the reply.
        LogonSession session;
        // The reply is opened only after a successful exchange; a reply with an error code skips
        // open and goes out below with its own codes.
        if (call.send(request) && call.succeeded()) {
            outcome = session.open(call.reply());
        }
    }
    // Tested first, since without a reply there are no server codes or text to pass on.
    if (call.noReply()) {
        deliverClientReply(majorOpcode, minorOpcode, request, common::ServiceNoReplyEr);
    } else if (call.succeeded() && outcome == LogonSession::Outcome::Unreadable) {
        // The server's own codes report success here, so passing them on would make an unreadable
        // log-on look accepted. The raw reply still goes along.
        emit deliverReply(majorOpcode, minorOpcode, request, common::ServiceDecryptionAuthenticationEr,
                          m_ClientMinorErcode, call.reply());
    } else {
        // A refusal that reads (user not found, wrong password, no session
        // made) goes on with codes 0 and 0: the console words it from the
        // reply's flags.
        emit deliverReply(majorOpcode, minorOpcode, request, call.majorErcode(), call.minorErcode(), call.reply());
    }
}

void ServerComponent::updateMessageRequestHandler(const common::Opcode majorOpcode,
                                                  const common::Opcode minorOpcode,
                                                  const std::string& request)
{
    zarv::data::UpdateMessageRequest updateMessageRequest;
    if (!updateMessageRequest.ParseFromString(request)) {
        deliverClientReply(majorOpcode, minorOpcode, request, common::ProtoParseFromStringEr);
        return;
    }
    // In protobuf, mutable_message creates the message when the request has none, so such a
    // request is sent with a message holding just this date. A date set by the sender is
    // overwritten.
    updateMessageRequest.mutable_message()->set_message_modification_date(
        DbTimestamp(common::Clock::universalTime()).toDbString());
    std::string stampedRequest;
    if (!updateMessageRequest.SerializeToString(&stampedRequest)) {
        deliverClientReply(majorOpcode, minorOpcode, request, common::ProtoSerializeToStringEr);
        return;
    }
    // Calls the exchange directly, without asking IsForwarded. The two failure replies above carry
    // the request as it came in; from here on the stamped text stands in for it.
    AbstractServerComponent::receiveRequest(majorOpcode, minorOpcode, stampedRequest);
}
