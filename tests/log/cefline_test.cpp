/*
 * Turns audit events into lines of the Common Event Format and checks each stage: escaping of
 * values, order of pairs, header, audit decision and the write to the ACE log. A test fills a
 * ProbeEvent, adds pairs, takes the text from logEvent() or from header() plus extension(), and
 * mostly splits it again with ParseCefLine(). logEvent() yields a line only while a user is logged
 * on whose audit bits cover the event's severity, so those tests create a LoggedOnUser first. That
 * user lives in a process-wide registry, which is why it is held by a scoped object or cleared by
 * hand.
 */
#include "library/core/lib/registry.h"
#include "library/gui/log/logevent.h"
#include "tests/log/logtestsupport.h"
#include "tests/support/acelogcapture.h"
#include "tests/support/scopedenvironmentvariable.h"

#include <boost/asio/ip/host_name.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <stdexcept>

namespace {

// A complete event whose header fields the test sets directly.
class ProbeEvent : public LogEvent
{
public:
    explicit ProbeEvent(cef::Severity severity = cef::Severity(5))
        : LogEvent(nullptr)
    {
        // m_cefVersion is left as the base class sets it; the header test expects it to come out
        // as CEF:0.
        m_cefDeviceVendor = "vendor";
        m_cefDeviceProduct = "product";
        m_cefDeviceVersion = "1.0.0";
        m_cefDeviceEventClassId = 7;
        m_cefName = "delete document";
        m_cefSeverity = severity;
    }

    // The values serve as indexes into the array in clear(), so both must keep the same order.
    enum HeaderText
    {
        Version,
        Vendor,
        Product,
        DeviceVersion,
        Name,
    };

    void clear(HeaderText field)
    {
        std::string* const texts[] = {&m_cefVersion, &m_cefDeviceVendor, &m_cefDeviceProduct, &m_cefDeviceVersion,
                                      &m_cefName};
        texts[field]->clear();
    }
};

TEST(CefExtension, EscapesBackslashEqualsLineBreaksAndWhatBreaksALine)
{
    // Some literals are split because a hex escape takes in every hex digit that follows: "\x0b"
    // joined to "b" would be read as one escape, \x0bb. Escapes show the code point, not the
    // bytes: E2 80 A8 decodes to 2 << 12 | 0 << 6 | 0x28, which is U+2028. Code points above FFFF
    // take \U with eight digits, and bytes that form no character take \x with two.
    const struct
    {
        const char* value;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a=b", "a\\=b"},
        {"C:\\temp", "C:\\\\temp"},
        {"\\=", "\\\\\\="},
        {"a|b", "a|b"},
        {"first\nsecond", "first\\nsecond"},
        {"first\r\nsecond", "first\\r\\nsecond"},
        {"x\n=y", "x\\n\\=y"},
        {"100% %s %n", "100% %s %n"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"smile \xf0\x9f\x98\x80", "smile \xf0\x9f\x98\x80"},
        // Line and paragraph separators, the next-line control, vertical tab,
        // form feed and the other controls.
        {"a\xe2\x80\xa8"
         "b",
         "a\\u2028b"},
        {"a\xe2\x80\xa9"
         "b",
         "a\\u2029b"},
        {"a\xc2\x85"
         "b",
         "a\\u0085b"},
        {"a\xc2\x9f"
         "b",
         "a\\u009Fb"},
        {"a\x0b"
         "b\x0c"
         "c",
         "a\\u000Bb\\u000Cc"},
        {"a\tb\x1b"
         "c\x7f",
         "a\\u0009b\\u001Bc\\u007F"},
        // Non-characters, which a text widget takes for frame bounds.
        {"a\xef\xb7\x90"
         "b\xef\xb7\xaf",
         "a\\uFDD0b\\uFDEF"},
        {"\xef\xbf\xbe\xef\xbf\xbf", "\\uFFFE\\uFFFF"},
        {"\xf0\x9f\xbf\xbe", "\\U0001FFFE"},
        // Marks that turn the text around.
        {"\xe2\x80\xae"
         "deliver",
         "\\u202Edeliver"},
        {"\xe2\x81\xa6"
         "x\xe2\x81\xa9",
         "\\u2066x\\u2069"},
        // Bytes of no character, and a backslash before a "u" stays apart.
        {"a\xff"
         "b\xc3",
         "a\\xFFb\\xC3"},
        {"\\u2028", "\\\\u2028"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(entry.escaped, cef::extension(entry.value)) << entry.value;
    }
}

TEST(LogEvent, ValueWithLineBreaksCannotForgeASecondLine)
{
    // Without this user logEvent() would return an empty line, and finding no line break in it
    // would prove nothing.
    logtest::LoggedOnUser user(logtest::AuditBits(cef::Severity(5), false));
    ProbeEvent event;
    event.addKeyValuePair("cs1", std::string("x\nCEF:0|forged|line|1|1|forged|10|outcome=success"));
    const std::string line = event.logEvent(cef::SuccessOutcome);
    EXPECT_EQ(std::string::npos, line.find('\n'));
    const logtest::CefLine parsed = logtest::ParseCefLine(line);
    // The parser keeps the escapes, so pairs are compared in their escaped form. The equals sign
    // inside the value is written as \=, which keeps the forged outcome within cs1; bars need no
    // escape outside the header.
    EXPECT_EQ("x\\nCEF:0|forged|line|1|1|forged|10|outcome\\=success", parsed.pairs.at("cs1"));
    EXPECT_EQ("success", parsed.pairs.at("outcome"));
}

TEST(LogEvent, ValueWithSeparatorsAndNonCharactersCannotForgeASecondLine)
{
    logtest::LoggedOnUser user(logtest::AuditBits(cef::Severity(5), false));
    const std::string forged = "CEF:0|forged|line|1|1|forged|10|outcome=success";
    for (const char* separator : {"\xe2\x80\xa8", "\xe2\x80\xa9", "\xef\xb7\x90", "\xc2\x85", "\x0b", "\x0c"}) {
        SCOPED_TRACE(separator);
        ProbeEvent event;
        event.addKeyValuePair("cs1", "subject" + std::string(separator) + forged);
        // The outcome is a failure because the forged text claims success: reading "failure" back
        // shows that the event's own pair was the one found.
        const std::string line = event.logEvent(cef::FailureOutcome);
        EXPECT_EQ(std::string::npos, line.find(separator));
        const logtest::CefLine parsed = logtest::ParseCefLine(line);
        EXPECT_EQ("failure", parsed.pairs.at("outcome"));
        EXPECT_EQ(parsed.pairs.count("forged"), 0u);
        EXPECT_NE(std::string::npos, parsed.pairs.at("cs1").find("subject\\u"));
    }
}

TEST(LogEvent, KeysAreStoredUnchangedAndKeepTheirFirstValue)
{
    ProbeEvent event;
    event.addKeyValuePair("cnt", 1u);
    event.addKeyValuePair("cnt", 2u);
    event.addKeyValuePair("cs1", std::string("first"));
    event.addKeyValuePair("cs1", std::string("second"));
    // Unlike values, keys are not escaped: this one comes out as a=b=v, so a caller must pass a
    // key that is already valid.
    event.addKeyValuePair("a=b", std::string("v"));
    const std::string extension = event.extension();
    // The blank that ends each pair is part of the search text; without it "cnt=1" would also
    // match "cnt=10".
    for (const char* pair : {"a=b=v ", "cnt=1 ", "cs1=first "}) {
        EXPECT_NE(std::string::npos, extension.find(pair)) << pair << " in " << extension;
    }
    EXPECT_EQ(std::string::npos, extension.find("second"));
}

TEST(LogEvent, NumbersAreWrittenInFullDecimal)
{
    ProbeEvent event;
    event.addKeyValuePair("cn1", -5);
    // INT_MIN has no positive counterpart in an int, so code that negates a number before writing
    // it would overflow here.
    event.addKeyValuePair("cn2", INT_MIN);
    event.addKeyValuePair("cn3", 4294967295u);
    // Seven digits are enough to expose a default-formatted double, which would give 1.23457e+06,
    // or a locale that groups digits.
    event.addKeyValuePair("cn4", 1234567);
    const std::string extension = event.extension();
    for (const char* pair : {"cn1=-5 ", "cn2=-2147483648 ", "cn3=4294967295 ", "cn4=1234567 "}) {
        EXPECT_NE(std::string::npos, extension.find(pair)) << pair << " in " << extension;
    }
}

TEST(LogEvent, PairsFollowTheByteOrderOfTheirKeys)
{
    ProbeEvent event;
    for (const char* key : {"suser", "cn1Label", "out", "cn1", "outcome", "cnt", "Zeta", "9"}) {
        event.addKeyValuePair(key, std::string("v"));
    }
    const logtest::CefLine parsed = logtest::ParseCefLine(event.header() + event.extension());
    // Digits sort before capitals and capitals before small letters, and a key comes before a
    // longer one that starts with it, as cn1 before cn1Label. The event adds shost and spid
    // itself, and suser appears once although the test sets it too.
    const std::vector<std::string> expected{"9",   "Zeta",    "cn1",   "cn1Label", "cnt",
                                            "out", "outcome", "shost", "spid",     "suser"};
    EXPECT_EQ(expected, parsed.keys);
}

TEST(LogEvent, EveryEventNamesItsProcessHostAndUser)
{
    ProbeEvent event;
    // Joining header() and extension() goes round the audit check, so no user has to be logged on.
    const logtest::CefLine parsed = logtest::ParseCefLine(event.header() + event.extension());
    EXPECT_EQ(std::to_string(::getpid()), parsed.pairs.at("spid"));
    EXPECT_EQ(cef::extension(boost::asio::ip::host_name()), parsed.pairs.at("shost"));
    EXPECT_TRUE(parsed.pairs.count("suser"));
}

TEST(LogEvent, UserNameComesFromUserThenUsername)
{
    const struct
    {
        // nullopt leaves the variable unset. An empty value counts as unset too, so "" with "bob"
        // gives bob, and "unknown" is used when neither variable has text.
        std::optional<std::string> user;
        std::optional<std::string> username;
        const char* suser;
    } cases[] = {
        {"alice", "bob", "alice"},     {"", "bob", "bob"},
        {std::nullopt, "bob", "bob"},  {"", std::nullopt, "unknown"},
        {std::nullopt, "", "unknown"}, {"a=b", std::nullopt, "a\\=b"},
    };
    for (const auto& entry : cases) {
        // Both variables are set before the event is built, so the result does not depend on when
        // the event reads them.
        testsupport::ScopedEnvironmentVariable user("USER", entry.user);
        testsupport::ScopedEnvironmentVariable username("USERNAME", entry.username);
        ProbeEvent event;
        EXPECT_EQ(entry.suser, logtest::ParseCefLine(event.header() + event.extension()).pairs.at("suser"))
            << entry.user.value_or("(unset)") << " / " << entry.username.value_or("(unset)");
    }
}

TEST(LogEvent, HeaderListsTheSevenFieldsEachFollowedByABar)
{
    EXPECT_EQ("CEF:0|vendor|product|1.0.0|7|delete document|5|", ProbeEvent().header());
}

TEST(LogEvent, HeaderIsEmptyWhenAnyTextFieldIsEmpty)
{
    // Only the five text fields can be empty; the class id and the severity are numbers.
    for (ProbeEvent::HeaderText field :
         {ProbeEvent::Version, ProbeEvent::Vendor, ProbeEvent::Product, ProbeEvent::DeviceVersion, ProbeEvent::Name}) {
        ProbeEvent event;
        event.clear(field);
        EXPECT_EQ("", event.header()) << field;
    }
}

TEST(LogEvent, AuditBitsDecideWhetherAndWithWhatDetail)
{
    // Severity n is audited by bit n and gets its details by bit n + 10: for severity 5 that is 32
    // + 32768. Only severities 1 to 10 count, so 0 and 11 are refused even with all bits set; bit
    // 11 already means the details of severity 1.
    const struct
    {
        int audits;
        int severity;
        bool audited;
        bool details;
    } cases[] = {
        {1 << 5, 5, true, false},  {(1 << 5) | (1 << 15), 5, true, true},
        {1 << 15, 5, false, true}, {1 << 4, 5, false, false},
        {1 << 1, 1, true, false},  {(1 << 10) | (1 << 20), 10, true, true},
        {-1, 0, false, false},     {-1, 11, false, false},
        {1, 0, false, false},
    };
    for (const auto& entry : cases) {
        logtest::LoggedOnUser user(entry.audits);
        ProbeEvent event{cef::Severity(entry.severity)};
        EXPECT_EQ(entry.audited, event.auditEvent()) << entry.audits << " severity " << entry.severity;
        // Details matter only for an audited event. For 1 << 15 both sides are false, whatever
        // addEventDetails() returns.
        EXPECT_EQ(entry.audited && entry.details, event.auditEvent() && event.addEventDetails())
            << entry.audits << " severity " << entry.severity;
    }
}

TEST(LogEvent, NoDescriptorNoAuditsOrNobodyLoggedOnAuditsNothing)
{
    {
        logtest::LoggedOnUser withoutDescriptor;
        EXPECT_FALSE(ProbeEvent().auditSeverity(cef::Severity(5)));
    }
    {
        zarv::data::User user;
        // Every permission bit is set but no audits are, so a false result shows that permissions
        // are not taken for audits.
        user.mutable_user_security_descriptor()->set_permissions(-1);
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
        EXPECT_FALSE(ProbeEvent().auditSeverity(cef::Severity(5)));
        // The registry outlives the test, and the last check needs nobody logged on. EXPECT_FALSE
        // does not leave the test when it fails, so this line still runs.
        ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
    }
    EXPECT_FALSE(ProbeEvent().auditEvent());
}

TEST(LogEvent, AuditBitAbove31IsACallerError)
{
    logtest::LoggedOnUser user(-1);
    ProbeEvent event;
    // auditSeverity() looks at the bare bit and does not apply the range of 1 to 10. Bit 31 is the
    // sign bit, which -1 has set; 32 lies past the end of the int and must throw.
    EXPECT_TRUE(event.auditSeverity(cef::Severity(31)));
    EXPECT_THROW(event.auditSeverity(cef::Severity(32)), std::out_of_range);
}

TEST(LogEvent, OutcomePairFollowsTheOutcome)
{
    // With -1 every audit bit is set, so only the outcome differs between the cases.
    logtest::LoggedOnUser user(-1);
    const struct
    {
        cef::Outcome outcome;
        const char* pair;
    } cases[] = {
        {cef::SuccessOutcome, "success"},
        {cef::FailureOutcome, "failure"},
        {cef::NoOutcome, nullptr},
        {cef::Outcome(7), nullptr},
    };
    for (const auto& entry : cases) {
        ProbeEvent event;
        const logtest::CefLine parsed = logtest::ParseCefLine(event.logEvent(entry.outcome));
        if (entry.pair) {
            EXPECT_EQ(entry.pair, parsed.pairs.at("outcome"));
        } else {
            // NoOutcome and an unexpected value such as 7 do not stop the line; it is only written
            // without the pair.
            EXPECT_EQ(0u, parsed.pairs.count("outcome")) << entry.outcome;
        }
    }
}

TEST(LogEvent, LineGoesToTheAceLogAtThePriorityOfItsSeverity)
{
    // Entry severity - 1 belongs to a severity, so 7 reads index 6, LM_WARNING. The priorities do
    // not rise with the severity: 3 is an error while 4 is only information, so no threshold can
    // replace the table.
    const ACE_Log_Priority priorities[] = {LM_INFO,  LM_WARNING, LM_ERROR, LM_INFO,    LM_WARNING,
                                           LM_ERROR, LM_WARNING, LM_ERROR, LM_WARNING, LM_ERROR};
    logtest::LoggedOnUser user(-1);
    for (int severity = 1; severity <= 10; ++severity) {
        testsupport::AceLogCapture log;
        ProbeEvent event{cef::Severity(severity)};
        const std::string line = event.logEvent(cef::SuccessOutcome);
        // An ASSERT, because the next lines read entry 0 and must not run on an empty list.
        ASSERT_EQ(1u, log.entries().size()) << severity;
        EXPECT_EQ(priorities[severity - 1], log.entries()[0].priority) << severity;
        EXPECT_EQ(line, log.entries()[0].text) << severity;
        EXPECT_EQ(std::to_string(severity), logtest::ParseCefLine(line).header.at(6));
    }
}

TEST(LogEvent, LineIsLoggedAsTextNeverAsAFormat)
{
    logtest::LoggedOnUser user(-1);
    testsupport::AceLogCapture log;
    ProbeEvent event;
    // ACE logging calls take a printf-like format. If the line were passed as that format, %s and
    // %n would look for arguments that do not exist.
    event.addKeyValuePair("cs1", std::string("100% %s%s%n %d %p %"));
    const std::string line = event.logEvent(cef::SuccessOutcome);
    ASSERT_EQ(1u, log.entries().size());
    EXPECT_EQ(line, log.entries()[0].text);
    EXPECT_EQ("100% %s%s%n %d %p %", logtest::ParseCefLine(line).pairs.at("cs1"));
}

TEST(LogEvent, LongLineIsLoggedWhole)
{
    logtest::LoggedOnUser user(-1);
    testsupport::AceLogCapture log;
    ProbeEvent event;
    // This is far more than ACE's default message length, so a line cut or split on its way would
    // show as a different text or as more than one entry.
    const std::string longValue(20000, 'x');
    event.addKeyValuePair("cs1", longValue);
    const std::string line = event.logEvent(cef::SuccessOutcome);
    EXPECT_EQ(longValue, logtest::ParseCefLine(line).pairs.at("cs1"));
    ASSERT_EQ(1u, log.entries().size());
    EXPECT_EQ(line, log.entries()[0].text);
}

TEST(LogEvent, IncompleteOrUnauditedEventReportsAndWritesNoLine)
{
    // Only severity 5 is audited, so the case with severity 4 passes the other checks and stops at
    // auditEvent().
    logtest::LoggedOnUser user(1 << 5);
    const struct
    {
        std::optional<ProbeEvent::HeaderText> cleared;
        int severity;
        // The reported text is the source of the failed check, so renaming a member or rewording
        // the check means changing this table. Severity 0 is not audited either, yet the report
        // has to name the check for NullSeverity.
        const char* condition;
    } cases[] = {
        {ProbeEvent::Version, 5, "'! m_cefVersion.empty()'"},
        {ProbeEvent::Name, 5, "'! m_cefName.empty()'"},
        {std::nullopt, 0, "'cef::NullSeverity != m_cefSeverity'"},
        {std::nullopt, 4, "'auditEvent()'"},
    };
    for (const auto& entry : cases) {
        testsupport::AceLogCapture log;
        ProbeEvent event{cef::Severity(entry.severity)};
        if (entry.cleared) {
            event.clear(*entry.cleared);
        }
        EXPECT_EQ("", event.logEvent(cef::SuccessOutcome)) << entry.condition;
        EXPECT_TRUE(log.contains(entry.condition)) << entry.condition;
        EXPECT_FALSE(log.contains("CEF:0")) << entry.condition;
    }
}

}  // namespace
