/*
 * Turns bus deliveries into lines of text that a test can compare in order. Both recording classes
 * take their receive slots from one macro, which formats the codes through the line functions and
 * appends the result to a journal that the test owns. The journal is held by reference, so it must
 * outlive every recorder, and recorders sharing one journal show the order of deliveries between
 * them.
 */
#include "tests/component/recorder.h"

namespace componenttest {

// Codes are written as decimal numbers: receiver "main" with major 35 and minor 0 gives "main
// request 35 0".
std::string RequestLine(const std::string& receiver, common::Opcode major, common::Opcode minor)
{
    return receiver + " request " + std::to_string(major) + " " + std::to_string(minor);
}

// The opcodes come before the error codes, so "main" with opcodes 35 and 0 and error codes 63 and
// 2 gives "main reply 35 0 63 2".
std::string ReplyLine(const std::string& receiver,
                      common::Opcode major,
                      common::Opcode minor,
                      common::Ercode majorErcode,
                      common::Ercode minorErcode)
{
    return receiver + " reply " + std::to_string(major) + " " + std::to_string(minor) + " "
           + std::to_string(majorErcode) + " " + std::to_string(minorErcode);
}

std::string EventLine(const std::string& receiver, common::Evcode major, common::Evcode minor)
{
    return receiver + " event " + std::to_string(major) + " " + std::to_string(minor);
}

// The three receive slots of a recording node: each writes its line down.
// clang-format off
#define COMPONENTTEST_RECORDING_SLOTS(Class)                                                             \
    void Class::receiveEvent(const common::Evcode majorEvcode, const common::Evcode minorEvcode,         \
                             const std::string&)                                                         \
    {                                                                                                    \
        m_journal.push_back(EventLine(m_name, majorEvcode, minorEvcode));                                \
    }                                                                                                    \
    void Class::receiveReply(const common::Opcode majorOpcode, const common::Opcode minorOpcode,         \
                             const std::string&, const common::Ercode majorErcode,                       \
                             const common::Ercode minorErcode, const std::string&)                       \
    {                                                                                                    \
        m_journal.push_back(ReplyLine(m_name, majorOpcode, minorOpcode, majorErcode, minorErcode));      \
    }                                                                                                    \
    void Class::receiveRequest(const common::Opcode majorOpcode, const common::Opcode minorOpcode,       \
                               const std::string&)                                                       \
    {                                                                                                    \
        m_journal.push_back(RequestLine(m_name, majorOpcode, minorOpcode));                              \
    }
// clang-format on

RecordingWindow::RecordingWindow(const std::string& name, Journal& journal)
    : m_name(name)
    , m_journal(journal)
{}

// The macro needs members named m_name and m_journal in the class. Payloads are dropped, so two
// deliveries that differ only in payload leave equal lines.
COMPONENTTEST_RECORDING_SLOTS(RecordingWindow)

RecordingComponent::RecordingComponent(const std::string& name, Journal& journal, QObject* parent)
    : Component(parent)
    , m_name(name)
    , m_journal(journal)
{}

// The same bodies must also match the declarations that QUENLARK_BUS_RECEIVE_SLOTS makes in the
// header; a changed slot signature has to be followed in the macro.
COMPONENTTEST_RECORDING_SLOTS(RecordingComponent)

}  // namespace componenttest
