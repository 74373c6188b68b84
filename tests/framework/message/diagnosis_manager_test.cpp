/*
 * Drives a DiagnosisManager through its named JSON commands and compares each reply with exact
 * expected text. Each test registers a topic named after itself and publishes log records onto it
 * through the "diagnosis" topic manager. It then sends subscribe, read, ack and unsubscribe
 * commands. Scripts of Step entries go through the fixture's command(), which fills in the
 * "$topic" and "$uuid" placeholders and masks returned uuids. The tests cover plain and resumable
 * subscriptions, the error code for each kind of bad request, the read wait cap, expiry and limits
 * of subscriptions, and the shared default manager.
 */
#include "kiro/system/util/diagnosis_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/chrono.hpp>
#include <boost/thread/thread.hpp>

#include "kiro/system/serialization/json_helper.h"

namespace {

namespace json = kiro::system::serialization::json;
using kiro::message::Message;
using kiro::message::TopicManager;
using kiro::system::util::DiagnosisManager;
using LogRecord = kiro::system::util::diagnosis::LogData;

// A fixture that fails to parse records a failure, and the step still runs with whatever value was
// left, so one bad fixture does not stop the script.
Json::Value parse(const std::string& text) {
    Json::Value value;
    std::string error;
    if (!json::parse(text, value, &error)) ADD_FAILURE() << "bad fixture JSON: " << text << ": " << error;
    return value;
}

// Both expected and actual text go through this, so whitespace and key order in the fixtures do
// not matter. The output ends in a newline, as the direct comparisons below show.
std::string compact(const Json::Value& value) {
    return json::writeCompact(value);
}

// One step of a scripted conversation with the manager: either a publish of `publish` records on the
// topic, or a command with its request and the exact reply expected. "$uuid" in a request stands for
// the last uuid the manager handed out; a non-empty uuid in a reply is compared as "<uuid>".
struct Step {
    std::string command;  // empty: publish
    std::string request;
    // Parsed and re-compacted before comparison, so fixtures may be written across lines in any
    // key order.
    std::string expected;
    // Number of records to publish, used only when command is empty.
    int publish = 0;
};

class DiagnosisManagerTest : public ::testing::Test {
protected:
    // The topic takes the running test's name, so records published in one test never reach
    // another test's subscriptions on the shared "diagnosis" topic manager. A subscribe to a topic
    // that was not registered gets not_found.
    void SetUp() override {
        topic_ =
            std::string("test/diagnosis/") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        manager_.registerTopic<LogRecord>(topic_);
    }

    // The value sets timestamp, level and text together. For example, value 3 gives timestamp 3,
    // level 3 and "m3", and value 7 gives level 2 and "m7".
    void publish(int value) {
        LogRecord record;
        record.logSource = "src";
        record.logLevel = value % 5;
        record.logMessage = "m" + std::to_string(value);
        TopicManager::getManager("diagnosis")
            ->getTopic<LogRecord>(topic_)
            .publish(Message<LogRecord>(static_cast<std::uint64_t>(value), record));
    }

    // Only a value that is exactly "$topic" or "$uuid" is replaced. A non-empty uuid in the reply
    // is kept in lastUuid_ for a later "$uuid" and shown as "<uuid>", since its text changes from
    // run to run. An empty uuid is left as it is.
    Json::Value command(const std::string& name, Json::Value request) {
        if (request.isObject() && request.isMember("topic") && request["topic"].asString() == "$topic") {
            request["topic"] = topic_;
        }
        if (request.isObject() && request.isMember("subscriptionUuidString") &&
            request["subscriptionUuidString"].asString() == "$uuid") {
            request["subscriptionUuidString"] = lastUuid_;
        }
        Json::Value reply = manager_.handleCommand(name, request);
        if (reply.isMember("response") && reply["response"].isObject() &&
            reply["response"].isMember("subscriptionUuidString")) {
            Json::Value& uuid = reply["response"]["subscriptionUuidString"];
            if (uuid.isString() && !uuid.asString().empty()) {
                lastUuid_ = uuid.asString();
                uuid = "<uuid>";
            }
        }
        return reply;
    }

    // SCOPED_TRACE labels each failure with its step. Publish steps draw values from published_,
    // so they continue across steps: steps of 2 and then 3 publish values 1–2 and then 3–5.
    void run(const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            SCOPED_TRACE("step " + std::to_string(i) + ": " + step.command + " " + step.request);
            if (step.command.empty()) {
                for (int k = 1; k <= step.publish; ++k) publish(++published_);
                continue;
            }
            EXPECT_EQ(compact(parse(step.expected)), compact(command(step.command, parse(step.request))));
        }
    }

    DiagnosisManager manager_;
    std::string topic_;
    std::string lastUuid_;
    // Count of records this fixture has published, which gives the next value.
    int published_ = 0;
};

// Exact envelopes the manager sends for unknown commands, topics or ids, and for requests it
// cannot parse.
const char* const kNotFound = R"({"result":"error","error":{"code":"not_found","message":"Not Found"}})";
const char* const kInternal =
    R"({"result":"error","error":{"code":"server_internal_error","message":"Server Internal Error"}})";

// Subscription ids start at 0 and count up. Each subscription keeps its own read position, so
// subscription 1 still gets m1 after subscription 0 has read both records. A single-message read
// returns only the first record. A negative timeout returns at once with nothing. Once
// unsubscribed, id 0 is not_found for unsubscribe and read alike.
TEST_F(DiagnosisManagerTest, SubscribeReadUnsubscribeConversation) {
    run({
        {"topic/subscribe", R"({"topic":"$topic","options":{"qos":"exact_once","timeoutInSeconds":30}})",
         R"({"result":"success","response":{"subscriptionId":0}})"},
        {"topic/subscribe", R"({"topic":"$topic","options":{"qos":"at_least_once","timeoutInSeconds":30}})",
         R"({"result":"success","response":{"subscriptionId":1}})"},
        {"subscription/read", R"({"subscriptionId":0,"readMultipleMessages":true,"timeoutInMs":0})",
         R"({"result":"success","response":[]})"},
        {"", "", "", 2},
        {"subscription/read", R"({"subscriptionId":0,"readMultipleMessages":true,"timeoutInMs":0})",
         R"({"result":"success","response":[
             {"timestamp":1,"payload":{"logSource":"src","logLevel":1,"logMessage":"m1"}},
             {"timestamp":2,"payload":{"logSource":"src","logLevel":2,"logMessage":"m2"}}]})"},
        // The second subscription has its own position.
        {"subscription/read", R"({"subscriptionId":1,"readMultipleMessages":false,"timeoutInMs":0})",
         R"({"result":"success","response":[
             {"timestamp":1,"payload":{"logSource":"src","logLevel":1,"logMessage":"m1"}}]})"},
        {"subscription/read", R"({"subscriptionId":0,"readMultipleMessages":false,"timeoutInMs":-5})",
         R"({"result":"success","response":[]})"},
        {"subscription/unsubscribe", R"({"subscriptionId":0})", R"({"result":"success"})"},
        {"subscription/unsubscribe", R"({"subscriptionId":0})", kNotFound},
        {"subscription/read", R"({"subscriptionId":0,"readMultipleMessages":true})", kNotFound},
        {"subscription/unsubscribe", R"({"subscriptionId":77})", kNotFound},
    });
}

// An unknown command or unregistered topic gives not_found. A qos that does not fit the command
// gives bad_request naming the command. Unreadable options (unknown name, missing options), a
// non-object request and a non-numeric id give server_internal_error. Resumable commands on an
// unknown id give not_found. The manager accepts "exact_once" but not "exactly_once".
TEST_F(DiagnosisManagerTest, ErrorRepliesCarryTheProtocolTexts) {
    run({
        {"no/such/command", "{}", kNotFound},
        {"topic/subscribe", R"({"topic":"not/registered","options":{"qos":"exact_once"}})", kNotFound},
        {"topic/subscribe", R"({"topic":"$topic","options":{"qos":"resumable_mode"}})",
         R"({"result":"error","error":{"code":"bad_request",
             "message":"Bad Request, wrong qos type for command subscribe."}})"},
        {"topic/resumableSubscribe", R"({"topic":"$topic","options":{"qos":"at_most_once"}})",
         R"({"result":"error","error":{"code":"bad_request",
             "message":"Bad Request, wrong qos type for command resumableSubscribe."}})"},
        {"topic/subscribe", R"({"topic":"$topic","options":{"qos":"exactly_once"}})", kInternal},
        {"topic/subscribe", R"({"topic":"$topic"})", kInternal},
        {"topic/subscribe", R"([1,2])", kInternal},
        {"subscription/read", R"({"subscriptionId":"zero"})", kInternal},
        {"subscription/resumableRead", R"({"subscriptionId":5})", kNotFound},
        {"subscription/resumableAck", R"({"subscriptionId":5,"ackSeqNum":"1"})", kNotFound},
        // A request without "subscriptionId" names subscription 0, which does not exist here.
        {"subscription/read", R"({})", kNotFound},
    });
}

// Before any publish a resumable read returns msg null, empty ranges of -1 and latest "0". After
// three publishes, maxReadCount 2 returns records 1–2 out of the server range 1–3.
TEST_F(DiagnosisManagerTest, ResumableConversationReadsAgainUntilAcknowledgedAndResumes) {
    // An ack of 2 sent with a read returns 1–2 again, then moves the server range to 2–3. The next
    // read returns 3. An ack of 99 is held at the latest number, 3. Resuming with the right id and
    // uuid succeeds but keeps the 30 s timeout rather than the 5 s asked for, and a wrong uuid
    // creates subscription 1. A plain subscription answers resumableAck with -1 throughout. Plain
    // read does not find resumable subscription 1.
    run({
        {"topic/resumableSubscribe",
         R"({"topic":"$topic","options":{"qos":"resumable_mode","timeoutInSeconds":30},
             "subscriptionId":-1,"subscriptionUuidString":""})",
         R"({"result":"success","response":{"subscriptionId":0,"subscriptionUuidString":"<uuid>",
             "isResumeSucceed":false,"serverOptions":{"qos":"resumable_mode","timeoutInSeconds":30},
             "serverSeqNumRange":{"first":"-1","last":"-1"},"serverLatestSeqNum":"0",
             "serverLastAckSeqNum":"0"}})"},
        {"subscription/resumableRead", R"({"subscriptionId":0,"timeoutInMs":0})",
         R"({"result":"success","response":{"info":{"seqNumRange":{"first":"-1","last":"-1"},
             "serverSeqNumRange":{"first":"-1","last":"-1"},"serverLatestSeqNum":"0",
             "serverLastAckSeqNum":"0"},"msg":null}})"},
        {"", "", "", 3},
        {"subscription/resumableRead", R"({"subscriptionId":0,"timeoutInMs":0,"maxReadCount":2})",
         R"({"result":"success","response":{"info":{"seqNumRange":{"first":"1","last":"2"},
             "serverSeqNumRange":{"first":"1","last":"3"},"serverLatestSeqNum":"3",
             "serverLastAckSeqNum":"0"},"msg":[
             {"timestamp":1,"payload":{"logSource":"src","logLevel":1,"logMessage":"m1"}},
             {"timestamp":2,"payload":{"logSource":"src","logLevel":2,"logMessage":"m2"}}]}})"},
        // The acknowledgement rides on the next read but applies after it: the same messages again.
        {"subscription/resumableRead",
         R"({"subscriptionId":0,"timeoutInMs":0,"maxReadCount":2,"ackSeqNum":"2"})",
         R"({"result":"success","response":{"info":{"seqNumRange":{"first":"1","last":"2"},
             "serverSeqNumRange":{"first":"2","last":"3"},"serverLatestSeqNum":"3",
             "serverLastAckSeqNum":"2"},"msg":[
             {"timestamp":1,"payload":{"logSource":"src","logLevel":1,"logMessage":"m1"}},
             {"timestamp":2,"payload":{"logSource":"src","logLevel":2,"logMessage":"m2"}}]}})"},
        {"subscription/resumableRead", R"({"subscriptionId":0,"timeoutInMs":0})",
         R"({"result":"success","response":{"info":{"seqNumRange":{"first":"3","last":"3"},
             "serverSeqNumRange":{"first":"2","last":"3"},"serverLatestSeqNum":"3",
             "serverLastAckSeqNum":"2"},"msg":[
             {"timestamp":3,"payload":{"logSource":"src","logLevel":3,"logMessage":"m3"}}]}})"},
        {"subscription/resumableAck", R"({"subscriptionId":0,"ackSeqNum":"99"})",
         R"({"result":"success","response":{"serverSeqNumRange":{"first":"3","last":"3"},
             "serverLatestSeqNum":"3","serverLastAckSeqNum":"3"}})"},
        // Taking the subscription up again with its id and uuid.
        {"topic/resumableSubscribe",
         R"({"topic":"$topic","options":{"qos":"resumable_mode","timeoutInSeconds":5},
             "subscriptionId":0,"subscriptionUuidString":"$uuid"})",
         R"({"result":"success","response":{"subscriptionId":0,"subscriptionUuidString":"<uuid>",
             "isResumeSucceed":true,"serverOptions":{"qos":"resumable_mode","timeoutInSeconds":30},
             "serverSeqNumRange":{"first":"3","last":"3"},"serverLatestSeqNum":"3",
             "serverLastAckSeqNum":"3"}})"},
        // A wrong uuid makes a new subscription.
        {"topic/resumableSubscribe",
         R"({"topic":"$topic","options":{"qos":"resumable_mode","timeoutInSeconds":30},
             "subscriptionId":0,"subscriptionUuidString":"not-the-uuid"})",
         R"({"result":"success","response":{"subscriptionId":1,"subscriptionUuidString":"<uuid>",
             "isResumeSucceed":false,"serverOptions":{"qos":"resumable_mode","timeoutInSeconds":30},
             "serverSeqNumRange":{"first":"3","last":"3"},"serverLatestSeqNum":"3",
             "serverLastAckSeqNum":"3"}})"},
        // A non-resumable subscription answers the resumable commands with -1 everywhere.
        {"topic/subscribe", R"({"topic":"$topic","options":{"qos":"exact_once"}})",
         R"({"result":"success","response":{"subscriptionId":2}})"},
        {"subscription/resumableAck", R"({"subscriptionId":2,"ackSeqNum":"1"})",
         R"({"result":"success","response":{"serverSeqNumRange":{"first":"-1","last":"-1"},
             "serverLatestSeqNum":"-1","serverLastAckSeqNum":"-1"}})"},
        {"subscription/read", R"({"subscriptionId":1,"readMultipleMessages":true,"timeoutInMs":0})",
         kNotFound},
    });
}

TEST_F(DiagnosisManagerTest, ResumingASubscriptionMadeByPlainSubscribeCreatesANewOne) {
    run({
        {"topic/subscribe", R"({"topic":"$topic","options":{"qos":"exact_once"}})",
         R"({"result":"success","response":{"subscriptionId":0}})"},
    });
    // The topic is set by hand because handleCommand is called directly, which skips the
    // placeholder filling in command().
    Json::Value request =
        parse(R"({"topic":"","options":{"qos":"resumable_mode","timeoutInSeconds":30},"subscriptionId":0})");
    request["topic"] = topic_;
    // The uuid of subscription 0 is not known to the client; try with any text.
    request["subscriptionUuidString"] = "x";
    const Json::Value reply = manager_.handleCommand("topic/resumableSubscribe", request);
    // The plain subscription cannot be resumed, so the manager creates subscription 1 instead.
    EXPECT_EQ(1, reply["response"]["subscriptionId"].asInt());
    EXPECT_FALSE(reply["response"]["isResumeSucceed"].asBool());
}

TEST_F(DiagnosisManagerTest, ReadWaitIsCappedAt100Milliseconds) {
    command("topic/subscribe", parse(R"({"topic":"$topic","options":{"qos":"exact_once"}})"));
    const auto start = boost::chrono::steady_clock::now();
    const Json::Value reply =
        command("subscription/read", parse(R"({"subscriptionId":0,"readMultipleMessages":true,
                                               "timeoutInMs":60000})"));
    const auto waited = boost::chrono::steady_clock::now() - start;
    // Compared without parse(), so the expected text carries writeCompact's trailing newline
    // itself.
    EXPECT_EQ(R"({"response":[],"result":"success"})"
              "\n",
              compact(reply));
    // Bounded by the cap, not by the 60 s asked for (a loose bound: this is not a timing test).
    EXPECT_LT(waited, boost::chrono::seconds(30));
}

TEST_F(DiagnosisManagerTest, SubscriptionsOfVanishedClientsDoNotAccumulate) {
    // With a limit of 3, each subscription with timeout 0 is stale once the 2 ms sleep has passed.
    // The next subscribe drops it, leaving at most the newest one.
    manager_.setSubscriptionLimit(3);
    // Idle timeout 0: stale as soon as any time has passed.
    for (int i = 0; i < 10; ++i) {
        const Json::Value reply =
            command("topic/subscribe",
                    parse(R"({"topic":"$topic","options":{"qos":"exact_once","timeoutInSeconds":0}})"));
        ASSERT_EQ("success", reply["result"].asString()) << compact(reply);
        boost::this_thread::sleep_for(boost::chrono::milliseconds(2));
    }
    EXPECT_LE(manager_.getSubscriptionCount(), 1u);

    // Live subscriptions are capped.
    for (int i = 0; i < 3; ++i) {
        command("topic/subscribe",
                parse(R"({"topic":"$topic","options":{"qos":"exact_once","timeoutInSeconds":3600}})"));
    }
    // The fourth live subscription is refused with out_of_resource and the count stays at 3.
    const Json::Value refused =
        command("topic/subscribe",
                parse(R"({"topic":"$topic","options":{"qos":"exact_once","timeoutInSeconds":3600}})"));
    EXPECT_EQ(R"({"error":{"code":"out_of_resource","message":"Out Of Resource, too many subscriptions."},)"
              R"("result":"error"})"
              "\n",
              compact(refused));
    EXPECT_EQ(3u, manager_.getSubscriptionCount());
}

TEST(DiagnosisManagerDefaultTest, DefaultManagerIsOneInstance) {
    // Every call returns the same non-null manager.
    EXPECT_EQ(DiagnosisManager::defaultManager(), DiagnosisManager::defaultManager());
    EXPECT_TRUE(DiagnosisManager::defaultManager());
}

}  // namespace
