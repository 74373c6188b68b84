// kiro:threaded
// The robot side of the diagnosis protocol against the fake controller: the diagnosis channel's
// envelope rules, the movement switch, the remote topic manager and its subscription handle, and the
// system-event provider. Where a test needs a real server behind the fake, the fake forwards the
// "diagnosis" command to an in-process DiagnosisManager.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/message/topic_manager.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/diagnosis/messaging/topic_manager.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/objects/system_event_provider.h"
#include "kiro/robot_platforms/objects/system_event_provider_impl.h"
#include "kiro/robot_platforms/teravine_diagnosis_provider.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/diagnosis_manager.h"
#include "support/fake_controller.h"
#include "support/json_text.h"

namespace {

namespace json = kiro::system::serialization::json;
namespace rp = kiro::robot_platforms;
using kiro::core::DiagnosisInfoInternalSystemEvent;
using kiro::robot_platforms::detail::TeravineAsyncClient;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::test::compactJson;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::parseJson;
using kiro::test::RecordedRequest;

class RemoteDiagnosisTest : public ::testing::Test {
protected:
    void SetUp() override {
        client_ = boost::make_shared<TeravineTcpClient>();
        const int port = fake_.port();
        boost::shared_ptr<TeravineTcpClient> client = client_;
        // The blocking wrapper turns the asynchronous connect into a plain call that returns once
        // the connect callback runs, bounded by the 30000 it is given; the lambda captures its own
        // copy of the client pointer and the port.
        rp::detail::teravineBlockingCall<void>(30000, [client, port](TeravineAsyncClient::ErrorCallback cb) {
            client->connect("127.0.0.1", port, cb);
        });
        // Every test talks to the fake through this one channel, which shares the fixture's client
        // and so its single connection.
        channel_ = boost::make_shared<rp::TeravineDiagnosisProvider>(client_);
    }

    // The inner diagnosis commands the fake received, in order.
    std::vector<std::string> innerCommands() const {
        // Only requests whose outer command is "diagnosis" count; each one's "command" argument is
        // the inner command, so the result shows the order of the protocol steps the robot side
        // took.
        std::vector<std::string> out;
        for (const RecordedRequest& r : fake_.requests("diagnosis"))
            out.push_back(r.args["command"].asString());
        return out;
    }

    // Serve "diagnosis" from a real manager (fresh per test) with the system-event topic registered.
    void serveFromManager() {
        // The topic is registered before the handler is installed, so the first "topic/subscribe"
        // that reaches the manager finds it.
        manager_ = boost::make_shared<kiro::system::util::DiagnosisManager>();
        manager_->registerTopic<DiagnosisInfoInternalSystemEvent>("device/system/event");
        boost::shared_ptr<kiro::system::util::DiagnosisManager> manager = manager_;
        // The handler holds its own shared pointer to the manager. Whatever handleCommand returns
        // is sent back as a successful reply, so the envelope the channel unwraps is the manager's
        // own answer.
        fake_.on("diagnosis", [manager](const RecordedRequest& r) {
            return FakeReply::result(manager->handleCommand(r.args["command"].asString(), r.args["args"]));
        });
    }

    // Publishes on the process-wide "diagnosis" topic manager with timestamp 1; the provider tests
    // read these events back through the manager's subscription.
    void publishEvent(int code) {
        DiagnosisInfoInternalSystemEvent event;
        event.internalSystemEvent = code;
        kiro::message::TopicManager::getManager("diagnosis")
            ->getTopic<DiagnosisInfoInternalSystemEvent>("device/system/event")
            .publish(kiro::message::Message<DiagnosisInfoInternalSystemEvent>(1, event));
    }

    // Declared first, so it is built before the client connects and, since members are destroyed
    // in reverse order, outlives the channel and the client.
    FakeController fake_;
    boost::shared_ptr<TeravineTcpClient> client_;
    boost::shared_ptr<rp::TeravineDiagnosisProvider> channel_;
    boost::shared_ptr<kiro::system::util::DiagnosisManager> manager_;
};

// One queued reply per case checks how the channel reads the envelope: success gives the response,
// or null when there is none. An error with a string code and a message gives a runtime error
// carrying the message. Every other shape gives ParseInvalidException.
TEST_F(RemoteDiagnosisTest, ChannelSendsTheCommandInsideDiagnosisAndUnwrapsTheEnvelope) {
    enum Outcome { Value, Runtime, Parse };
    struct Case {
        const char* reply;
        Outcome outcome;
        // Empty for the Parse outcome, which is checked only by the exception's type.
        const char* expected;  // the value's JSON, or the runtime error's text
    };
    const Case cases[] = {
        {R"({"result":"success"})", Value, "null"},
        {R"({"result":"success","response":{"a":[1,2]}})", Value, R"({"a":[1,2]})"},
        {R"({"result":"success","response":7})", Value, "7"},
        {R"({"result":"error","error":{"code":"not_found","message":"Not Found"}})", Runtime, "Not Found"},
        {R"({"result":"error","error":{"code":3,"message":"Not Found"}})", Parse, ""},
        {R"({"result":"error","error":{"code":"c"}})", Parse, ""},
        {R"({"result":"error"})", Parse, ""},
        {R"({"result":"ok"})", Parse, ""},
        {R"({"result":true})", Parse, ""},
        {R"({"result":1})", Parse, ""},
        {R"([1,2])", Parse, ""},
        {R"({"response":1})", Parse, ""},
        {R"("success")", Parse, ""},
    };
    // Each case queues exactly one reply and makes exactly one call, so the reply a call sees is
    // its own case's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        fake_.queue("diagnosis", FakeReply::result(parseJson(c.reply)));
        try {
            const Json::Value value = channel_->diagnosis("topic/subscribe", parseJson(R"({"x":1})"));
            ASSERT_EQ(Value, c.outcome) << compactJson(value);
            EXPECT_EQ(c.expected, compactJson(value));
        } catch (const rp::ParseInvalidException&) {
            EXPECT_EQ(Parse, c.outcome);
        } catch (const std::runtime_error& e) {
            ASSERT_EQ(Runtime, c.outcome) << e.what();
            EXPECT_STREQ(c.expected, e.what());
        }
    }
    const std::vector<RecordedRequest> sent = fake_.requests("diagnosis");
    // Each case produced a request, including the cases whose reply failed to parse, so the
    // channel sends before it looks at the answer.
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), sent.size());
    // The outer arguments wrap the inner command and its arguments; the compact text lists keys in
    // alphabetical order, hence "args" before "command".
    EXPECT_EQ(R"({"args":{"x":1},"command":"topic/subscribe"})", compactJson(sent[0].args));
}

TEST_F(RemoteDiagnosisTest, ChannelMapsTransportFailures) {
    fake_.queue("diagnosis", FakeReply::error("unsupported_command"));
    // An error reply with code "unsupported_command" maps to its own exception type and is not
    // wrapped in the envelope rules.
    EXPECT_THROW(channel_->diagnosis("a/b", Json::Value()), rp::UnsupportedCommandException);
    fake_.queue("diagnosis", FakeReply::closeConnection());
    // A dropped connection gives some std::exception; only the base type is checked.
    EXPECT_THROW(channel_->diagnosis("a/b", Json::Value()), std::exception);
    // The connection is gone for good: later calls fail at once.
    EXPECT_THROW(channel_->diagnosis("a/b", Json::Value()), std::exception);
}

// The movement switch uses its own top-level commands rather than "diagnosis", and its return
// values are the fake's results as they stand.
TEST_F(RemoteDiagnosisTest, MovementControllerSendsItsTwoCommands) {
    fake_.on("setmovementenable", FakeReply::result(Json::Value(true)));
    fake_.on("getmovementenable", FakeReply::result(Json::Value(false)));
    rp::TeravineMovementController controller(client_);
    EXPECT_TRUE(controller.setMovementEnable(false));
    EXPECT_FALSE(controller.getMovementEnable());
    ASSERT_EQ(1u, fake_.requests("setmovementenable").size());
    ASSERT_EQ(1u, fake_.requests("getmovementenable").size());
    // The getter sends no arguments at all.
    EXPECT_TRUE(fake_.requests("getmovementenable")[0].args.isNull());
}

TEST_F(RemoteDiagnosisTest, SubscriptionHandleReadsUnsubscribesOnceAndOnEnd) {
    using Handle = rp::diagnosis::TopicSubscription<DiagnosisInfoInternalSystemEvent>;
    using Messages = std::vector<kiro::message::Message<DiagnosisInfoInternalSystemEvent> >;
    boost::shared_ptr<rp::diagnosis::TopicManager> manager =
        boost::make_shared<rp::diagnosis::TopicManager>(channel_);

    // A default-constructed handle has no subscription: reading leaves the vector as it was, two
    // elements here, and sends no request.
    Handle empty;
    Messages kept(2);
    empty.read(kept, 0);
    EXPECT_EQ(2u, kept.size());
    EXPECT_EQ(0u, fake_.requestCount());

    // Five replies are consumed in order: subscribe with id 4, an empty read, a one-message read,
    // a read whose response is an object instead of an array, and the unsubscribe.
    fake_.queue("diagnosis",
                FakeReply::result(parseJson(R"({"result":"success","response":{"subscriptionId":4}})")));
    fake_.queue("diagnosis", FakeReply::result(parseJson(R"({"result":"success","response":[]})")));
    fake_.queue(
        "diagnosis",
        FakeReply::result(parseJson(
            R"({"result":"success","response":[{"timestamp":9,"payload":{"internalSystemEvent":3}}]})")));
    fake_.queue("diagnosis", FakeReply::result(parseJson(R"({"result":"success","response":{"bad":1}})")));
    fake_.queue("diagnosis", FakeReply::result(parseJson(R"({"result":"success"})")));
    {
        // The QoS becomes "exact_once" and the 30 becomes timeoutInSeconds in the request.
        Handle handle = manager->subscribe<DiagnosisInfoInternalSystemEvent>(
            "device/system/event",
            kiro::message::SubscriptionOptions(kiro::message::SubscriptionQosExactOnce, 30));
        EXPECT_TRUE(handle.isSubscribed());
        EXPECT_EQ(4, handle.getSubscriptionId());
        // A timeout of 0 is sent as "timeoutInMs":0, while boost::none leaves the field out, as
        // the recorded requests below show.
        handle.read(kept, 0);
        EXPECT_TRUE(kept.empty());  // an empty answer replaces what the vector held
        handle.read(kept, boost::none);
        ASSERT_EQ(1u, kept.size());
        EXPECT_EQ(3, kept[0].payload.internalSystemEvent);
        EXPECT_EQ(9u, kept[0].timestamp);
        // The malformed read throws before touching the vector, which keeps the one message from
        // the read before.
        EXPECT_THROW(handle.read(kept, 0), rp::ParseInvalidException);
        EXPECT_EQ(1u, kept.size());
        handle.unsubscribe();
        handle.unsubscribe();  // sends nothing
        EXPECT_FALSE(handle.isSubscribed());
    }
    const std::vector<RecordedRequest> sent = fake_.requests("diagnosis");
    // Five requests: one subscribe, three reads and a single unsubscribe, so the second
    // unsubscribe was local only.
    ASSERT_EQ(5u, sent.size());
    EXPECT_EQ(R"({"options":{"qos":"exact_once","timeoutInSeconds":30},"topic":"device/system/event"})",
              compactJson(sent[0].args["args"]));
    EXPECT_EQ(R"({"readMultipleMessages":true,"subscriptionId":4,"timeoutInMs":0})",
              compactJson(sent[1].args["args"]));
    EXPECT_EQ(R"({"readMultipleMessages":true,"subscriptionId":4})", compactJson(sent[2].args["args"]));
    EXPECT_EQ("subscription/unsubscribe", sent[4].args["command"].asString());
    EXPECT_EQ(R"({"subscriptionId":4})", compactJson(sent[4].args["args"]));

    // Ending a handle that holds a subscription unsubscribes it (and swallows a failure).
    fake_.clearRequests();
    // The second reply answers the unsubscribe sent when the handle is destroyed; it is an error,
    // yet the block ends without an exception.
    fake_.queue("diagnosis",
                FakeReply::result(parseJson(R"({"result":"success","response":{"subscriptionId":5}})")));
    fake_.queue("diagnosis",
                FakeReply::result(parseJson(R"({"result":"error","error":{"code":"x","message":"y"}})")));
    {
        Handle handle = manager->subscribe<DiagnosisInfoInternalSystemEvent>(
            "t", kiro::message::SubscriptionOptions(kiro::message::SubscriptionQosExactOnce, 30));
    }
    EXPECT_EQ((std::vector<std::string>{"topic/subscribe", "subscription/unsubscribe"}), innerCommands());
}

TEST_F(RemoteDiagnosisTest, SystemEventProviderSubscribesReadsAndAppends) {
    serveFromManager();
    // The 30 given here is sent as the subscription's timeoutInSeconds.
    auto impl = boost::make_shared<rp::objects::SystemEventProviderImpl>(channel_, 30);
    rp::objects::SystemEventProvider provider(impl);
    // The provider subscribes lazily, so building it sends nothing.
    EXPECT_EQ(0u, fake_.requestCount());  // nothing before the first read

    std::vector<DiagnosisInfoInternalSystemEvent> events;
    // The first read subscribes and then reads with a zero timeout; a fresh manager hands out
    // subscription id 0, which the read request carries.
    ASSERT_TRUE(provider.readEvents(events));
    EXPECT_TRUE(events.empty());
    const std::vector<RecordedRequest> sent = fake_.requests("diagnosis");
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(
        R"({"args":{"options":{"qos":"exact_once","timeoutInSeconds":30},"topic":"device/system/event"},)"
        R"("command":"topic/subscribe"})",
        compactJson(sent[0].args));
    EXPECT_EQ(R"({"args":{"readMultipleMessages":true,"subscriptionId":0,"timeoutInMs":0},)"
              R"("command":"subscription/read"})",
              compactJson(sent[1].args));

    // Events published between reads arrive in publish order; the vector grows across calls, 11
    // and 12 then 13 for three in all, unlike the handle's read, which replaces the vector.
    publishEvent(11);
    publishEvent(12);
    ASSERT_TRUE(provider.readEvents(events));
    publishEvent(13);
    ASSERT_TRUE(provider.readEvents(events));
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(11, events[0].internalSystemEvent);
    EXPECT_EQ(13, events[2].internalSystemEvent);
    EXPECT_EQ(4u, fake_.requestCount());  // one subscribe, three reads
}

TEST_F(RemoteDiagnosisTest, SystemEventProviderResubscribesOnceWhenTheServerForgotIt) {
    serveFromManager();
    rp::objects::SystemEventProvider provider(
        boost::make_shared<rp::objects::SystemEventProviderImpl>(channel_, 30));
    std::vector<DiagnosisInfoInternalSystemEvent> events;
    ASSERT_TRUE(provider.readEvents(events));
    // The server drops the subscription (as after an idle timeout).
    manager_->handleCommand("subscription/unsubscribe", parseJson(R"({"subscriptionId":0})"));
    fake_.clearRequests();
    // The read still succeeds: after the failed read the old subscription is dropped, a new one is
    // made, and the read is repeated.
    ASSERT_TRUE(provider.readEvents(events));
    // The server refuses the unsubscribe ("Not Found"), so the old handle tries once more as it ends.
    EXPECT_EQ((std::vector<std::string>{"subscription/read", "subscription/unsubscribe", "topic/subscribe",
                                        "subscription/unsubscribe", "subscription/read"}),
              innerCommands());
    // An event published after the resubscription reaches the new subscription. The recovered read
    // returned nothing, so this is the only event.
    publishEvent(21);
    ASSERT_TRUE(provider.readEvents(events));
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(21, events[0].internalSystemEvent);
}

TEST_F(RemoteDiagnosisTest, SystemEventProviderReportsFailureWithoutTouchingTheEvents) {
    // Subscribing fails: false, no read; the next call tries to subscribe again.
    fake_.on("diagnosis", FakeReply::result(parseJson(
                              R"({"result":"error","error":{"code":"not_found","message":"Not Found"}})")));
    rp::objects::SystemEventProvider provider(
        boost::make_shared<rp::objects::SystemEventProviderImpl>(channel_, 30));
    // One default element, so the test can tell whether a failed call touched the vector.
    std::vector<DiagnosisInfoInternalSystemEvent> events(1);
    EXPECT_FALSE(provider.readEvents(events));
    // A failed subscribe skips the read, and no subscription is kept, so the next call subscribes
    // again.
    EXPECT_EQ(std::vector<std::string>{"topic/subscribe"}, innerCommands());
    EXPECT_FALSE(provider.readEvents(events));
    EXPECT_EQ((std::vector<std::string>{"topic/subscribe", "topic/subscribe"}), innerCommands());
    EXPECT_EQ(1u, events.size());

    // Reads keep failing after a good subscribe: one retry through a fresh subscription, then false.
    fake_.clearRequests();
    // Subscribes succeed with id 1, reads always get an unknown result and so fail to parse, and
    // anything else gets a bare success.
    fake_.on("diagnosis", [](const RecordedRequest& r) {
        const std::string command = r.args["command"].asString();
        if (command == "topic/subscribe") {
            return FakeReply::result(parseJson(R"({"result":"success","response":{"subscriptionId":1}})"));
        }
        if (command == "subscription/read") return FakeReply::result(parseJson(R"({"result":"nonsense"})"));
        return FakeReply::result(parseJson(R"({"result":"success"})"));
    });
    // After the first read fails, the provider unsubscribes, subscribes afresh and reads once
    // more; when that read also fails it returns false rather than retrying again.
    EXPECT_FALSE(provider.readEvents(events));
    EXPECT_EQ((std::vector<std::string>{"topic/subscribe", "subscription/read", "subscription/unsubscribe",
                                        "topic/subscribe", "subscription/read"}),
              innerCommands());
    EXPECT_EQ(1u, events.size());
}

}  // namespace
