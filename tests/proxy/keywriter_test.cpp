/*
 * Checks the document and folder key writers by comparing what they leave in the protobuf record
 * with the same edit made by hand. Tables pair a setter call with its direct change, and
 * ExpectSettersChangeOnlyTheirField runs both on copies of one starting record, then compares
 * field presence and values. Setters shared by the key kinds run as typed tests over KeyKinds,
 * whose helpers such as descriptor() and user() hide the differing field names. The plain tests at
 * the end cover where the kinds part: the document writer normalizes dates and logs those it
 * refuses, while the folder writer stores date text as given.
 */
#include "tests/proxy/keykinds.h"
#include "tests/support/acelogcapture.h"
#include "tests/support/presentfields.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using google::protobuf::util::MessageDifferencer;
using proxytest::DocumentKeyKind;
using proxytest::FolderKeyKind;
using proxytest::FullKey;
using proxytest::KeyKinds;
using proxytest::PresentFields;

// Holds no state, because each test builds its own records; the class exists so that the tests
// below run once per type in KeyKinds.
template <class Kind>
class KeyWriterTest : public ::testing::Test
{};
TYPED_TEST_SUITE(KeyWriterTest, KeyKinds);

// One setter of the writer and the same change made directly on the record.
template <class Kind>
struct SetterCase
{
    // Printed when a comparison fails, since one loop runs all the cases of a table.
    const char* name;
    std::function<void(typename Kind::Writer&)> write;
    // Gets its own copy of the starting record. It must set a field even where the value is zero,
    // because presence is compared too.
    std::function<void(typename Kind::Record&)> expected;
};

// The cases must hold on an empty and on a full record, so the bit cases read the present mask and
// change one bit instead of naming a final value. In the active mask May is bit 5, December bit
// 12, Sunday bit 13, Saturday bit 19 and the status bit 0. "May on" thus turns 0 into 32 on an
// empty record and keeps the other bits on a full one.
template <class Kind>
std::vector<SetterCase<Kind>> CommonSetters()
{
    using Record = typename Kind::Record;
    using Writer = typename Kind::Writer;
    using Proxy = typename Kind::Proxy;
    // The return type is spelled out because a deduced one would drop the reference, and the edits
    // would go to a copy of the descriptor. The cases capture this lambda by value, as they are
    // still called after the function has returned.
    auto descriptor = [](Record& key) -> zarv::data::SecurityDescriptor& { return Kind::descriptor(key); };
    return {
        {"description", [](Writer& w) { w.setDescription("new"); },
         [](Record& key) { Kind::setDescription(key, "new"); }},
        {"properties", [](Writer& w) { w.setProperties(6); }, [](Record& key) { Kind::setProperties(key, 6); }},
        {"property bit", [](Writer& w) { w.setProperty(Proxy::EmphasizeName, false); },
         [](Record& key) { Kind::setProperties(key, typename Kind::Reader(key).properties() & ~1); }},
        {"user id", [](Writer& w) { w.setUserId(70); }, [](Record& key) { Kind::user(key).set_user_id(70); }},
        {"user last name", [](Writer& w) { w.setUserLastName("Lee"); },
         [](Record& key) { Kind::user(key).set_user_last_name("Lee"); }},
        {"user first name", [](Writer& w) { w.setUserFirstName("Eve"); },
         [](Record& key) { Kind::user(key).set_user_first_name("Eve"); }},
        {"user middle name", [](Writer& w) { w.setUserMiddleName("Q"); },
         [](Record& key) { Kind::user(key).set_user_middle_name("Q"); }},
        {"region", [](Writer& w) { w.setActiveRegion("Asia/Tokyo"); },
         [=](Record& key) { descriptor(key).set_active_region("Asia/Tokyo"); }},
        {"from", [](Writer& w) { w.setActiveFrom("8:00"); },
         [=](Record& key) { descriptor(key).set_active_from("8:00"); }},
        {"to", [](Writer& w) { w.setActiveTo("x"); }, [=](Record& key) { descriptor(key).set_active_to("x"); }},
        {"password", [](Writer& w) { w.setPassword("12AB"); },
         [=](Record& key) { descriptor(key).set_password("12AB"); }},
        {"session duration", [](Writer& w) { w.setSessionDuration(90); },
         [=](Record& key) { descriptor(key).set_session_duration(90); }},
        {"May on", [](Writer& w) { w.setActiveDuringMay(true); },
         [=](Record& key) { descriptor(key).set_active(descriptor(key).active() | 1 << 5); }},
        {"May off", [](Writer& w) { w.setActiveDuringMay(false); },
         [=](Record& key) { descriptor(key).set_active(descriptor(key).active() & ~(1 << 5)); }},
        {"December on", [](Writer& w) { w.setActiveDuringDecember(true); },
         [=](Record& key) { descriptor(key).set_active(descriptor(key).active() | 1 << 12); }},
        {"Sunday off", [](Writer& w) { w.setActiveOnSunday(false); },
         [=](Record& key) { descriptor(key).set_active(descriptor(key).active() & ~(1 << 13)); }},
        {"Saturday on", [](Writer& w) { w.setActiveOnSaturday(true); },
         [=](Record& key) { descriptor(key).set_active(descriptor(key).active() | 1 << 19); }},
        {"status off", [](Writer& w) { w.setActive(Proxy::ActiveStatus, false); },
         [=](Record& key) { descriptor(key).set_active(descriptor(key).active() & ~1); }},
        {"view off", [](Writer& w) { w.setPermission(Proxy::View, false); },
         [=](Record& key) { descriptor(key).set_permissions(descriptor(key).permissions() & ~1); }},
        {"search on", [](Writer& w) { w.setPermission(Proxy::Search, true); },
         [=](Record& key) { descriptor(key).set_permissions(descriptor(key).permissions() | 1 << 6); }},
        {"audit on", [](Writer& w) { w.setAudit(Proxy::Severity3Details, true); },
         [=](Record& key) { descriptor(key).set_audits(descriptor(key).audits() | 1 << 13); }},
    };
}

// Each case starts from a fresh copy, so no case sees the changes of an earlier one. The empty
// record shows whether a setter creates what it needs, and the full one shows whether it leaves
// its neighbours alone.
template <class Kind>
void ExpectSettersChangeOnlyTheirField(const std::vector<SetterCase<Kind>>& cases)
{
    for (const typename Kind::Record& start : {typename Kind::Record(), FullKey<Kind>()}) {
        for (const SetterCase<Kind>& c : cases) {
            typename Kind::Record written = start;
            // The writer works on the record it was built with, so the result is read from written
            // and not from the writer.
            typename Kind::Writer writer = Kind::writer(written);
            c.write(writer);
            typename Kind::Record expected = start;
            c.expected(expected);
            // Comparing the sets of present fields first makes a stray or missing field show up by
            // name; values are compared next.
            EXPECT_EQ(proxytest::PresentFields(expected), proxytest::PresentFields(written)) << c.name;
            EXPECT_TRUE(MessageDifferencer::Equals(expected, written))
                << c.name << "\nexpected " << expected.ShortDebugString() << "\nwritten  "
                << written.ShortDebugString();
        }
    }
}

TYPED_TEST(KeyWriterTest, EachSetterWritesExactlyItsField)
{
    ExpectSettersChangeOnlyTheirField<TypeParam>(CommonSetters<TypeParam>());
}

// A bit setter on a record without a mask starts from 0 and must add no other field.
TYPED_TEST(KeyWriterTest, FirstBitOnAFreshKeyIsTheOnlyBit)
{
    typename TypeParam::Record key;
    TypeParam::writer(key).setActiveDuringMay(true);
    EXPECT_EQ(1u, PresentFields(key).size());
    // May is bit 5, so 0 | 1 << 5 gives 32; a default mask with further bits would show up here.
    EXPECT_EQ(32, TypeParam::descriptor(key).active());
    EXPECT_EQ(std::set<std::string>{"active"}, PresentFields(TypeParam::descriptor(key)));

    typename TypeParam::Record cleared;
    TypeParam::writer(cleared).setPermission(TypeParam::Proxy::View, false);
    // Clearing a bit that was never set still writes the field: the mask is present afterwards
    // with the value 0, which differs from an absent one.
    EXPECT_EQ(1u, PresentFields(cleared).size());
    EXPECT_EQ(std::set<std::string>{"permissions"}, PresentFields(TypeParam::descriptor(cleared)));
    EXPECT_EQ(0, TypeParam::descriptor(cleared).permissions());
}

TYPED_TEST(KeyWriterTest, BitSettersKeepTheOtherBits)
{
    typename TypeParam::Record key;
    // Sets bits 0 to 19, so a setter that overwrites the mask instead of merging into it would
    // lose bits.
    TypeParam::descriptor(key).set_active(0xFFFFF);
    typename TypeParam::Writer writer = TypeParam::writer(key);
    // The bit is already set, and setting it again must not toggle it.
    writer.setActive(TypeParam::Proxy::March, true);
    EXPECT_EQ(0xFFFFF, TypeParam::descriptor(key).active());
    // Saturday is bit 19, or 0x80000, and 0xFFFFF without it is 0x7FFFF.
    writer.setActiveOnSaturday(false);
    EXPECT_EQ(0x7FFFF, TypeParam::descriptor(key).active());
}

// Positions 32 and 33 lie past bit 31, the last one of a 32-bit mask. The range check has to come
// before the record is touched, for clearing as for setting, because even an empty descriptor
// field left behind would break the final check.
TYPED_TEST(KeyWriterTest, BitPositionBeyondTheWordThrowsAndChangesNothing)
{
    typename TypeParam::Record key;
    typename TypeParam::Writer writer = TypeParam::writer(key);
    EXPECT_THROW(writer.setActive(static_cast<typename TypeParam::Proxy::Active>(32), true), std::out_of_range);
    EXPECT_THROW(writer.setPermission(static_cast<typename TypeParam::Proxy::Permission>(33), false),
                 std::out_of_range);
    EXPECT_THROW(writer.setProperty(static_cast<typename TypeParam::Proxy::Property>(32), true), std::out_of_range);
    EXPECT_TRUE(PresentFields(key).empty());
}

// Assignment replaces the record and does not merge: the source has just a description, so the
// other fields of the full key must be gone afterwards.
TYPED_TEST(KeyWriterTest, AssignmentCopiesTheReadersRecordWhole)
{
    typename TypeParam::Record written = FullKey<TypeParam>();
    typename TypeParam::Record source;
    TypeParam::setDescription(source, "only this");
    // The writer is a temporary, yet the assignment lasts, because it goes through to the record
    // behind the writer.
    TypeParam::writer(written) = typename TypeParam::Reader(source);
    EXPECT_TRUE(MessageDifferencer::Equals(source, written)) << written.ShortDebugString();

    typename TypeParam::Writer writer = TypeParam::writer(written);
    // Reader and writer are both built on the same record here. An assignment that cleared its
    // target before copying could lose the content.
    writer = typename TypeParam::Reader(written);
    EXPECT_TRUE(MessageDifferencer::Equals(source, written)) << "assigning a key to itself keeps it";
}

// Constructing the writer must leave the record alone for each of the three values: an empty key
// gains no defaults and a full key keeps its content.
TEST(DocumentKeyWriter, InitializationIsIgnored)
{
    for (auto init :
         {DocumentKeyProxy::NoInitialization, DocumentKeyProxy::Permissive, DocumentKeyProxy::Restrictive}) {
        zarv::data::DocumentKey empty;
        DocumentKeyWriter writer(empty, init);
        EXPECT_TRUE(PresentFields(empty).empty()) << init;
        zarv::data::DocumentKey full = FullKey<DocumentKeyKind>();
        DocumentKeyWriter fullWriter(full, init);
        EXPECT_TRUE(MessageDifferencer::Equals(FullKey<DocumentKeyKind>(), full)) << init;
    }
}

TEST(DocumentKeyWriter, SettersOfItsOwn)
{
    using Writer = DocumentKeyWriter;
    using Record = zarv::data::DocumentKey;
    // Kind is named explicitly because it can't be deduced from a braced list. The two creation
    // date cases show the stored form: whole seconds stay without a fraction, while ".5Z" becomes
    // ".500000" and the T and Z disappear.
    ExpectSettersChangeOnlyTheirField<DocumentKeyKind>({
        {"document id", [](Writer& w) { w.setDocumentId(5); },
         [](Record& key) { key.mutable_document_key_document()->set_document_id(5); }},
        {"document name", [](Writer& w) { w.setDocumentName("Notes"); },
         [](Record& key) { key.mutable_document_key_document()->set_document_name("Notes"); }},
        {"revision", [](Writer& w) { w.setDocumentRevision("2030-1-1"); },
         [](Record& key) { key.set_document_key_document_revision("2030-1-1"); }},
        {"creation date", [](Writer& w) { w.setCreationDate("2030-06-15 10:00:00"); },
         [](Record& key) { key.set_document_key_creation_date("2030-06-15 10:00:00"); }},
        {"creation date in ISO form", [](Writer& w) { w.setCreationDate("20300615T100000.5Z"); },
         [](Record& key) { key.set_document_key_creation_date("2030-06-15 10:00:00.500000"); }},
        {"expiration date", [](Writer& w) { w.setExpirationDate("2030-06-15"); },
         [](Record& key) {
             // A date without a time is stored as midnight of that day.
             key.mutable_document_key_security_descriptor()->set_expiration_date("2030-06-15 00:00:00");
         }},
        {"expiration action", [](Writer& w) { w.setExpirationAction(DocumentKeyProxy::NoAction); },
         [](Record& key) { key.mutable_document_key_security_descriptor()->set_expiration_action(0); }},
    });
}

// A refused date leaves the old value in place instead of clearing it, and the empty string is
// refused as well, so this setter can't be used to remove a date.
TEST(DocumentKeyWriter, DateThatIsNoTimestampIsReportedAndNotStored)
{
    zarv::data::DocumentKey key = FullKey<DocumentKeyKind>();
    DocumentKeyWriter writer(key, DocumentKeyProxy::NoInitialization);
    // Must exist before the setters run, or their log entries would be missed.
    testsupport::AceLogCapture log;
    writer.setExpirationDate("15.06.2030");
    writer.setCreationDate("");
    EXPECT_TRUE(MessageDifferencer::Equals(FullKey<DocumentKeyKind>(), key));
    // One entry for each of the two refused dates.
    ASSERT_EQ(2u, log.entries().size());
    EXPECT_TRUE(log.contains("library/core/proxy/documentkeywriter"));
    EXPECT_TRUE(log.contains("dbTimestamp.isValid()"));
}

// Unlike the document writer, this one does not parse dates, so even "no date at all" reaches the
// record unchanged. Its setActive takes just a bool and changes bit 0 of the active mask.
TEST(FolderKeyWriter, SettersOfItsOwn)
{
    using Writer = FolderKeyWriter;
    using Record = zarv::data::FolderKey;
    ExpectSettersChangeOnlyTheirField<FolderKeyKind>({
        {"folder id", [](Writer& w) { w.setFolderId(5); },
         [](Record& key) { key.mutable_folder_key_folder()->set_folder_id(5); }},
        {"folder name", [](Writer& w) { w.setFolderName("Archive"); },
         [](Record& key) { key.mutable_folder_key_folder()->set_folder_name("Archive"); }},
        {"creation date as given", [](Writer& w) { w.setCreationDate("20300615T100000"); },
         [](Record& key) { key.set_folder_key_creation_date("20300615T100000"); }},
        {"expiration date as given", [](Writer& w) { w.setExpirationDate("no date at all"); },
         [](Record& key) { key.mutable_folder_key_security_descriptor()->set_expiration_date("no date at all"); }},
        {"expiration action", [](Writer& w) { w.setExpirationAction(FolderKeyProxy::NoExpirationAction); },
         [](Record& key) { key.mutable_folder_key_security_descriptor()->set_expiration_action(0); }},
        {"key switched off", [](Writer& w) { w.setActive(false); },
         [](Record& key) {
             // The mask is read first so that the month and day bits of the full key survive. On
             // an empty key, switching off stores a present 0.
             zarv::data::SecurityDescriptor& descriptor = *key.mutable_folder_key_security_descriptor();
             descriptor.set_active(descriptor.active() & ~1);
         }},
        {"key switched on", [](Writer& w) { w.setActive(true); },
         [](Record& key) {
             // On an empty key this yields 1, and on a full key it adds bit 0 to what is there.
             zarv::data::SecurityDescriptor& descriptor = *key.mutable_folder_key_security_descriptor();
             descriptor.set_active(descriptor.active() | 1);
         }},
    });
}

}  // namespace
