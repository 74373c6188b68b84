// kiro:threaded
// The composite map getter over a connected core platform's client, against the fake controller:
// steps and layers, fallbacks, progress, cancellation and waiting.

#include "kiro/robot_platforms/objects/composite_map_getter.h"
#include "support/json_text.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/teravine_core_platform.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/serialization/json_serialization.h"
#include "support/eventually.h"
#include "support/fake_controller.h"

namespace {

namespace lp = kiro::features::location_provider;
namespace obj = kiro::robot_platforms::objects;
namespace rp = kiro::robot_platforms;
using kiro::robot_platforms::TeravineCorePlatform;
using kiro::robot_platforms::objects::CompositeMapGetter;
using kiro::system::serialization::toJson;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::parseJson;
using kiro::test::RecordedRequest;

// Records the steps; cancels when told to, or when a given step begins. By default a reply may take
// 60 s, far more than a loaded machine needs: only the cases about waiting choose a short one.
class RecordingProgress : public CompositeMapGetter::ProgressCallbackBase {
public:
    // The base class gets the number of waits and each wait's length; the defaults, 600 waits of
    // 100 ms, allow a reply 60 s.
    RecordingProgress(std::uint32_t retries = 600, std::uint32_t waitMs = 100)
        : ProgressCallbackBase(retries, waitMs) {}
    // Polled by the getter between steps and between waits; atomic because another thread sets it
    // in the pending-reply case.
    bool isCanceled() override { return canceled; }
    void onStep(const std::string& step) override {
        steps.push_back(step);
        // Set inside the step callback, so the step that matches is reported and the getter stops
        // at its next check.
        if (step == cancelAt) canceled = true;
    }
    std::vector<std::string> steps;
    std::string cancelAt;
    std::atomic<bool> canceled{false};
};

// A 3 by 2 grid at origin (-2, 1) with cells of 0.1, so it spans 0.3 by 0.2: the same rectangle
// the fixture's known-area reply gives.
Json::Value gridReply() {
    lp::BitmapMap bitmap = lp::BitmapMap::create();
    bitmap.setMapData(-2.0f, 1.0f, 3, 2, 0.1f, {1, 2, 3, 4, 5, 6}, 0);
    return toJson<lp::Map>(bitmap);
}

// Two points: ids 7 and 8, the second at (1, 2, 0).
Json::Value pointsReply() {
    lp::PointsMap points = lp::PointsMap::create(0);
    points.resize(2);
    points.at(0).id = 7;
    points.at(1).id = 8;
    points.at(1).location = kiro::core::Location(1, 2, 0);
    return toJson<lp::Map>(points);
}

// The observation id is 40 plus the feature type: kind 50 gives 41 and kind 70 gives 42.
Json::Value featuresReply(int featureType) {
    lp::ImageFeaturesMap features = lp::ImageFeaturesMap::create(0);
    features.setFeatureType(featureType);
    features.resize(1);
    features.at(0).id = 40 + featureType;
    return toJson<lp::Map>(features);
}

// Three default areas under the id "floor-2".
Json::Value areasReply() {
    lp::RectangleAreaMap areas = lp::RectangleAreaMap::create(0);
    areas.getId() = "floor-2";
    areas.resize(3);
    return toJson<lp::Map>(areas);
}

// Wall and line replies put the list under the "lines" key.
Json::Value linesReply(const std::vector<kiro::core::Line>& lines) {
    Json::Value reply;
    reply["lines"] = toJson<std::vector<kiro::core::Line> >(lines);
    return reply;
}

class CompositeMapGetterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Matches the grid reply's origin and size, so map requests can be checked against it.
        fake.on("getknownarea", FakeReply::result(parseJson(R"({"x":-2,"y":1,"width":0.3,"height":0.2})")));
        // Answers by the requested kind: 0 is the grid, 20 points, 50 and 70 image features of
        // type 1 and 2, 80 rectangle areas; any other kind is an invalid-argument error.
        fake.on("getmapdata", [](const RecordedRequest& r) {
            switch (r.args["kind"].asInt()) {
                case 0:
                    return FakeReply::result(gridReply());
                case 20:
                    return FakeReply::result(pointsReply());
                case 50:
                    return FakeReply::result(featuresReply(1));
                case 70:
                    return FakeReply::result(featuresReply(2));
                case 80:
                    return FakeReply::result(areasReply());
                default:
                    return FakeReply::error("invalid_arguments");
            }
        });
        fake.on("getlines", [](const RecordedRequest& r) {
            // Only the "virtual_track" usage is answered, so any other usage the getter asks for
            // fails.
            if (r.args["usage"].asString() != "virtual_track") return FakeReply::error("invalid_arguments");
            return FakeReply::result(linesReply({kiro::core::Line({0, 0}, {1, 0}, 4)}));
        });
        // Two walls share id 3 and one has id -1, for the checks on how lines are keyed.
        fake.on("getwalls", FakeReply::result(linesReply({kiro::core::Line({0, 0}, {1, 1}, 3),
                                                          kiro::core::Line({2, 2}, {3, 3}, 3),
                                                          kiro::core::Line({5, 5}, {6, 6}, -1)})));
        fake.on("gethomepose",
                FakeReply::result(parseJson(R"({"x":0.5,"y":0.25,"z":0,"yaw":1,"pitch":0,"roll":0})")));
        obj::PoseEntry kitchen;
        kitchen.name = "kitchen";
        kitchen.pose.location() = kiro::core::Location(4, 5, 0);
        fake.on("getpois",
                FakeReply::result(toJson<std::map<std::string, obj::PoseEntry> >({{"kitchen", kitchen}})));
        // Lists every kind the getmapdata handler serves.
        fake.on("getmapkinds", FakeReply::result(parseJson("[0, 20, 50, 70, 80]")));
        // Runs again for each fallback case, giving a fresh connection and resetting every handler
        // the case before changed.
        platform = TeravineCorePlatform::connect("127.0.0.1", fake.port(), 30000);
    }

    // Every command the fake received, in arrival order.
    std::vector<std::string> commands() const {
        std::vector<std::string> names;
        for (const RecordedRequest& r : fake.requests()) names.push_back(r.command);
        return names;
    }
    // The layers' usages in the map's order.
    static std::vector<std::string> usages(const obj::CompositeMap& map) {
        std::vector<std::string> out;
        for (const auto& layer : map.maps()) out.push_back(layer->usage());
        return out;
    }

    FakeController fake;
    TeravineCorePlatform platform;
};

TEST_F(CompositeMapGetterTest, EveryStepBuildsItsLayerInTableOrder) {
    RecordingProgress progress;
    CompositeMapGetter getter(platform.getAsyncClient(), &progress);
    const boost::shared_ptr<obj::CompositeMap> map = getter.getCompositeMap();
    ASSERT_TRUE(map);

    // Ten steps but nine layers: the known-area step only feeds the map requests and adds no
    // layer.
    EXPECT_EQ((std::vector<std::string>{"known area of explore map", "explore map", "virtual walls",
                                        "virtual tracks", "home dock pose", "points of interest", "uwb map",
                                        "dbow map", "marker map", "rectangle area map"}),
              progress.steps);
    EXPECT_EQ(
        (std::vector<std::string>{"explore", "virtual_walls", "virtual_tracks", "home_dock_pose",
                                  "point_of_interest", "pointsmap", "dbow", "marker", "rectangle_area"}),
        usages(*map));
    EXPECT_TRUE(map->metadata().empty());

    // Every map request carries the known area.
    for (const RecordedRequest& r : fake.requests("getmapdata")) {
        SCOPED_TRACE(r.text);
        EXPECT_FLOAT_EQ(-2.0f, r.args["area"]["x"].asFloat());
        EXPECT_FLOAT_EQ(0.2f, r.args["area"]["height"].asFloat());
    }

    // Index 0 is the explore grid made from kind 0.
    const auto grid = boost::dynamic_pointer_cast<obj::GridMapLayer>(map->maps()[0]);
    ASSERT_TRUE(grid);
    EXPECT_EQ(obj::kGridMapLayerType, grid->type());
    EXPECT_EQ(Eigen::Vector2i(3, 2), grid->getDimension());
    EXPECT_DOUBLE_EQ(-2.0, grid->getOrigin().x());
    EXPECT_DOUBLE_EQ(1.0, grid->getOrigin().y());
    EXPECT_FLOAT_EQ(0.1f, grid->getResolution().x());
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}), grid->mapData());

    // Two walls with id 3: the later one stays; id -1 reads as an unsigned 32-bit number.
    const auto walls = boost::dynamic_pointer_cast<obj::LineMapLayer>(map->maps()[1]);
    ASSERT_TRUE(walls);
    ASSERT_EQ(2u, walls->lines().size());
    // Lines are keyed by their id as text, so the second wall with id 3, which starts at (2, 2),
    // replaced the first.
    EXPECT_DOUBLE_EQ(2.0, walls->lines().at("3").start.x());
    EXPECT_EQ(1u, walls->lines().count("4294967295"));

    // The home pose becomes a single pose named "home_dock", keeping the reply's yaw of 1.
    const auto dock = boost::dynamic_pointer_cast<obj::PoseMapLayer>(map->maps()[3]);
    ASSERT_TRUE(dock);
    ASSERT_EQ(1u, dock->poses().count("home_dock"));
    EXPECT_EQ("home_dock", dock->poses().at("home_dock").name);
    EXPECT_DOUBLE_EQ(1.0, dock->poses().at("home_dock").pose.rotation().yaw());

    const auto pois = boost::dynamic_pointer_cast<obj::PoseMapLayer>(map->maps()[4]);
    ASSERT_TRUE(pois);
    EXPECT_DOUBLE_EQ(5.0, pois->poses().at("kitchen").pose.location().y());

    const auto points = boost::dynamic_pointer_cast<obj::PointsMapLayer>(map->maps()[5]);
    ASSERT_TRUE(points);
    ASSERT_EQ(2u, points->points().size());
    EXPECT_EQ(8u, points->points()[1].id);

    // Index 7 is the marker layer from kind 70: feature type 2, observation id 42.
    const auto marker = boost::dynamic_pointer_cast<obj::ImageFeaturesMapLayer>(map->maps()[7]);
    ASSERT_TRUE(marker);
    EXPECT_EQ(2, marker->getFeatureType());
    ASSERT_EQ(1u, marker->featureObservations().size());
    EXPECT_EQ(42, marker->featureObservations()[0].id);

    const auto areas = boost::dynamic_pointer_cast<obj::RectangleAreaMapLayer>(map->maps()[8]);
    ASSERT_TRUE(areas);
    EXPECT_EQ("floor-2", areas->getId());
    EXPECT_EQ(3u, areas->areas().size());
}

TEST_F(CompositeMapGetterTest, PlatformGetCompositeMapUsesTheDefaultWaits) {
    // Returns the map by value and uses the getter's default waits.
    const obj::CompositeMap map = platform.getCompositeMap();
    EXPECT_EQ(9u, map.maps().size());
}

// Each case answers one command with "unsupported_command" and checks which layers remain: a
// missing known area still gives every layer, and a missing kind list leaves the points map as the
// only kind-driven layer.
TEST_F(CompositeMapGetterTest, UnsupportedStepsFallBack) {
    struct Case {
        const char* name;
        const char* command;
        std::vector<std::string> usages;
    };
    const std::vector<Case> cases = {
        {"no known area",
         "getknownarea",
         {"explore", "virtual_walls", "virtual_tracks", "home_dock_pose", "point_of_interest", "pointsmap",
          "dbow", "marker", "rectangle_area"}},
        {"no map kinds: the uwb map alone",
         "getmapkinds",
         {"explore", "virtual_walls", "virtual_tracks", "home_dock_pose", "point_of_interest", "pointsmap",
          "rectangle_area"}},
        {"no home pose",
         "gethomepose",
         {"explore", "virtual_walls", "virtual_tracks", "point_of_interest", "pointsmap", "dbow", "marker",
          "rectangle_area"}},
        {"no pois",
         "getpois",
         {"explore", "virtual_walls", "virtual_tracks", "home_dock_pose", "pointsmap", "dbow", "marker",
          "rectangle_area"}},
        {"no map data: empty grid kept, others dropped",
         "getmapdata",
         {"explore", "virtual_walls", "virtual_tracks", "home_dock_pose", "point_of_interest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the handlers and the connection that the previous case changed.
        SetUp();
        fake.on(c.command, FakeReply::error("unsupported_command"));
        fake.clearRequests();
        RecordingProgress progress;
        const boost::shared_ptr<obj::CompositeMap> map =
            CompositeMapGetter(platform.getAsyncClient(), &progress).getCompositeMap();
        ASSERT_TRUE(map);
        EXPECT_EQ(c.usages, usages(*map));
        if (std::string(c.command) == "getknownarea") {
            for (const RecordedRequest& r : fake.requests("getmapdata")) {
                // Without a known area, map requests carry no area or one of zero width.
                EXPECT_TRUE(r.args["area"].isNull() || r.args["area"]["width"].asFloat() == 0.0f) << r.text;
            }
        }
        if (std::string(c.command) == "getmapkinds") {
            // With no kind list the getter asks for kinds 0, 20 and 80, in that order.
            ASSERT_EQ(3u, fake.requests("getmapdata").size());
            EXPECT_EQ(20, fake.requests("getmapdata")[1].args["kind"].asInt());
        }
        if (std::string(c.command) == "getmapdata") {
            // When map data is unsupported, the explore layer is still built, with no cells.
            const auto grid = boost::dynamic_pointer_cast<obj::GridMapLayer>(map->maps()[0]);
            ASSERT_TRUE(grid);
            EXPECT_TRUE(grid->mapData().empty());
            EXPECT_EQ(obj::kGridMapLayerType, grid->type());
        }
    }
}

TEST_F(CompositeMapGetterTest, ControllerWithoutHomePoseGivesNoDockLayer) {
    // A reply that carries "optional":false leaves out the dock layer; no progress callback is
    // given here.
    fake.on("gethomepose", FakeReply::result(parseJson(R"({"optional":false})")));
    const boost::shared_ptr<obj::CompositeMap> map =
        CompositeMapGetter(platform.getAsyncClient(), nullptr).getCompositeMap();
    ASSERT_TRUE(map);
    EXPECT_EQ((std::vector<std::string>{"explore", "virtual_walls", "virtual_tracks", "point_of_interest",
                                        "pointsmap", "dbow", "marker", "rectangle_area"}),
              usages(*map));
}

// Only the steps after the first six, which end with "points of interest", depend on the kind
// list. Kinds 70 and 20 add their steps in list order, kinds 0 and 10 add none, and the rectangle
// area step runs for every list, even an empty one.
TEST_F(CompositeMapGetterTest, KindListDrivesTheMapSteps) {
    struct Case {
        const char* kinds;
        std::vector<std::string> steps;  // after "points of interest"
    };
    const std::vector<Case> cases = {
        {"[70, 20]", {"marker map", "uwb map", "rectangle area map"}},
        {"[0, 10, 80]", {"rectangle area map"}},
        {"[]", {"rectangle area map"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        fake.on("getmapkinds", FakeReply::result(parseJson(c.kinds)));
        RecordingProgress progress;
        ASSERT_TRUE(CompositeMapGetter(platform.getAsyncClient(), &progress).getCompositeMap());
        ASSERT_GE(progress.steps.size(), 6u);
        EXPECT_EQ(c.steps, std::vector<std::string>(progress.steps.begin() + 6, progress.steps.end()));
    }
}

TEST_F(CompositeMapGetterTest, RepeatedMapKindsAreFetchedOnceInFirstSeenOrder) {
    // Duplicates of 70, 20, 50 and 0 in one list.
    fake.on("getmapkinds", FakeReply::result(parseJson("[70, 20, 70, 50, 20, 20, 0, 50, 0, 70]")));
    RecordingProgress progress;
    const boost::shared_ptr<obj::CompositeMap> map =
        CompositeMapGetter(platform.getAsyncClient(), &progress).getCompositeMap();
    ASSERT_TRUE(map);
    ASSERT_GE(progress.steps.size(), 6u);
    EXPECT_EQ((std::vector<std::string>{"marker map", "uwb map", "dbow map", "rectangle area map"}),
              std::vector<std::string>(progress.steps.begin() + 6, progress.steps.end()));
    std::vector<int> kinds;
    for (const RecordedRequest& r : fake.requests("getmapdata")) kinds.push_back(r.args["kind"].asInt());
    // Kind 0 is fetched first for the explore layer, then 70, 20 and 50 once each in first-seen
    // order, and 80 last for the rectangle areas.
    EXPECT_EQ((std::vector<int>{0, 70, 20, 50, 80}), kinds);
    EXPECT_EQ(
        (std::vector<std::string>{"explore", "virtual_walls", "virtual_tracks", "home_dock_pose",
                                  "point_of_interest", "marker", "pointsmap", "dbow", "rectangle_area"}),
        usages(*map));
}

TEST_F(CompositeMapGetterTest, CanceledFromTheStartSendsNothing) {
    RecordingProgress progress;
    progress.canceled = true;
    CompositeMapGetter getter(platform.getAsyncClient(), &progress);
    EXPECT_FALSE(getter.getCompositeMap());
    EXPECT_TRUE(progress.steps.empty());
    std::string error = "stale";
    // The error string is overwritten with the cancel text.
    EXPECT_FALSE(getter.tryGetCompositeMap(error));
    EXPECT_EQ("canceled.", error);
    // No request reaches the fake within 200 of waiting.
    EXPECT_FALSE(fake.waitForRequests(1, 200));
}

TEST_F(CompositeMapGetterTest, CancelDuringARunStopsAtTheNextCheck) {
    RecordingProgress progress;
    progress.cancelAt = "virtual walls";
    // The cancel set by the "virtual walls" step ends the run with a null map.
    EXPECT_FALSE(CompositeMapGetter(platform.getAsyncClient(), &progress).getCompositeMap());
    EXPECT_EQ((std::vector<std::string>{"known area of explore map", "explore map", "virtual walls"}),
              progress.steps);
    // The walls request went out; the getter stopped before waiting for it.
    EXPECT_TRUE(fake.waitForRequests(3, 30000));
    EXPECT_EQ((std::vector<std::string>{"getknownarea", "getmapdata", "getwalls"}), commands());
}

// Without the check between waits the run would sit out all 3000 waits (60 s); the bound below
// tells that from a cancel that was seen (it is not a speed check).
TEST_F(CompositeMapGetterTest, CancelWhileAReplyIsPendingEndsWithinOneWait) {
    fake.on("getlines", FakeReply::silent());
    // 3000 waits of 20 ms each.
    RecordingProgress progress(3000, 20);
    // Cancels once the silent request went out, however long the run took to get there.
    std::thread canceller([this, &progress] {
        (void)kiro::test::eventually([this] { return !fake.requests("getlines").empty(); });
        progress.canceled = true;
    });
    const auto start = std::chrono::steady_clock::now();
    // Caught here, so that the canceller is joined whatever the run does.
    bool gotMap = false;
    try {
        gotMap =
            static_cast<bool>(CompositeMapGetter(platform.getAsyncClient(), &progress).getCompositeMap());
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the run ended with " << e.what() << " instead of the cancel";
    }
    const auto waitedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // Joined after the time is taken, so the join does not count toward the measured wait.
    canceller.join();
    EXPECT_FALSE(gotMap);
    EXPECT_FALSE(fake.requests("getlines").empty()) << "the run did not reach the silent request";
    // Far below the 60 s the full wait would take.
    EXPECT_LT(waitedMs, 30000) << "the cancel was not seen between the waits";
}

TEST_F(CompositeMapGetterTest, WaitingRunsOutWithConnectionTimeOut) {
    {
        SCOPED_TRACE("retry count 0");
        // With no waits allowed, the first request times out at once, though it is still sent.
        RecordingProgress progress(0, 100);
        CompositeMapGetter getter(platform.getAsyncClient(), &progress);
        EXPECT_THROW(getter.getCompositeMap(), rp::ConnectionTimeOutException);
        EXPECT_TRUE(fake.waitForRequests(1, 30000));
        EXPECT_EQ(std::vector<std::string>{"getknownarea"}, commands());
    }
    {
        SCOPED_TRACE("a silent controller");
        fake.clearRequests();
        fake.on("gethomepose", FakeReply::silent());
        // Three waits of 30 ms run out on the silent home-pose request; tryGetCompositeMap returns
        // false and puts the exception's name in the error text.
        RecordingProgress progress(3, 30);
        CompositeMapGetter getter(platform.getAsyncClient(), &progress);
        std::string error;
        EXPECT_FALSE(getter.tryGetCompositeMap(error));
        EXPECT_NE(std::string::npos, error.find("ConnectionTimeOutException")) << error;
    }
}

TEST_F(CompositeMapGetterTest, OtherErrorRepliesEndTheRun) {
    // Only "unsupported_command" falls back; an "operation_fail" reply ends the run with its own
    // exception, at the step that asked.
    fake.on("getwalls", FakeReply::error("operation_fail"));
    RecordingProgress progress;
    CompositeMapGetter getter(platform.getAsyncClient(), &progress);
    EXPECT_THROW(getter.getCompositeMap(), rp::OperationFailException);
    EXPECT_EQ("virtual walls", progress.steps.back());
}

}  // namespace
