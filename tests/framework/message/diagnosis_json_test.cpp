/*
 * Checks the JSON mapping of log records, subscription options, sequence number ranges, diagnosis
 * messages, requests and reply envelopes. Most cases write a value with ser::toJson and compare
 * compactJson text, read text back with ser::fromJson, or do both as a round trip. Object keys
 * come out in sorted order, so every expected string lists them alphabetically. Failure cases pin
 * both the exception type and, where the text is fixed, its exact what() message.
 */
#include "kiro/system/serialization/diagnosis_message_json.h"
#include "kiro/system/serialization/log_diagnosis_json.h"
#include "support/json_text.h"

#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <boost/lexical_cast.hpp>

#include "kiro/system/serialization/json_helper.h"

namespace {

namespace ser = kiro::system::serialization;
namespace json = kiro::system::serialization::json;
namespace dm = kiro::system::util::diagnosis_message;
using kiro::message::Message;
using kiro::message::SeqNumRange;
using kiro::message::SubscriptionOptions;
using kiro::system::util::LogData;
using kiro::test::compactJson;
using kiro::test::parseJson;

// A text record writes stringOfLog and no jsonOfLog. A structured record writes jsonOfLog and no
// stringOfLog. Both write the level as a lower-case name.
TEST(LogDataJsonTest, TextAndStructuredRecordsWriteExactlyTheirKeys) {
    LogData text("kiro.x", kiro::system::util::LogLevelWarn, "hello");
    EXPECT_EQ(R"({"isJsonLog":false,"logLevel":"warn","logSource":"kiro.x","stringOfLog":"hello"})",
              compactJson(ser::toJson(text)));
    LogData structured("kiro.y", kiro::system::util::LogLevelError);
    structured.setJsonLog(parseJson(R"({"a":1})"));
    EXPECT_EQ(R"({"isJsonLog":true,"jsonOfLog":{"a":1},"logLevel":"error","logSource":"kiro.y"})",
              compactJson(ser::toJson(structured)));

    // Reading the structured record back restores its nested JSON, so the value under "a" is 1
    // again.
    const LogData back = ser::fromJson<LogData>(ser::toJson(structured));
    EXPECT_TRUE(back.isJsonLog());
    EXPECT_EQ("kiro.y", back.getLogSource());
    EXPECT_EQ(1, (*back.getJsonOfLog())["a"].asInt());

    // A null shared pointer is refused with invalid_argument instead of being written out.
    boost::shared_ptr<LogData> none;
    EXPECT_THROW(ser::toJson(none), std::invalid_argument);
    // Level 7 has no name, so writing it throws runtime_error with this exact text.
    LogData bad("s", static_cast<kiro::system::util::LogLevel>(7), "t");
    try {
        ser::toJson(bad);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("unknown log level", e.what());
    }
}

TEST(LogDataJsonTest, ReaderCases) {
    struct Case {
        const char* json;
        bool ok;
        const char* error;  // expected what() when it must fail with a known text
        // Expected getLogLevel value when ok is true.
        int level;
        bool isJson;
    };
    // Level names match case-sensitively: "debug" reads as 0 and "info" as 1. The unknown "shout"
    // and the capitalised "Info" both read as 4 instead of failing. A numeric level fails with a
    // fixed text. A text record without stringOfLog fails, and so does a structured record whose
    // jsonOfLog is an array or a number. A structured record with no jsonOfLog at all is accepted.
    const Case cases[] = {
        {R"({"logSource":"s","logLevel":"debug","isJsonLog":false,"stringOfLog":"t"})", true, "", 0, false},
        {R"({"logSource":"s","logLevel":"shout","isJsonLog":false,"stringOfLog":"t"})", true, "", 4, false},
        {R"({"logSource":"s","logLevel":"Info","isJsonLog":false,"stringOfLog":"t"})", true, "", 4, false},
        {R"({"logSource":"s","logLevel":2,"isJsonLog":false,"stringOfLog":"t"})", false,
         "value of log level is not string", 0, false},
        {R"({"logSource":"s","logLevel":"info","isJsonLog":true})", true, "", 1, true},
        {R"({"logSource":"s","logLevel":"info","isJsonLog":false})", false, nullptr, 0, false},
        {R"({"logSource":"s","logLevel":"info","isJsonLog":true,"jsonOfLog":[1]})", false, nullptr, 0, false},
        {R"({"logSource":"s","logLevel":"info","isJsonLog":true,"jsonOfLog":5})", false, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.ok) {
            const LogData record = ser::fromJson<LogData>(parseJson(c.json));
            EXPECT_EQ(c.level, record.getLogLevel());
            EXPECT_EQ(c.isJson, record.isJsonLog());
        } else {
            try {
                ser::fromJson<LogData>(parseJson(c.json));
                ADD_FAILURE() << "no exception";
            } catch (const std::exception& e) {
                // A null error accepts any std::exception without checking its text.
                if (c.error) {
                    EXPECT_STREQ(c.error, e.what());
                }
            }
        }
    }
}

// The qos is written as its snake_case name and the timeout as a plain number.
TEST(DiagnosisJsonTest, SubscriptionOptionsAndQosNames) {
    EXPECT_EQ(R"({"qos":"resumable_mode","timeoutInSeconds":30})",
              compactJson(ser::toJson(SubscriptionOptions(kiro::message::SubscriptionQosResumableMode, 30))));
    // A missing qos, an unknown name and a numeric qos all fail with the same invalid_argument
    // text.
    const char* const bad[] = {R"({"timeoutInSeconds":3})", R"({"qos":"exactly_once"})", R"({"qos":2})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            ser::fromJson<SubscriptionOptions>(parseJson(text));
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ("Invalid argument for qos", e.what());
        }
    }
    // Qos value 4 has no name, so writing it throws.
    EXPECT_THROW(ser::toJson(static_cast<kiro::message::SubscriptionQos>(4)), std::invalid_argument);
    EXPECT_EQ(kiro::message::SubscriptionQosAtLeastOnce,
              ser::fromJson<SubscriptionOptions>(parseJson(R"({"qos":"at_least_once"})")).qos);
}

// Sequence numbers travel as decimal strings, including the -1 used for "none".
TEST(DiagnosisJsonTest, SequenceNumbersTravelAsDecimalText) {
    EXPECT_EQ(R"({"first":"-1","last":"42"})", compactJson(ser::toJson(SeqNumRange(-1, 42))));
    // A missing "first" reads as 0.
    const SeqNumRange onlyLast = ser::fromJson<SeqNumRange>(parseJson(R"({"last":"42"})"));
    EXPECT_EQ(0, onlyLast.first);
    EXPECT_EQ(42, onlyLast.last);

    // The maximum uint64 reads as unsigned but overflows int64 and throws bad_lexical_cast. A
    // leading space also throws bad_lexical_cast, while a JSON number instead of a string throws
    // runtime_error.
    const std::string max = std::to_string(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(std::numeric_limits<std::uint64_t>::max(), ser::uint64FromJson(Json::Value(max)));
    EXPECT_THROW(ser::int64FromJson(Json::Value(max)), boost::bad_lexical_cast);
    EXPECT_THROW(ser::int64FromJson(Json::Value(" 5")), boost::bad_lexical_cast);
    EXPECT_THROW(ser::int64FromJson(Json::Value(5)), std::runtime_error);
}

TEST(DiagnosisJsonTest, MessagesAndRequests) {
    Message<kiro::core::DiagnosisInfoInternalSystemEvent> event;
    // The expected text shows timestamp 2^32 + 5 written as 5, so only the low 32 bits reach the
    // JSON here.
    event.timestamp = 4294967296ull + 5;
    event.payload.internalSystemEvent = 12;
    EXPECT_EQ(R"({"payload":{"internalSystemEvent":12},"timestamp":5})",
              compactJson(ser::messageToJson(event)));
    // A null Json::Value reads as an empty list, and an empty vector writes as [].
    EXPECT_TRUE(ser::messagesFromJson<int>(Json::Value()).empty());
    EXPECT_EQ("[]", compactJson(ser::messagesToJson(std::vector<Message<int> >())));

    dm::SubscriptionReadRequest read;
    read.subscriptionId = 3;
    read.readMultipleMessages = true;
    // An unset timeoutInMs leaves the key out, while a set 0 writes it.
    EXPECT_EQ(R"({"readMultipleMessages":true,"subscriptionId":3})", compactJson(ser::toJson(read)));
    read.timeoutInMs = 0;
    EXPECT_EQ(R"({"readMultipleMessages":true,"subscriptionId":3,"timeoutInMs":0})",
              compactJson(ser::toJson(read)));
    // A non-integer timeout such as 2.5 reads as unset rather than failing, and -7 is kept as
    // given.
    EXPECT_FALSE(ser::fromJson<dm::SubscriptionReadRequest>(
                     parseJson(R"({"subscriptionId":3,"readMultipleMessages":true,"timeoutInMs":2.5})"))
                     .timeoutInMs);
    EXPECT_EQ(-7,
              *ser::fromJson<dm::SubscriptionReadRequest>(parseJson(R"({"timeoutInMs":-7})")).timeoutInMs);

    dm::SubscriptionResumableReadRequest resumable;
    // A default resumable read request writes both sequence numbers as "-1", subscriptionId -1 and
    // maxReadCount 0.
    EXPECT_EQ(R"({"ackSeqNum":"-1","maxReadCount":0,"startSeqNum":"-1","subscriptionId":-1})",
              compactJson(ser::toJson(resumable)));

    // The -1 defaults of a subscribe response survive a round trip.
    dm::TopicResumableSubscribeResponse response;
    const dm::TopicResumableSubscribeResponse back =
        ser::fromJson<dm::TopicResumableSubscribeResponse>(ser::toJson(response));
    EXPECT_EQ(-1, back.serverLatestSeqNum);
    EXPECT_EQ(SeqNumRange(-1, -1), back.serverSeqNumRange);

    dm::TopicPublication publication;
    publication.message.payload = "p";
    EXPECT_EQ("p", ser::fromJson<dm::TopicPublication>(ser::toJson(publication)).message.payload);
    dm::BlobReadResponse blob;
    blob.data = {1, 2, 3};
    EXPECT_EQ(blob.data, ser::fromJson<dm::BlobReadResponse>(ser::toJson(blob)).data);
}

TEST(DiagnosisJsonTest, DiagnosisPayloads) {
    // An empty scan writes "scan" as [], not null. The pushed pair is read back with 1.5 as dist.
    kiro::core::DiagnosisInfoScan scan;
    EXPECT_EQ("[]", compactJson(ser::toJson(scan)["scan"]));
    scan.scan.push_back({1.5f, 0.25f});
    const kiro::core::DiagnosisInfoScan back =
        ser::fromJson<kiro::core::DiagnosisInfoScan>(ser::toJson(scan));
    ASSERT_EQ(1u, back.scan.size());
    EXPECT_EQ(1.5f, back.scan[0].dist);
    kiro::core::DiagnosisInfoDepthCamScan depth;
    // The fourth of the four values is safe_distance, so it reads back as 4.0.
    depth.scan.push_back({1, 2, 3, 4});
    EXPECT_EQ(4.0f,
              ser::fromJson<kiro::core::DiagnosisInfoDepthCamScan>(ser::toJson(depth)).scan[0].safe_distance);
    // This LogData has a numeric logLevel and a logMessage field, unlike the util::LogData above.
    kiro::system::util::diagnosis::LogData log;
    log.logSource = "a";
    log.logLevel = 3;
    log.logMessage = "b";
    EXPECT_EQ(R"({"logLevel":3,"logMessage":"b","logSource":"a"})", compactJson(ser::toJson(log)));
}

TEST(DiagnosisJsonTest, ReplyEnvelopes) {
    // With no argument the success envelope has no "response" key. Errors nest code and message
    // under "error".
    EXPECT_EQ(R"({"response":[1],"result":"success"})", compactJson(ser::makeSuccessReply(parseJson("[1]"))));
    EXPECT_EQ(R"({"result":"success"})", compactJson(ser::makeSuccessReply()));
    EXPECT_EQ(R"({"error":{"code":"c","message":"m"},"result":"error"})",
              compactJson(ser::makeErrorReply("c", "m")));
}

}  // namespace
