// kiro:threaded
// The core platform through its public API against the fake controller: connecting, losing the
// connection, and the feature calls of the main road with their requests and results.

#include "kiro/robot_platforms/teravine_core_platform.h"
#include "support/json_text.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/serialization/json_serialization.h"
#include "support/eventually.h"
#include "support/fake_controller.h"
#include "support/loopback_listener.h"

namespace {

using kiro::test::kHangGuardMs;
// Upper bound for the polling waits below: threads settling after a failed connect, and a lost
// connection becoming visible to calls.
const std::chrono::seconds kHangBound(30);

namespace lp = kiro::features::location_provider;
namespace mp = kiro::features::motion_planner;
namespace sr = kiro::features::system_resource;
namespace rp = kiro::robot_platforms;
using kiro::robot_platforms::TeravineCorePlatform;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::parseJson;
using kiro::test::RecordedRequest;

// Counts every entry readdir returns, "." and ".." included; the callers only compare one count
// with an earlier one, so those fixed extras cancel out. A directory that cannot be opened gives
// 0.
std::size_t countEntries(const char* dir) {
    std::size_t count = 0;
    DIR* d = opendir(dir);
    if (!d) return 0;
    while (readdir(d) != nullptr) ++count;
    closedir(d);
    return count;
}
// Each entry under /proc/self/task is one thread of this process, so this is Linux-only.
std::size_t threadCount() {
    return countEntries("/proc/self/task");
}
// Each entry under /proc/self/fd is one open descriptor; comparing before and after a connect
// shows whether a socket was left open.
std::size_t descriptorCount() {
    return countEntries("/proc/self/fd");
}

// Waits until the process is back to `threads` threads: a joined thread leaves /proc a moment later.
bool threadsSettleTo(std::size_t threads) {
    // Polls until the count is at or below the baseline; "<=" lets threads that belong to neither
    // measurement end without failing the check.
    return kiro::test::eventually([threads] { return threadCount() <= threads; }, kHangBound);
}

// A loopback listener whose accept queue is full, so that a further connection attempt is never
// answered: the only way to see a connect time out without leaving loopback.
class SilentListener {
public:
    // The listener is opened on port 0 and the port it actually uses is read back into port_; the
    // test asserts it is nonzero before relying on it.
    SilentListener() {
        listener_ = kiro::test::listenOnLoopback(0, port_);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        // Two non-blocking attempts: connect returns at once without waiting for the handshake, so
        // its result is not checked. The descriptors are kept open until the destructor so the
        // queued attempts keep the queue full.
        for (int i = 0; i < 2; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            fillers_.push_back(fd);
        }
        // The first filler's handshake fills the queue; a later attempt is never answered.
        pollfd connected{fillers_[0], POLLOUT, 0};
        ::poll(&connected, 1, kHangGuardMs);
    }
    // Closing the fillers and the listener releases the full queue and gives back every descriptor
    // the constructor opened.
    ~SilentListener() {
        for (int fd : fillers_) ::close(fd);
        if (listener_ >= 0) ::close(listener_);
    }
    int port() const { return port_; }

private:
    // -1 marks "no listener", so the destructor only closes a descriptor that was really opened.
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

// The fixture builds a fresh fake controller for each test, so replies and recorded requests never
// carry over between tests.
class CorePlatformTest : public ::testing::Test {
protected:
    // Every connection in these tests uses kHangGuardMs as its timeout, so a controller that never
    // answers ends the test instead of blocking it.
    TeravineCorePlatform connect() {
        return TeravineCorePlatform::connect("127.0.0.1", fake.port(), kHangGuardMs);
    }

    FakeController fake;
};

// A connected platform lists six features in a fixed order, with location_provider twice, and
// connecting or listing them sends no request.
TEST_F(CorePlatformTest, ConnectGivesSixFeaturesAndSendsNothing) {
    TeravineCorePlatform platform = connect();
    ASSERT_TRUE(fake.waitForConnections(1, kHangGuardMs));

    const std::vector<kiro::core::Feature> features = platform.getFeatures();
    const std::vector<std::string> expected = {
        "kiro.features.location_provider",    "kiro.features.location_provider",
        "kiro.features.sweep_motion_planner", "kiro.features.system_resource",
        "zt.teravine.features.impact_sensor", "kiro.features.statistics_provider"};
    ASSERT_EQ(expected.size(), features.size());
    // Checked by index, so a change in order fails as surely as a missing feature.
    for (std::size_t i = 0; i < features.size(); ++i) EXPECT_EQ(expected[i], features[i].getFeatureId()) << i;

    EXPECT_EQ("2.8.2_rtm", platform.getSDKVersion());
    // A default-constructed handle reports the same version, so the version is not fetched from
    // the controller.
    EXPECT_EQ("2.8.2_rtm", TeravineCorePlatform().getSDKVersion());
    // No request arrives within 200 ms, which shows that connecting and listing features stayed
    // local.
    EXPECT_FALSE(fake.waitForRequests(1, 200));
}

TEST_F(CorePlatformTest, TwoConnectsGiveTwoIndependentConnections) {
    // The reply is registered before either connection exists and serves both.
    fake.on("getlocalizationquality", FakeReply::result(5));
    TeravineCorePlatform first = connect();
    TeravineCorePlatform second = connect();
    ASSERT_TRUE(fake.waitForConnections(2, kHangGuardMs));
    // Disconnecting one handle must not touch the other: the first call throws and the second
    // still gets 5.
    first.disconnect();
    EXPECT_THROW(first.getLocalizationQuality(), kiro::system::detail::ExceptionBase);
    EXPECT_EQ(5, second.getLocalizationQuality());
}

TEST(CorePlatformConnectTest, RefusedConnectThrowsAndLeavesNoThreadOrSocket) {
    const kiro::test::RefusedPort refused;
    const int port = refused.port();
    // The first failure creates what lives for the whole process (the log manager); measure the second.
    EXPECT_THROW(TeravineCorePlatform::connect("127.0.0.1", port, kHangGuardMs), rp::ConnectionFailException);
    // The baseline is taken after the first failure, so objects that live for the whole process do
    // not count as leaks.
    const std::size_t threads = threadCount();
    const std::size_t descriptors = descriptorCount();

    // try/catch is used instead of EXPECT_THROW so the message text can be inspected.
    try {
        TeravineCorePlatform::connect("127.0.0.1", port, kHangGuardMs);
        ADD_FAILURE() << "connect to a closed port succeeded";
    } catch (const rp::ConnectionFailException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("ConnectionFailException")) << e.what();
    }
    // Threads may take a moment to disappear, so they are polled; descriptors are compared
    // straight away.
    EXPECT_TRUE(threadsSettleTo(threads)) << threadCount() << " threads, expected " << threads;
    EXPECT_EQ(descriptors, descriptorCount());
}

TEST(CorePlatformConnectTest, UnansweredConnectTimesOutAndLeavesNoThreadOrSocket) {
    SilentListener silent;
    ASSERT_NE(0, silent.port());
    const std::size_t threads = threadCount();
    const std::size_t descriptors = descriptorCount();

    const auto start = std::chrono::steady_clock::now();
    try {
        // A 300 ms timeout. If the kernel completes the connection anyway, the test is skipped
        // rather than failed, because the timeout path cannot be reached that way.
        TeravineCorePlatform::connect("127.0.0.1", silent.port(), 300);
        GTEST_SKIP() << "this kernel completes connections beyond a full accept queue";
    } catch (const rp::ConnectionTimeOutException&) {
    }
    // The timeout must not be reported early: at least the 300 ms requested has to pass.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));

    EXPECT_TRUE(threadsSettleTo(threads)) << threadCount() << " threads, expected " << threads;
    EXPECT_EQ(descriptors, descriptorCount());
}

TEST_F(CorePlatformTest, CallsAfterTheConnectionIsLostFailAtOnce) {
    struct Case {
        const char* name;
        std::function<void(FakeController&, TeravineCorePlatform&)> lose;
    };
    // Each case opens its own connection on the shared fake, so the fake's request log is cleared
    // per case.
    const Case cases[] = {
        {"controller closes", [](FakeController& f, TeravineCorePlatform&) { f.closeConnections(); }},
        {"controller resets", [](FakeController& f, TeravineCorePlatform&) { f.resetConnections(); }},
        {"caller disconnects", [](FakeController&, TeravineCorePlatform& p) { p.disconnect(); }},
    };
    fake.on("getlocation", FakeReply::result(parseJson(R"({"x":1,"y":2,"z":0})")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeravineCorePlatform platform = connect();
        // Proves the connection works before it is lost, so a later failure comes from the loss
        // and not from setup.
        EXPECT_NO_THROW(platform.getLocation());
        c.lose(fake, platform);
        // Cleared after the loss so that only requests made afterwards are counted.
        fake.clearRequests();
        // The fake acts on the loss on its own thread, so a call made at once may still be answered; once
        // a call has failed, every later call fails without being sent.
        const bool failed = kiro::test::eventually(
            [&platform] {
                try {
                    platform.getLocation();
                    return false;
                } catch (const kiro::system::detail::ExceptionBase&) {
                    return true;
                }
            },
            kHangBound);
        ASSERT_TRUE(failed);
        // Timed only after the first failure, when every later call is expected to fail locally.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(platform.getPose(), kiro::system::detail::ExceptionBase);
        EXPECT_THROW(platform.getLocalizationQuality(), kiro::system::detail::ExceptionBase);
        // Far below the 30 s a call waits for a reply that does not come.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        // getPose never reached the fake: the failure was decided without sending.
        EXPECT_EQ(0u, fake.requests("getpose").size());
    }
}

TEST_F(CorePlatformTest, ConnectionClosedDuringACallFailsItAndEveryLaterCallTheSameWay) {
    TeravineCorePlatform platform = connect();
    // The fake closes the connection instead of answering this command.
    fake.on("getlocalizationquality", FakeReply::closeConnection());
    // They stay empty if a call does not throw; the expectations below then fail on the empty
    // name.
    std::string first;
    std::string second;
    try {
        platform.getLocalizationQuality();
    } catch (const kiro::system::detail::ExceptionBase& e) {
        first = e.getName();
    }
    try {
        platform.getLocalizationQuality();
    } catch (const kiro::system::detail::ExceptionBase& e) {
        second = e.getName();
    }
    // For a close during a call, either connection class is accepted, but both calls must agree.
    EXPECT_TRUE(first == "ConnectionFailException" || first == "ConnectionLostException") << first;
    EXPECT_EQ(first, second);
    // Only the first call was sent; the second failed from the stored connection state.
    EXPECT_EQ(1u, fake.requests("getlocalizationquality").size());
}

// Each way the controller can end the connection has its own class, and later calls fail the same way
// without a request: a closed connection (end of file) gives ConnectionFailException, a reset one
// ConnectionLostException.
TEST_F(CorePlatformTest, ClosedAndResetConnectionsFailWithTheirOwnClass) {
    const struct {
        const char* name;
        FakeReply reply;
        const char* expected;
    } cases[] = {
        {"controller closes", FakeReply::closeConnection(), "ConnectionFailException"},
        {"controller resets", FakeReply::resetConnection(), "ConnectionLostException"},
    };
    // Returns the thrown class name, or "no exception", so a missing throw shows up as a name
    // mismatch rather than an escaped exception.
    const auto failureOf = [](const std::function<void()>& call) -> std::string {
        try {
            call();
        } catch (const kiro::system::detail::ExceptionBase& e) {
            return e.getName();
        }
        return "no exception";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so the check on getpose only counts this case.
        fake.clearRequests();
        fake.on("getlocalizationquality", c.reply);
        // A new connection per case, because the previous case ended its connection.
        TeravineCorePlatform platform = connect();
        EXPECT_EQ(c.expected, failureOf([&platform] { platform.getLocalizationQuality(); }));
        // The later call must fail with the same class as the call that saw the loss.
        EXPECT_EQ(c.expected, failureOf([&platform] { platform.getPose(); }));
        EXPECT_EQ(0u, fake.requests("getpose").size());
    }
}

// ---- the main road --------------------------------------------------------------------------------

TEST_F(CorePlatformTest, MainRoadCallsSendTheirCommandAndReturnTheReply) {
    // The reply for getlaserscan is this scan serialized with the SDK's own toJson, so the row
    // checks that the platform reads that form back field by field.
    sr::LaserScan scan(std::vector<kiro::core::LaserPoint>{{1.5f, 0.25f, true}, {0.0f, -0.5f, false}});
    scan.setValid(true);
    scan.setScanPose(kiro::core::Pose(kiro::core::Location(0.5, 0, 0), kiro::core::Rotation(0.1, 0, 0)));

    // One command, its canned reply, the arguments the call must send, and the check on the
    // returned value.
    struct Row {
        const char* command;
        Json::Value reply;
        Json::Value expectedArgs;  // null: no "args" expected beyond null
        std::function<void(const TeravineCorePlatform&)> callAndCheck;
    };
    const std::vector<Row> rows = {
        {"getlocation", parseJson(R"({"x":1.25,"y":-2.5,"z":0})"), Json::Value(),
         [](const TeravineCorePlatform& p) {
             const kiro::core::Location l = p.getLocation();
             EXPECT_DOUBLE_EQ(1.25, l.x());
             EXPECT_DOUBLE_EQ(-2.5, l.y());
         }},
        {"getpose", parseJson(R"({"x":3,"y":4,"z":0,"yaw":1.5,"pitch":0,"roll":0})"), Json::Value(),
         [](const TeravineCorePlatform& p) {
             const kiro::core::Pose pose = p.getPose();
             EXPECT_DOUBLE_EQ(3, pose.location().x());
             EXPECT_DOUBLE_EQ(4, pose.location().y());
             EXPECT_DOUBLE_EQ(1.5, pose.rotation().yaw());
         }},
        {"getlocalizationquality", Json::Value(87), Json::Value(),
         [](const TeravineCorePlatform& p) { EXPECT_EQ(87, p.getLocalizationQuality()); }},
        {"getlocalization", Json::Value(true), Json::Value(),
         [](const TeravineCorePlatform& p) { EXPECT_TRUE(p.getMapLocalization()); }},
        {"setupdate", parseJson(R"({"code":1})"), parseJson(R"({"value":false,"kind":0})"),
         [](const TeravineCorePlatform& p) { EXPECT_TRUE(p.setMapUpdate(false, lp::MapKindExploreMap)); }},
        {"getmorlaversion", parseJson(R"({"morla_version":"4.2.0-r17","timestamp":99})"), Json::Value(),
         [](const TeravineCorePlatform& p) { EXPECT_EQ("4.2.0-r17", p.getMorlaVersion()); }},
        {"getlaserscan", kiro::system::serialization::toJson<sr::LaserScan>(scan), Json::Value(),
         [](const TeravineCorePlatform& p) {
             const sr::LaserScan got = p.getLaserScan();
             ASSERT_TRUE(got.isValid());
             ASSERT_EQ(2u, got.getLaserPoints().size());
             EXPECT_FLOAT_EQ(1.5f, got.getLaserPoints()[0].distance());
             EXPECT_FLOAT_EQ(0.25f, got.getLaserPoints()[0].angle());
             EXPECT_TRUE(got.getLaserPoints()[0].valid());
             EXPECT_FALSE(got.getLaserPoints()[1].valid());
             EXPECT_DOUBLE_EQ(0.5, got.getScanPose().location().x());
         }},
    };

    // One connection serves every row, so each row also shows the connection is still usable after
    // the row before it.
    TeravineCorePlatform platform = connect();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // Cleared so that `sent` below holds only this row's request.
        fake.clearRequests();
        fake.on(row.command, FakeReply::result(row.reply));
        row.callAndCheck(platform);
        const std::vector<RecordedRequest> sent = fake.requests();
        // Each call sends exactly one request, under its own command name.
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(row.command, sent[0].command);
        // Only setupdate checks its arguments: setMapUpdate(false, MapKindExploreMap) must send
        // {"value":false,"kind":0}, so MapKindExploreMap goes out as kind 0.
        if (!row.expectedArgs.isNull()) {
            EXPECT_EQ(row.expectedArgs, sent[0].args) << sent[0].text;
        }
    }
}

// Each error word in a reply maps to its own exception class, for example "operation_fail" to
// OperationFailException.
TEST_F(CorePlatformTest, ErrorRepliesBecomeTheirExceptions) {
    TeravineCorePlatform platform = connect();
    fake.on("getlocation", FakeReply::error("unsupported_command"));
    fake.on("getpose", FakeReply::error("operation_fail"));
    fake.on("getlocalizationquality", FakeReply::error("invalid_arguments"));
    EXPECT_THROW(platform.getLocation(), rp::UnsupportedCommandException);
    EXPECT_THROW(platform.getPose(), rp::OperationFailException);
    EXPECT_THROW(platform.getLocalizationQuality(), rp::InvalidArgumentsException);
}

// A setter's result is the reply's "code" read as a truth value, apart from the status word: a plain
// success ("done" with code 0) reads as false, and a status word the SDK does not know throws
// ConnectionFailException although the connection stays usable.
TEST_F(CorePlatformTest, SetterResultFollowsTheCodeNotTheDoneWord) {
    // What a setpose call with the row's reply must do: return true or false, or throw one of two
    // classes.
    enum Outcome { kTrue, kFalse, kOperationFail, kConnectionFail };
    const struct {
        const char* reply;
        Outcome outcome;
    } rows[] = {
        {R"({"code":1})", kTrue},
        {"true", kTrue},
        {R"({"code":0,"codestr":"done"})", kFalse},
        {R"({"code":0})", kFalse},
        {R"({"code":0,"codestr":"operation_fail"})", kOperationFail},
        {R"({"code":0,"codestr":"not_a_known_word"})", kConnectionFail},
    };
    // One connection for every row, so the final call can show that the unknown word did not end
    // it.
    TeravineCorePlatform platform = connect();
    const kiro::core::Pose pose(kiro::core::Location(1, 2, 0), kiro::core::Rotation(0.5, 0, 0));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply);
        // Each row registers its own setpose reply before calling.
        fake.on("setpose", FakeReply::result(parseJson(row.reply)));
        switch (row.outcome) {
            case kTrue:
                EXPECT_TRUE(platform.setPose(pose));
                break;
            case kFalse:
                EXPECT_FALSE(platform.setPose(pose));
                break;
            case kOperationFail:
                EXPECT_THROW(platform.setPose(pose), rp::OperationFailException);
                break;
            case kConnectionFail:
                EXPECT_THROW(platform.setPose(pose), rp::ConnectionFailException);
                break;
        }
    }
    // The unknown word failed only its own call.
    fake.on("getlocalizationquality", FakeReply::result(Json::Value(5)));
    EXPECT_EQ(5, platform.getLocalizationQuality());
}

TEST_F(CorePlatformTest, RecoverLocalizationReturnsAnActionThatIsFollowedToItsEnd) {
    // The reply carries id 41, which the returned action must keep and send back with every status
    // poll.
    fake.on("recoverlocalization",
            FakeReply::result(parseJson(
                R"({"id":41,"action_name":"RecoverLocalizationAction","action_type":8,"timestamp":0})")));
    // The queued {"code":1} answers the first status poll and the standing {"code":2} answers the
    // later ones; waitUntilDone must report Finished after exactly two polls.
    fake.queue("actionstatus", FakeReply::result(parseJson(R"({"code":1})")));
    fake.on("actionstatus", FakeReply::result(parseJson(R"({"code":2})")));
    TeravineCorePlatform platform = connect();

    kiro::actions::MoveAction action =
        platform.recoverLocalization(kiro::core::RectangleF(1, 2, 3, 4), mp::RecoverLocalizationOptions());
    const std::vector<RecordedRequest> sent = fake.requests("recoverlocalization");
    ASSERT_EQ(1u, sent.size());
    const Json::Value& area = sent[0].args["area"];
    EXPECT_DOUBLE_EQ(1, area["x"].asDouble());
    EXPECT_DOUBLE_EQ(2, area["y"].asDouble());
    EXPECT_DOUBLE_EQ(3, area["width"].asDouble());
    EXPECT_DOUBLE_EQ(4, area["height"].asDouble());
    // Default options must serialize to an empty value.
    EXPECT_TRUE(kiro::system::serialization::json::isEmpty(sent[0].args["options"])) << sent[0].text;

    ASSERT_FALSE(action.isEmpty());
    EXPECT_EQ(41, action.getActionId());
    EXPECT_EQ("RecoverLocalizationAction", action.getActionName());
    // Blocks while polling actionstatus until the reply reads as finished.
    EXPECT_EQ(kiro::core::ActionStatusFinished, action.waitUntilDone());
    const std::vector<RecordedRequest> polls = fake.requests("actionstatus");
    ASSERT_EQ(2u, polls.size());
    for (const RecordedRequest& poll : polls) EXPECT_EQ(41u, poll.args["id"].asUInt());
}

// Some calls are answered by the platform itself: an empty wall list returns true, mode 1 with no
// ssid or an empty one returns false, and the available maps are just the explore map. None of
// these sends a request.
TEST_F(CorePlatformTest, ForwardersThatDecideWithoutARequest) {
    TeravineCorePlatform platform = connect();
    fake.on("addlines", FakeReply::result(parseJson(R"({"code":1})")));
    fake.on("confignetwork", FakeReply::result(parseJson(R"({"code":1})")));

    EXPECT_TRUE(platform.addWalls(std::vector<kiro::core::Line>()));
    EXPECT_FALSE(platform.configNetwork(static_cast<sr::NetworkMode>(1), {}));
    EXPECT_FALSE(platform.configNetwork(static_cast<sr::NetworkMode>(1), {{"ssid", ""}}));
    const std::vector<lp::MapKind> kinds = platform.getAvailableMaps();
    EXPECT_EQ(std::vector<lp::MapKind>(1, lp::MapKindExploreMap), kinds);
    // None of the four calls above reached the fake within 200 ms.
    EXPECT_FALSE(fake.waitForRequests(1, 200));

    // An empty line list is still sent, unlike an empty wall list: one addlines request is
    // recorded.
    EXPECT_TRUE(platform.addLines(kiro::features::artifact_provider::ArtifactUsageVirtualTrack, {}));
    EXPECT_TRUE(platform.configNetwork(static_cast<sr::NetworkMode>(1), {{"ssid", "lab"}}));
    // Mode 0 with no parameters passes the check that rejected mode 1, so it is sent too, making
    // two confignetwork requests.
    EXPECT_TRUE(platform.configNetwork(static_cast<sr::NetworkMode>(0), {}));
    EXPECT_EQ(1u, fake.requests("addlines").size());
    EXPECT_EQ(2u, fake.requests("confignetwork").size());
}

TEST_F(CorePlatformTest, HomePoseAbsentLeavesThePoseAlone) {
    TeravineCorePlatform platform = connect();
    // The first reply says there is no home pose; the second carries one.
    fake.queue("gethomepose", FakeReply::result(parseJson(R"({"optional":false})")));
    fake.queue("gethomepose",
               FakeReply::result(parseJson(R"({"x":1,"y":2,"z":0,"yaw":0.5,"pitch":0,"roll":0})")));
    // The 9s mark a pose that must stay unchanged when the controller reports no home pose.
    kiro::core::Pose pose(kiro::core::Location(9, 9, 9), kiro::core::Rotation(0, 0, 0));
    EXPECT_FALSE(platform.getHomePose(pose));
    EXPECT_DOUBLE_EQ(9, pose.location().x());
    // The second reply fills the pose: x becomes 1 and yaw becomes 0.5.
    EXPECT_TRUE(platform.getHomePose(pose));
    EXPECT_DOUBLE_EQ(1, pose.location().x());
    EXPECT_DOUBLE_EQ(0.5, pose.rotation().yaw());
}

TEST(CorePlatformEmptyHandleTest, CallsOnAnEmptyHandleThrowInsteadOfCrashing) {
    // A default-constructed handle has no connection; each call must throw the SDK's exception
    // base instead of crashing.
    TeravineCorePlatform platform;
    EXPECT_THROW(platform.getLocation(), kiro::system::detail::ExceptionBase);
    EXPECT_THROW(platform.getAsyncClient(), kiro::system::detail::ExceptionBase);
    EXPECT_THROW(platform.startSweep(), kiro::system::detail::ExceptionBase);
}

}  // namespace
