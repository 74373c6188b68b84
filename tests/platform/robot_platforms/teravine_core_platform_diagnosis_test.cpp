// kiro:threaded
// The core platform's entries for diagnosis, system events, the customer log and the movement switch,
// through the public API against the fake controller.

#include "kiro/robot_platforms/teravine_core_platform.h"
#include "support/json_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/core/empty_handle_exception.h"
#include "kiro/message/topic_manager.h"
#include "kiro/robot_platforms/customer_log.h"
#include "kiro/robot_platforms/detail/teravine_core_platform_impl.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/diagnosis_manager.h"
#include "support/fake_controller.h"

namespace {

namespace rp = kiro::robot_platforms;
using kiro::core::DiagnosisInfoInternalSystemEvent;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::parseJson;
using kiro::test::RecordedRequest;

TEST(TeravineCorePlatformDiagnosisTest, SystemEventsThroughThePlatform) {
    // The manager answers every "diagnosis" command with its own handleCommand on the request's
    // command and args.
    FakeController fake;
    auto manager = boost::make_shared<kiro::system::util::DiagnosisManager>();
    manager->registerTopic<DiagnosisInfoInternalSystemEvent>("device/system/event");
    fake.on("diagnosis", [manager](const RecordedRequest& r) {
        return FakeReply::result(manager->handleCommand(r.args["command"].asString(), r.args["args"]));
    });
    rp::TeravineCorePlatform platform = rp::TeravineCorePlatform::connect("127.0.0.1", fake.port(), 60000);
    // Creating the provider sends nothing. The timeout of 45 appears only in the first read's
    // request.
    rp::objects::SystemEventProvider provider = platform.createSystemEventProvider(45);
    EXPECT_EQ(0u, fake.requestCount());

    std::vector<DiagnosisInfoInternalSystemEvent> events;
    ASSERT_TRUE(provider.readEvents(events));
    EXPECT_EQ(45, fake.requests("diagnosis")[0].args["args"]["options"]["timeoutInSeconds"].asInt());
    DiagnosisInfoInternalSystemEvent event;
    event.internalSystemEvent = 77;
    // An event published on the registered topic is what the next read returns.
    kiro::message::TopicManager::getManager("diagnosis")
        ->getTopic<DiagnosisInfoInternalSystemEvent>("device/system/event")
        .publish(kiro::message::Message<DiagnosisInfoInternalSystemEvent>(5, event));
    ASSERT_TRUE(provider.readEvents(events));
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(77, events[0].internalSystemEvent);

    // After the connection is gone reads fail without throwing.
    platform.disconnect();
    // After disconnect a read returns false without throwing and leaves `events` as it was.
    EXPECT_FALSE(provider.readEvents(events));
    EXPECT_EQ(1u, events.size());

    // A default-constructed platform has no connection behind it.
    EXPECT_THROW(rp::TeravineCorePlatform().createSystemEventProvider(1), kiro::core::EmptyHandleException);
}

TEST(TeravineCorePlatformDiagnosisTest, CustomerLogReceiverFromThePlatform) {
    // Without a connected platform, create returns an empty pointer.
    EXPECT_FALSE(rp::CustomerLogReceiver::create(rp::TeravineCorePlatform()));

    FakeController fake;
    // The status command answers with the service state; every other command answers with one log
    // record.
    fake.on("customer_log", [](const RecordedRequest& r) {
        if (r.args["command"].asString() == "log_data/status") {
            return FakeReply::result(parseJson(R"({"result":"success","resultCode":"Ok",
                "response":{"serviceUuid":"u1","latestSeqNum":"1","seqNumRange":{"first":"1","last":"1"}}})"));
        }
        return FakeReply::result(parseJson(R"({"result":"success","resultCode":"Ok","response":{
            "serverStatus":{"serviceUuid":"u1","latestSeqNum":"1"},"seqNumRange":{"first":"1","last":"1"},
            "logs":[{"logSource":"s","logLevel":"error","isJsonLog":false,"stringOfLog":"overheat"}]}})"));
    });
    rp::TeravineCorePlatform platform = rp::TeravineCorePlatform::connect("127.0.0.1", fake.port(), 60000);
    boost::shared_ptr<rp::CustomerLogReceiver> receiver = rp::CustomerLogReceiver::create(platform);
    ASSERT_TRUE(receiver);
    ASSERT_EQ(0, receiver->initialize(rp::CustomerLogReceiverStatus()));
    rp::CustomerLogReadResponse response;
    ASSERT_EQ(0, receiver->receive(response, 10));
    ASSERT_EQ(1u, response.logs.size());
    // The record's source comes back as "zt.log.customer", not the "s" of the reply, and the level
    // "error" maps to LogLevelError.
    EXPECT_EQ("zt.log.customer", response.logs[0]->getLogSource());
    EXPECT_EQ("overheat", response.logs[0]->getStringOfLog());
    EXPECT_EQ(kiro::system::util::LogLevelError, response.logs[0]->getLogLevel());
}

TEST(TeravineCorePlatformDiagnosisTest, FactoriesMakeNewObjectsOverTheOneClient) {
    FakeController fake;
    // Each call to a factory returns a distinct object, and all of them work over the one
    // connection counted at the end.
    fake.on("getmovementenable", FakeReply::result(Json::Value(true)));
    fake.on("diagnosis", FakeReply::result(parseJson(R"({"result":"success","response":{"k":1}})")));
    rp::TeravineCorePlatform platform = rp::TeravineCorePlatform::connect("127.0.0.1", fake.port(), 60000);
    auto impl = boost::dynamic_pointer_cast<rp::detail::TeravineCorePlatformImpl>(platform.getImpl());
    ASSERT_TRUE(impl);
    auto a = impl->createDiagnosisProvider();
    auto b = impl->createDiagnosisProvider();
    EXPECT_NE(a, b);
    EXPECT_EQ(1, a->diagnosis("x/y", Json::Value())["k"].asInt());
    EXPECT_EQ(1, b->diagnosis("x/y", Json::Value())["k"].asInt());
    EXPECT_NE(impl->createMovementController(), impl->createMovementController());
    EXPECT_TRUE(impl->createMovementController()->getMovementEnable());
    EXPECT_NE(impl->createCustomerLogReceiver(), impl->createCustomerLogReceiver());
    EXPECT_EQ(1u, fake.connectionCount());
}

}  // namespace
