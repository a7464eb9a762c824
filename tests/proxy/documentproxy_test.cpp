/*
 * Checks which fields a DocumentWriter sets on the document it is given, depending on the
 * initialization value, and when a DocumentReader calls the result valid. The writer does its work
 * in the constructor and changes the caller's document in place, so the tests build a writer and
 * then inspect the document itself.
 */
#include "library/common/clock.h"
#include "library/core/proxy/documentreader.h"
#include "library/core/proxy/documentwriter.h"
#include "tests/support/presentfields.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <climits>

namespace {

using boost::posix_time::time_from_string;

// Gives the fields values other than those NewDocumentDefaults expects, so a field that the writer
// skipped or touched by mistake shows up in a comparison.
zarv::data::Document Filled()
{
    zarv::data::Document document;
    document.set_document_id(3);
    document.set_document_user_id(4);
    document.set_document_folder_id(5);
    document.set_document_name("Plan");
    document.set_document_description("draft");
    document.set_document_properties(1);
    document.set_document_creation_date("2020-01-01 00:00:00");
    document.set_document_modification_date("2020-01-02 00:00:00");
    document.set_document_body("<p>text</p>");
    document.set_document_body_format(1);
    document.mutable_document_security_descriptor()->set_password("AB");
    document.set_document_security_descriptor_password_length(2);
    return document;
}

class DocumentWriterTest : public ::testing::Test
{
protected:
    // No test passes this clock to a writer, yet its time is expected in both dates down to the
    // microsecond. It has to exist before a writer is built.
    common::FixedClock m_clock{time_from_string("2030-06-12 10:20:30.123456")};
};

TEST_F(DocumentWriterTest, NoInitializationTouchesNothing)
{
    zarv::data::Document document = Filled();
    DocumentWriter writer(document, DocumentProxy::NoInitialization);
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(Filled(), document));
}

TEST_F(DocumentWriterTest, NewDocumentDefaults)
{
    for (auto init : {DocumentProxy::Permissive, DocumentProxy::Restrictive}) {
        // Taken by value, so the writer gets a copy it may change. Starting from a filled document
        // proves that old values are replaced.
        for (zarv::data::Document document : {zarv::data::Document(), Filled()}) {
            DocumentWriter writer(document, init);
            EXPECT_EQ(INT_MIN, document.document_id());
            EXPECT_EQ(INT_MIN, document.document_user_id());
            EXPECT_EQ(INT_MIN, document.document_folder_id());
            // INT_MIN differs from the protobuf default, so comparing the ids was enough. Empty
            // text and 0 also read that way when unset, hence the added presence checks.
            EXPECT_TRUE(document.has_document_name() && document.document_name().empty());
            EXPECT_TRUE(document.has_document_description() && document.document_description().empty());
            EXPECT_TRUE(document.has_document_body() && document.document_body().empty());
            EXPECT_TRUE(document.has_document_properties() && document.document_properties() == 0);
            EXPECT_TRUE(document.has_document_body_format() && document.document_body_format() == 0);
            EXPECT_EQ("2030-06-12 10:20:30.123456", document.document_creation_date());
            EXPECT_EQ("2030-06-12 10:20:30.123456", document.document_modification_date());
            const zarv::data::SecurityDescriptor& descriptor = document.document_security_descriptor();
            // Permissive sets the low 20 bits and the latest date Boost accepts; Restrictive sets
            // none and the earliest.
            EXPECT_EQ(init == DocumentProxy::Permissive ? 0xFFFFF : 0, descriptor.active());
            EXPECT_EQ(init == DocumentProxy::Permissive ? "9999-12-31 00:00:00" : "1400-01-01 00:00:00",
                      descriptor.expiration_date());
            EXPECT_EQ("", descriptor.password());
            EXPECT_TRUE(DocumentReader(document).isValid());
        }
    }
}

TEST_F(DocumentWriterTest, OtherValuesLeaveAnEmptyDescriptor)
{
    zarv::data::Document document;
    // The cast makes a value without using a named initialization. The document fields are still
    // filled, 11 in all, but the descriptor is present without content, which is why the reader
    // rejects it.
    DocumentWriter writer(document, static_cast<DocumentProxy::Initialization>(3));
    EXPECT_TRUE(document.has_document_security_descriptor());
    EXPECT_TRUE(proxytest::PresentFields(document.document_security_descriptor()).empty());
    EXPECT_EQ(11u, proxytest::PresentFields(document).size());
    EXPECT_FALSE(DocumentReader(document).isValid());
}

TEST_F(DocumentWriterTest, ValidityNeedsEveryFieldButIdAndPassword)
{
    zarv::data::Document document;
    DocumentWriter writer(document, DocumentProxy::Permissive);
    // Without its id and password the document is still valid, which makes it the baseline. Each
    // copy below then lacks one more part, so a rejection can only come from that part.
    document.clear_document_id_enum();
    document.mutable_document_security_descriptor()->clear_password_enum();
    EXPECT_TRUE(DocumentReader(document).isValid());

    zarv::data::Document withoutAction = document;
    // The reader also looks inside the descriptor: one missing member there is enough to reject
    // the whole document.
    withoutAction.mutable_document_security_descriptor()->clear_expiration_action_enum();
    EXPECT_FALSE(DocumentReader(withoutAction).isValid());
    zarv::data::Document withoutBody = document;
    withoutBody.clear_document_body_enum();
    EXPECT_FALSE(DocumentReader(withoutBody).isValid());
    zarv::data::Document withoutDescriptor = document;
    withoutDescriptor.clear_document_security_descriptor_enum();
    EXPECT_FALSE(DocumentReader(withoutDescriptor).isValid());
}

}  // namespace
