// kiro:threaded
// Composite map upload through the core platform against the fake controller: the exact sequence of
// commands for a map holding every layer type, and which failures are swallowed and which stop it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/robot_platforms/detail/composite_map_transfer.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/teravine_core_platform.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/serialization/json_serialization.h"
#include "kiro/system/util/cell_limits.h"
#include "kiro/system/util/log_manager.h"
#include "support/fake_controller.h"
#include "support/json_text.h"
#include "support/recording_log_appender.h"
#include "support/request_spacing.h"

namespace {

namespace lp = kiro::features::location_provider;
namespace ap = kiro::features::artifact_provider;
namespace obj = kiro::robot_platforms::objects;
namespace rp = kiro::robot_platforms;
using kiro::robot_platforms::TeravineCorePlatform;
using kiro::robot_platforms::detail::objects::MapPackage;
using kiro::system::serialization::fromJson;
using kiro::system::serialization::toJson;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::parseJson;
using kiro::test::RecordedRequest;

// The two result bodies the fake answers with: code 1 is taken as accepted and code 0 as refused.
// A refusal makes the upload warn instead of throwing, as the refused-pose and refused-grid cases
// below show.
const Json::Value kAccepted = parseJson(R"({"code":1})");
const Json::Value kRefused = parseJson(R"({"code":0})");

template <class L>
boost::shared_ptr<L> layer(const char* type, const char* usage) {
    boost::shared_ptr<L> l = boost::make_shared<L>();
    l->setType(type);
    l->setUsage(usage);
    return l;
}

obj::Line lineEntry(const std::string& name, double x0, double y0, double x1, double y1) {
    // The name becomes the line's segment id on upload: "10" gives 10, and a name that is not a
    // number, such as "x", gives 0.
    obj::Line line;
    line.name = name;
    line.start = kiro::core::Location(x0, y0, 7);  // z is dropped on upload
    line.end = kiro::core::Location(x1, y1, 7);
    return line;
}

obj::PoseEntry poseEntry(const std::string& name, double x, double y, double yaw) {
    // Only yaw is set and the height is 0; the home dock request is checked for its x and its yaw.
    obj::PoseEntry entry;
    entry.name = name;
    entry.pose = kiro::core::Pose(kiro::core::Location(x, y, 0), kiro::core::Rotation(yaw, 0, 0));
    return entry;
}

// A map holding every layer type, plus layers that must be passed over.
obj::CompositeMap everyLayerMap() {
    // Fourteen commands are expected from this map. These layers send nothing: the sweep grid, the
    // line layer "other", the second home dock layer, one of the three feature layers, the
    // rectangle layer "other" and the unknown layer.
    obj::CompositeMap map;
    // Origin z 9 is dropped on upload; 4 x 3 gives the twelve cells set below, one byte each.
    auto explore = layer<obj::GridMapLayer>(obj::kGridMapLayerType, "explore");
    explore->setOrigin(kiro::core::Location(-1.5, 2.0, 9));
    explore->setDimension(Eigen::Vector2i(4, 3));
    explore->setResolution(Eigen::Vector2f(0.05f, 0.05f));
    explore->mapData() = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    map.maps().push_back(explore);
    auto sweep = layer<obj::GridMapLayer>(obj::kGridMapLayerType, "sweep");
    // Only the explore grid goes out. No setmapdata of grid type appears for this one, here or
    // when it is over the cell cap.
    sweep->setDimension(Eigen::Vector2i(1, 1));
    sweep->mapData() = {1};
    map.maps().push_back(sweep);

    auto walls = layer<obj::LineMapLayer>(obj::kLineMapLayerType, "virtual_walls");
    // The dictionary orders its keys as text: "10" < "2" < "x". The walls therefore go out as ids
    // 10, 2, 0. The next line replaces "10", so wall 0 starts at (1.5, 2.5).
    for (const char* name : {"2", "10", "x"}) walls->lines()[name] = lineEntry(name, 0, 0, 1, 1);
    walls->lines()["10"] = lineEntry("10", 1.5, 2.5, 3.5, 4.5);
    map.maps().push_back(walls);
    // Goes out as clearlines then addlines, whose usage argument is "virtual_track", without the
    // final s.
    auto tracks = layer<obj::LineMapLayer>(obj::kLineMapLayerType, "virtual_tracks");
    tracks->lines()["5"] = lineEntry("5", 0, 0, 2, 0);
    map.maps().push_back(tracks);
    auto otherLines = layer<obj::LineMapLayer>(obj::kLineMapLayerType, "other");
    otherLines->lines()["1"] = lineEntry("1", 0, 0, 1, 0);
    map.maps().push_back(otherLines);

    auto dock = layer<obj::PoseMapLayer>(obj::kPoseMapLayerType, "home_dock_pose");
    // The only sethomepose request carries this entry: x 0.5, yaw 3.0.
    dock->poses()["home_dock"] = poseEntry("home_dock", 0.5, -0.5, 3.0);
    map.maps().push_back(dock);
    auto pois = layer<obj::PoseMapLayer>(obj::kPoseMapLayerType, "point_of_interest");
    pois->poses()["kitchen"] = poseEntry("kitchen", 4, 5, 0.25);
    map.maps().push_back(pois);
    // Same usage as the dock above, yet no second sethomepose is sent for it.
    auto noDock = layer<obj::PoseMapLayer>(obj::kPoseMapLayerType, "home_dock_pose");
    noDock->poses()["elsewhere"] = poseEntry("elsewhere", 1, 1, 0);
    map.maps().push_back(noDock);

    // Sent as setmapdata of points type, kind uwb, with partially set.
    auto points = layer<obj::PointsMapLayer>(obj::kPointsMapLayerType, "pointsmap");
    lp::PointPDF point;
    point.id = 3;
    point.location = kiro::core::Location(1, 2, 0);
    point.circular_error_probability = 0.5f;
    points->points().push_back(point);
    map.maps().push_back(points);

    // Three feature layers, but only two image-feature setmapdata requests follow (kinds dbow and
    // marker), so one of these feature types produces no request.
    for (int featureType : {1, 2, 3}) {
        auto features = layer<obj::ImageFeaturesMapLayer>(obj::kImageFeaturesMapLayerType, "anything");
        features->setFeatureType(featureType);
        lp::ImageFeaturesObservation observation;
        observation.id = 10 + featureType;
        observation.features = {1, 2, 3};
        features->featureObservations().push_back(observation);
        map.maps().push_back(features);
    }

    auto areas = layer<obj::RectangleAreaMapLayer>(obj::kRectangleAreaMapLayerType, "rectangle_area");
    // The id travels in the request as "id". The two default areas go out whole, with partially
    // false.
    areas->setId("site-7");
    areas->areas().resize(2);
    map.maps().push_back(areas);
    map.maps().push_back(layer<obj::RectangleAreaMapLayer>(obj::kRectangleAreaMapLayerType, "other"));

    // Skipped with a warning. Every upload of this map that reaches its end logs that warning,
    // which is why the going-on cases below count it.
    auto unknown = boost::make_shared<obj::UnknownMapLayer>();
    unknown->setType("vnd.other/thing");
    unknown->data() = {1, 2, 3};
    map.maps().push_back(unknown);
    return map;
}

Json::Value exploreReply() {
    // A valid 2 x 2 explore bitmap that getmapdata returns, so the read-back at the end of each
    // upload converts without error.
    lp::BitmapMap bitmap = lp::BitmapMap::create();
    bitmap.setMapData(0, 0, 2, 2, 0.05f, {0, 0, 0, 0}, 0);
    return toJson<lp::Map>(bitmap);
}

// listen() logs one warning under this source; warnings() counts only what follows it.
const char* const kMarkerSource = "test.composite_map_upload";

class CompositeMapUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Replies are registered before connecting. The known area set here (x -1, height 4) is
        // what the read-back's getmapdata must ask within.
        acceptEverything();
        fake.on("getknownarea", FakeReply::result(parseJson(R"({"x":-1,"y":-2,"width":3,"height":4})")));
        fake.on("getmapdata", FakeReply::result(exploreReply()));
        platform = TeravineCorePlatform::connect("127.0.0.1", fake.port(), 60000);  // only against a hang
        listen();
    }
    // Detaches this test's recorder so it stops collecting records after the fixture is gone.
    void TearDown() override { kiro::system::util::LogManager::defaultManager()->removeAppender(appender); }

    void acceptEverything() {
        // Every write command of the upload answers accepted. SwallowAndStopRules calls this for
        // each case, so a case's script starts from an all-accepting controller and overrides one
        // command.
        for (const char* command : {"setpose", "setmapdata", "clearwalls", "addwalls", "clearlines",
                                    "addlines", "sethomepose", "setpois"}) {
            fake.on(command, FakeReply::result(kAccepted));
        }
    }
    // A fresh recorder of log records. Records still queued from earlier work (an earlier test's platform)
    // would reach it too, so it counts only what follows a marker logged now: the writer is first in,
    // first out.
    void listen() {
        // Without the removal, two recorders would be attached and the earlier one would keep
        // collecting.
        if (appender) kiro::system::util::LogManager::defaultManager()->removeAppender(appender);
        appender = boost::make_shared<kiro::test::RecordingLogAppender>();
        kiro::system::util::LogManager::defaultManager()->addAppender(appender);
        // The marker goes in after the recorder is attached, so the recorder sees it before
        // anything the test causes.
        kiro::system::util::LogManager::defaultManager()->log(kMarkerSource, kiro::system::util::LogLevelWarn,
                                                              "records from here on");
    }

    std::vector<std::string> commands() const {
        // Names of the requests recorded since the last clearRequests, in the order they arrived.
        std::vector<std::string> names;
        for (const RecordedRequest& r : fake.requests()) names.push_back(r.command);
        return names;
    }
    // Warnings logged so far, after waiting for `expected` of them to reach the recorder (the bound only
    // against a hang), or for 100 ms more when none are expected.
    std::vector<std::string> warnings(std::size_t expected) const {
        // Rescans every record on each pass, because records keep arriving from the writer. For
        // example, with expected 2 it returns as soon as two warnings follow the marker. With
        // expected 0 it returns after ten 10 ms passes, or after 30 s if the marker never shows.
        std::vector<std::string> texts;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; std::chrono::steady_clock::now() < giveUp; ++i) {
            texts.clear();
            bool marked = false;
            for (const auto& record : appender->records()) {
                if (!marked) {
                    // The marker is itself a warning, but it only sets `marked` and is never
                    // counted.
                    marked = record->getLogSource() == kMarkerSource;
                } else if (record->getLogLevel() == kiro::system::util::LogLevelWarn) {
                    texts.push_back(record->getStringOfLog());
                }
            }
            // `i >= 10` is reached only after ten sleeps, which is the extra 100 ms for the
            // none-expected case.
            if (marked && texts.size() >= expected && (expected > 0 || i >= 10)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return texts;
    }

    // Declared first, so it is built before the platform connects to it and destroyed after the
    // platform.
    FakeController fake;
    TeravineCorePlatform platform;
    boost::shared_ptr<kiro::test::RecordingLogAppender> appender;
};

// Sent unchanged as the setpose arguments, the first request of every upload.
const kiro::core::Pose kTargetPose(kiro::core::Location(1, 2, 0), kiro::core::Rotation(0.5, 0, 0));

TEST_F(CompositeMapUploadTest, EveryLayerTypeGoesOutInMapOrderAsItsOwnCommand) {
    // The order is the pose, then one command (or pair) per sent layer in map order, then
    // getknownarea and getmapdata for the read-back.
    platform.setCompositeMap(everyLayerMap(), kTargetPose);

    const std::vector<std::string> expected = {
        "setpose", "setmapdata", "clearwalls", "addwalls",   "clearlines", "addlines",     "sethomepose",
        "setpois", "setmapdata", "setmapdata", "setmapdata", "setmapdata", "getknownarea", "getmapdata"};
    EXPECT_EQ(expected, commands());
    const std::vector<RecordedRequest> sent = fake.requests();
    ASSERT_EQ(expected.size(), sent.size());

    // The pose goes out as exactly its own JSON.
    EXPECT_EQ(toJson<kiro::core::Pose>(kTargetPose), sent[0].args);

    // The explore grid: kind 0, type 0, whole map, its cells and geometry.
    const MapPackage grid = fromJson<MapPackage>(sent[1].args);
    EXPECT_EQ(lp::MapTypeBitmap, grid.type);
    EXPECT_EQ(lp::MapKindExploreMap, grid.kind);
    EXPECT_FALSE(grid.partially);
    ASSERT_TRUE(grid.map.isValid());
    EXPECT_EQ(Eigen::Vector2i(4, 3), grid.map.getMapDimension());
    // The origin's x and y come through; its z of 9 is not carried.
    EXPECT_FLOAT_EQ(-1.5f, grid.map.getMapPosition().x());
    EXPECT_FLOAT_EQ(2.0f, grid.map.getMapPosition().y());
    EXPECT_FLOAT_EQ(0.05f, grid.map.getMapResolution().x());
    EXPECT_EQ((std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), grid.map.getMapData());

    // Walls in the dictionary's text order, ids from the names ("x" gives 0), z dropped.
    const std::vector<kiro::core::Line> walls = fromJson<std::vector<kiro::core::Line> >(sent[3].args);
    ASSERT_EQ(3u, walls.size());
    // "10" sorts before "2" as text, and its coordinates are those of the replacing entry.
    EXPECT_EQ(10, walls[0].segmentId());
    EXPECT_EQ(2, walls[1].segmentId());
    EXPECT_EQ(0, walls[2].segmentId());
    EXPECT_FLOAT_EQ(1.5f, walls[0].startP().x());
    EXPECT_FLOAT_EQ(4.5f, walls[0].endP().y());

    EXPECT_EQ("virtual_track", sent[4].args["usage"].asString());
    EXPECT_EQ("virtual_track", sent[5].args["usage"].asString());
    // The tracks layer holds one line, so one line is added.
    EXPECT_EQ(1u, fromJson<std::vector<kiro::core::Line> >(sent[5].args).size());

    // The first home dock layer's entry (0.5, -0.5, yaw 3.0).
    EXPECT_DOUBLE_EQ(0.5, sent[6].args["x"].asDouble());
    EXPECT_DOUBLE_EQ(3.0, sent[6].args["yaw"].asDouble());
    // The POI payload is keyed by entry name.
    EXPECT_TRUE(sent[7].args["payload"].isMember("kitchen")) << sent[7].text;

    struct Expected {
        lp::MapType type;
        lp::MapKind kind;
        bool partially;
    };
    // The four setmapdata requests after setpois, at indices 8 to 11. Points and image features go
    // out as partial updates, and rectangle areas as a whole map.
    const Expected maps[] = {{lp::MapTypePoints, lp::MapKindUwbMap, true},
                             {lp::MapTypeImageFeatures, lp::MapKindDbowMap, true},
                             {lp::MapTypeImageFeatures, lp::MapKindMarkerMap, true},
                             {lp::MapTypeRectangleArea, lp::MapKindRectangleAreaMap, false}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Json::Value& args = sent[8 + i].args;
        EXPECT_EQ(maps[i].type, args["type"].asInt());
        EXPECT_EQ(maps[i].kind, args["kind"].asInt());
        EXPECT_EQ(maps[i].partially, args["partially"].asBool());
    }

    // The read-back asks for the known area and then for the explore map within it.
    EXPECT_EQ(0, sent[12].args["kind"].asInt());
    const MapPackage readBack = fromJson<MapPackage>(sent[13].args);
    EXPECT_EQ(lp::MapKindExploreMap, readBack.kind);
    // x -1 and height 4 come straight from the getknownarea reply set in SetUp.
    EXPECT_FLOAT_EQ(-1.0f, readBack.area.x());
    EXPECT_FLOAT_EQ(4.0f, readBack.area.height());
}

// The explore grid goes out without being copied into a map first: its request must still be, byte for
// byte, the one the platform's own map upload sends for the map bitmapOf makes of it.
TEST_F(CompositeMapUploadTest, ExploreGridGoesOutInTheBytesOfItsBitmapUpload) {
    struct Case {
        // `noisy` fills cells from a pseudo-random sequence; otherwise cells come in long runs of
        // two values.
        const char* name;
        int width;
        int height;
        bool noisy;
    };
    const Case cases[] = {{"no cells", 0, 0, true},
                          {"one cell", 1, 1, true},
                          {"odd sizes", 3, 5, true},
                          {"noisy", 131, 97, true},
                          {"run-heavy", 400, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto explore = layer<obj::GridMapLayer>(obj::kGridMapLayerType, "explore");
        // Not a float: the request carries what the float cast gives; y's resolution is not sent.
        explore->setOrigin(kiro::core::Location(-1.23456789012345, 2.000000123, 9));
        explore->setDimension(Eigen::Vector2i(c.width, c.height));
        explore->setResolution(Eigen::Vector2f(0.05f, 0.07f));
        // A fixed linear congruential sequence seeded with 5, taking the top byte of each state,
        // so each run sends the same cells.
        std::uint32_t state = 5;
        for (int i = 0; i < c.width * c.height; ++i) {
            state = state * 1664525u + 1013904223u;
            // In run mode, block i/1009 gives 0xFF when divisible by 3 and 0x7F otherwise. For
            // example, cells 0 to 1008 are 0xFF and cells 1009 to 2017 are 0x7F.
            explore->mapData().push_back(c.noisy ? static_cast<std::uint8_t>(state >> 24)
                                                 : static_cast<std::uint8_t>((i / 1009) % 3 ? 0x7F : 0xFF));
        }
        obj::CompositeMap map;
        map.maps().push_back(explore);
        // Clears the previous case's requests, so `sent` holds this case's composite upload and
        // then its direct upload.
        fake.clearRequests();
        platform.setCompositeMap(map, kTargetPose);
        // The reference request: bitmapOf's map sent through the platform's ordinary setMap.
        ASSERT_TRUE(platform.setMap(kiro::robot_platforms::detail::composite_map_transfer::bitmapOf(*explore),
                                    lp::MapTypeBitmap, lp::MapKindExploreMap, false));
        const std::vector<RecordedRequest> sent = fake.requests("setmapdata");
        ASSERT_EQ(2u, sent.size());
        // Equal up to the request id, the frame's last member.
        const std::string composite = sent[0].text.substr(0, sent[0].text.find("\"request_id\""));
        const std::string own = sent[1].text.substr(0, sent[1].text.find("\"request_id\""));
        // The size check reports a length mismatch plainly before the full comparison.
        EXPECT_EQ(own.size(), composite.size());
        EXPECT_TRUE(own == composite) << own.substr(0, 200) << "\n" << composite.substr(0, 200);
    }
}

TEST_F(CompositeMapUploadTest, EmptyMapSetsThePoseAndReadsBack) {
    // With no layers only the pose and the read-back are sent, and there is no unknown-layer
    // warning.
    platform.setCompositeMap(obj::CompositeMap(), kTargetPose);
    EXPECT_EQ((std::vector<std::string>{"setpose", "getknownarea", "getmapdata"}), commands());
}

TEST_F(CompositeMapUploadTest, RefusedPoseStopsEverythingWithAWarning) {
    // Once the pose is refused, no layer is sent and no read-back is made. The call returns
    // normally and logs one warning.
    fake.on("setpose", FakeReply::result(kRefused));
    platform.setCompositeMap(everyLayerMap(), kTargetPose);
    EXPECT_EQ(std::vector<std::string>{"setpose"}, commands());
    const std::vector<std::string> warned = warnings(1);
    ASSERT_EQ(1u, warned.size());
    EXPECT_NE(std::string::npos, warned[0].find("refused the pose")) << warned[0];
}

// Which failures the upload swallows (with a warning) and goes on, and which end it.
TEST_F(CompositeMapUploadTest, SwallowAndStopRules) {
    struct Case {
        const char* name;
        std::function<void(FakeController&)> script;
        // Each case replaces replies through its script.
        std::vector<std::string> expected;  // commands sent
        bool throws;
        std::size_t warnings;  // an upload that goes on to the end also warns of the unknown layer
    };
    // The full command sequence of everyLayerMap, which the case expectations are cut from.
    const std::vector<std::string> all = {
        "setpose", "setmapdata", "clearwalls", "addwalls",   "clearlines", "addlines",     "sethomepose",
        "setpois", "setmapdata", "setmapdata", "setmapdata", "setmapdata", "getknownarea", "getmapdata"};
    // Drops the listed indices; for example, without({3}) removes "addwalls".
    auto without = [&all](std::initializer_list<std::size_t> drop) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (std::find(drop.begin(), drop.end(), i) == drop.end()) out.push_back(all[i]);
        }
        return out;
    };
    // setmapdata answers by kind so that one layer can fail alone.
    auto failKind = [](int kind, FakeReply failure) {
        return [kind, failure](FakeController& f) {
            f.on("setmapdata", [kind, failure](const RecordedRequest& r) {
                // Answers each setmapdata by its kind argument, so one layer's request fails while
                // the others are accepted.
                return r.args["kind"].asInt() == kind ? failure : FakeReply::result(kAccepted);
            });
        };
    };
    // Stopping cases throw, cut the sequence just after the failed command and warn nothing.
    // Swallowed ones send all commands except any that depend on the failed one, and warn twice:
    // the failure plus the unknown layer. Unsupported commands add the connection's own warning,
    // for three.
    const std::vector<Case> cases = {
        {"grid upload fails: stops", failKind(0, FakeReply::error("operation_fail")),
         std::vector<std::string>(all.begin(), all.begin() + 2), true, 0},
        {"grid refused: goes on", failKind(0, FakeReply::result(kRefused)), all, false, 2},
        {"clearing walls refused: no addwalls",
         [](FakeController& f) { f.on("clearwalls", FakeReply::result(kRefused)); }, without({3}), false, 2},
        {"clearing walls fails: stops",
         [](FakeController& f) { f.on("clearwalls", FakeReply::error("operation_fail")); },
         std::vector<std::string>(all.begin(), all.begin() + 3), true, 0},
        {"clearing tracks fails: swallowed",
         [](FakeController& f) { f.on("clearlines", FakeReply::error("operation_fail")); }, without({5}),
         false, 2},
        {"adding tracks fails: swallowed",
         [](FakeController& f) { f.on("addlines", FakeReply::error("invalid_arguments")); }, all, false, 2},
        // An unsupported command is also named by the connection's own warning.
        {"home dock unsupported: swallowed",
         [](FakeController& f) { f.on("sethomepose", FakeReply::error("unsupported_command")); }, all, false,
         3},
        {"home dock fails otherwise: stops",
         [](FakeController& f) { f.on("sethomepose", FakeReply::error("operation_fail")); },
         std::vector<std::string>(all.begin(), all.begin() + 7), true, 0},
        {"points of interest unsupported: swallowed",
         [](FakeController& f) { f.on("setpois", FakeReply::error("unsupported_command")); }, all, false, 3},
        {"points map fails: swallowed", failKind(20, FakeReply::error("operation_fail")), all, false, 2},
        {"image features fail: swallowed", failKind(50, FakeReply::error("out_of_resource")), all, false, 2},
        {"rectangle areas fail: swallowed", failKind(80, FakeReply::error("operation_fail")), all, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs on a newly connected platform.
        platform = TeravineCorePlatform::connect("127.0.0.1", fake.port(), 60000);
        acceptEverything();
        c.script(fake);
        // Cleared after reconnecting and scripting, so only this case's upload is compared.
        fake.clearRequests();
        listen();
        if (c.throws) {
            EXPECT_THROW(platform.setCompositeMap(everyLayerMap(), kTargetPose),
                         kiro::system::detail::ExceptionBase);
        } else {
            EXPECT_NO_THROW(platform.setCompositeMap(everyLayerMap(), kTargetPose));
        }
        EXPECT_EQ(c.expected, commands());
        // With zero warnings expected this waits about 100 ms, so late warnings are still counted.
        EXPECT_EQ(c.warnings, warnings(c.warnings).size());
    }
}

TEST_F(CompositeMapUploadTest, TrackFailureAfterTheConnectionIsLostIsSwallowedAndTheNextLayerFails) {
    // The fake drops the connection when clearlines arrives.
    fake.on("clearlines", FakeReply::closeConnection());
    try {
        platform.setCompositeMap(everyLayerMap(), kTargetPose);
        // Reached only if setCompositeMap returned normally.
        ADD_FAILURE() << "the upload went on after the connection was lost";
    } catch (const kiro::system::detail::ExceptionBase& e) {
        EXPECT_TRUE(e.getName() == "ConnectionFailException" || e.getName() == "ConnectionLostException")
            << e.what();
    }
    // The home dock (next layer) met the lost connection and ended the upload.
    EXPECT_EQ((std::vector<std::string>{"setpose", "setmapdata", "clearwalls", "addwalls", "clearlines"}),
              commands());
}

TEST_F(CompositeMapUploadTest, ReadBackIsRetriedAfterAPauseOnOperationFailThenSucceeds) {
    // The two queued failures answer the first two getmapdata requests; the third gets SetUp's
    // valid reply.
    fake.queue("getmapdata", FakeReply::error("operation_fail"));
    fake.queue("getmapdata", FakeReply::error("operation_fail"));
    platform.setCompositeMap(obj::CompositeMap(), kTargetPose);
    EXPECT_EQ((std::vector<std::string>{"setpose", "getknownarea", "getmapdata", "getmapdata", "getmapdata"}),
              commands());
    // One warning for each failed attempt.
    EXPECT_EQ(2u, warnings(2).size());
    // Retries without their pause would hammer a controller that is still settling the map.
    const std::vector<double> gaps = kiro::test::gapsMs(fake.requests("getmapdata"));
    // Three getmapdata requests give two gaps.
    ASSERT_EQ(2u, gaps.size());
    for (double gap : gaps) EXPECT_GE(gap, 100.0);
}

TEST_F(CompositeMapUploadTest, KnownAreaFailureIsRetriedAndAskedAgainOnTheNextUpload) {
    // Only the first getknownarea fails. It is asked again within the same upload, and the second
    // upload asks afresh instead of reusing the area.
    fake.queue("getknownarea", FakeReply::error("operation_fail"));
    platform.setCompositeMap(obj::CompositeMap(), kTargetPose);
    platform.setCompositeMap(obj::CompositeMap(), kTargetPose);
    EXPECT_EQ((std::vector<std::string>{"setpose", "getknownarea", "getknownarea", "getmapdata", "setpose",
                                        "getknownarea", "getmapdata"}),
              commands());
}

TEST_F(CompositeMapUploadTest, EndlessOperationFailOfTheReadBackReachesTheCaller) {
    // Every getmapdata fails. After five attempts the failure reaches the caller, and getknownarea
    // is not repeated.
    fake.on("getmapdata", FakeReply::error("operation_fail"));
    EXPECT_THROW(platform.setCompositeMap(obj::CompositeMap(), kTargetPose), rp::OperationFailException);
    EXPECT_EQ(5u, fake.requests("getmapdata").size());
    EXPECT_EQ(1u, fake.requests("getknownarea").size());
}

// The read-back's map is not kept, but a reply that would not convert to one must fail the upload as
// it fails getMap; one that converts must not.
TEST_F(CompositeMapUploadTest, ReadBackFailsForExactlyTheRepliesGetMapRefuses) {
    // exploreReply with one member replaced. For example, dimension_x 3 over 2 rows asks for 6
    // cells while only 4 are present.
    auto with = [](const char* name, const Json::Value& member) {
        Json::Value reply = exploreReply();
        reply[name] = member;
        return reply;
    };
    lp::BitmapMap large = lp::BitmapMap::create();
    // 300 x 200 matches the 60000 cells given.
    large.setMapData(-3, 4, 300, 200, 0.05f, std::vector<std::uint8_t>(60000, 0x7F), 9);
    lp::BitmapMap empty = lp::BitmapMap::create();
    empty.setMapData(0, 0, 0, 0, 0.05f, {}, 0);
    const struct Case {
        const char* name;
        Json::Value reply;
        bool fails;
    } cases[] = {
        {"2 x 2 grid", exploreReply(), false},
        {"300 x 200 grid", toJson<lp::Map>(large), false},
        {"no cells", toJson<lp::Map>(empty), false},
        {"cells not a string", with("map_data", Json::Value(5)), true},
        {"cells not a byte string", with("map_data", Json::Value("!!!!")), true},
        {"cells fewer than the dimensions", with("dimension_x", Json::Value(3)), true},
        {"negative dimension", with("dimension_y", Json::Value(-2)), true},
        {"dimensions above the cell cap", with("dimension_x", Json::Value(1 << 30)), true},
        {"position not a number", with("real_x", Json::Value("left")), true},
        {"points map", parseJson(R"({"type":1,"points":[]})"), false},
        {"points map with a bad point", parseJson(R"({"type":1,"points":[7]})"), true},
        {"not an object", Json::Value(7), true},
    };
    // The same rectangle as SetUp's getknownarea reply.
    const kiro::core::RectangleF area(-1, -2, 3, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.on("getmapdata", FakeReply::result(c.reply));
        bool getMapFailed = false;
        try {
            // getMap's outcome is the reference; the ASSERT below also checks the table against it
            // before the upload is tried.
            platform.getMap(lp::MapTypeBitmap, area, lp::MapKindExploreMap);
        } catch (const rp::ParseInvalidException&) {
            getMapFailed = true;
        }
        ASSERT_EQ(c.fails, getMapFailed);
        if (c.fails) {
            EXPECT_THROW(platform.setCompositeMap(obj::CompositeMap(), kTargetPose),
                         rp::ParseInvalidException);
        } else {
            EXPECT_NO_THROW(platform.setCompositeMap(obj::CompositeMap(), kTargetPose));
        }
    }
}

TEST_F(CompositeMapUploadTest, OtherReadBackFailuresPassAtOnce) {
    // invalid_arguments is not retried: one getknownarea, and the exception passes through
    // unchanged.
    fake.on("getknownarea", FakeReply::error("invalid_arguments"));
    EXPECT_THROW(platform.setCompositeMap(obj::CompositeMap(), kTargetPose), rp::InvalidArgumentsException);
    EXPECT_EQ((std::vector<std::string>{"setpose", "getknownarea"}), commands());
}

// The layer of `map` with `usage`, as its class.
template <class L>
L& layerOf(obj::CompositeMap& map, const char* usage) {
    // Returns the first layer with that usage. The reference dynamic_cast throws std::bad_cast for
    // the wrong class, and logic_error is thrown when no layer matches.
    for (const auto& l : map.maps()) {
        if (l->usage() == usage) return dynamic_cast<L&>(*l);
    }
    throw std::logic_error(usage);
}

// Text in a map is the caller's bytes (the controller's tools write GBK, and the map file does not check
// its strings): points of interest with GBK and lone-high-byte names, tags and metadata, a GBK layer name
// and rectangle-area id go out whole, every request of the upload is sent, and what the controller
// received reads back the same.
TEST_F(CompositeMapUploadTest, GbkTextUploadsWholeWithItsBytesAndReadsBackEqual) {
    const std::string gbk = "\xd6\xd0\xce\xc4";
    const std::string lone = "\xd6";
    obj::CompositeMap map = everyLayerMap();
    obj::PoseMapLayer& pois = layerOf<obj::PoseMapLayer>(map, "point_of_interest");
    pois.setName(gbk);
    obj::PoseEntry entry = poseEntry(gbk, 1.5, -2, 0.5);
    // Tags and metadata also carry bytes above 0x7F.
    entry.tags = {lone, "caf\xe9"};
    entry.metadata[gbk] = lone;
    pois.poses()[gbk] = entry;
    // Adds two more entries to the layer, one keyed by the single high byte.
    pois.poses()[lone] = poseEntry(lone, 3, 4, 1);
    // The rectangle area's id joins both strings.
    layerOf<obj::RectangleAreaMapLayer>(map, "rectangle_area").setId(gbk + lone);

    platform.setCompositeMap(map, kTargetPose);

    EXPECT_EQ((std::vector<std::string>{"setpose", "setmapdata", "clearwalls", "addwalls", "clearlines",
                                        "addlines", "sethomepose", "setpois", "setmapdata", "setmapdata",
                                        "setmapdata", "setmapdata", "getknownarea", "getmapdata"}),
              commands());
    const std::vector<RecordedRequest> sentPois = fake.requests("setpois");
    ASSERT_EQ(1u, sentPois.size());
    const std::string& text = sentPois[0].text;
    // Each sequence must appear byte for byte in the raw request text: the keys, the tags array
    // and the metadata object, unchanged.
    for (const std::string& bytes :
         {"\"" + gbk + "\":{", "\"" + lone + "\":{", "[\"" + lone + "\",\"caf\xe9\"]",
          "{\"" + gbk + "\":\"" + lone + "\"}"}) {
        EXPECT_NE(std::string::npos, text.find(bytes)) << bytes;
    }
    const std::vector<RecordedRequest> sentMaps = fake.requests("setmapdata");
    // The last of the five setmapdata requests is the rectangle area.
    ASSERT_EQ(5u, sentMaps.size());
    EXPECT_NE(std::string::npos, sentMaps[4].text.find("\"id\":\"" + gbk + lone + "\"")) << sentMaps[4].text;

    // getpois is answered with what setpois sent, so the comparison is between the layer's poses
    // and what round-trips.
    fake.on("getpois", FakeReply::result(sentPois[0].args));
    typedef std::map<std::string, obj::PoseEntry> Pois;
    EXPECT_EQ(toJson<Pois>(pois.poses()), toJson<Pois>(platform.getPois()));
}

// Input that the upload would refuse on the way is refused before its first request, so the robot keeps
// its pose and its maps; the cap is on the explore grid only, which is the grid that goes out.
TEST_F(CompositeMapUploadTest, ExploreGridAboveTheCellCapIsRefusedWithNothingSent) {
    namespace util = kiro::system::util;
    // Lowered to 100 cells for this test. Only non-fatal checks run in the loop, so the restore at
    // the end is reached.
    const std::uint64_t previousCap = util::maxGridCells();
    util::setMaxGridCells(100);
    struct Case {
        const char* name;
        const char* usage;
        int width;
        int height;
        std::size_t cells;
        bool refused;
    };
    // 20 x 10 is 200 cells, above 100. "more cells" keeps 1 x 1 dimensions but holds 101 bytes, so
    // the data length is checked too. 10 x 10 equal to the cap passes.
    const Case cases[] = {
        {"dimensions above the cap", "explore", 20, 10, 200, true},
        {"negative dimension", "explore", -1, 10, 0, true},
        {"more cells than the cap", "explore", 1, 1, 101, true},
        {"at the cap", "explore", 10, 10, 100, false},
        {"sweep grid above the cap: not sent", "sweep", 20, 10, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The grid comes last: its check must still precede the pose.
        obj::CompositeMap map = everyLayerMap();
        auto grid = layer<obj::GridMapLayer>(obj::kGridMapLayerType, c.usage);
        grid->setDimension(Eigen::Vector2i(c.width, c.height));
        grid->mapData().assign(c.cells, 0x7F);
        map.maps().push_back(grid);
        fake.clearRequests();
        if (c.refused) {
            EXPECT_THROW(platform.setCompositeMap(map, kTargetPose), std::length_error);
            EXPECT_EQ(0u, fake.requestCount());
        } else {
            EXPECT_NO_THROW(platform.setCompositeMap(map, kTargetPose));
            // For explore: the map's own four setmapdata requests plus the original explore grid
            // and this one, giving 6. A sweep grid adds none, giving 5.
            EXPECT_EQ(std::string(c.usage) == "explore" ? 6u : 5u, fake.requests("setmapdata").size());
            EXPECT_EQ(1u, fake.requests("getmapdata").size());
        }
    }
    util::setMaxGridCells(previousCap);
}

// A layer whose type the upload does not send (one built in code without setType, or a section the
// reader did not know) is skipped, with a warning that says which layer it was.
TEST_F(CompositeMapUploadTest, LayerOfATypeNotSentIsSkippedWithAWarningNamingIt) {
    obj::CompositeMap map;
    // No setType, so its type is the empty string and the upload does not send it.
    auto untyped = boost::make_shared<obj::PoseMapLayer>();
    untyped->setName("site pois");
    untyped->setUsage("point_of_interest");
    untyped->poses()["kitchen"] = poseEntry("kitchen", 4, 5, 0.25);
    map.maps().push_back(untyped);
    auto unknown = boost::make_shared<obj::UnknownMapLayer>();
    unknown->setName("extra");
    unknown->setUsage("notes");
    unknown->setType("vnd.other/thing");
    map.maps().push_back(unknown);

    platform.setCompositeMap(map, kTargetPose);

    // Both layers are skipped, so only the pose and the read-back go out.
    EXPECT_EQ((std::vector<std::string>{"setpose", "getknownarea", "getmapdata"}), commands());
    const std::vector<std::string> warned = warnings(2);
    ASSERT_EQ(2u, warned.size());
    EXPECT_NE(std::string::npos, warned[0].find("layer \"site pois\" (usage \"point_of_interest\")"))
        << warned[0];
    EXPECT_NE(std::string::npos, warned[0].find("type \"\"")) << warned[0];
    EXPECT_NE(std::string::npos, warned[1].find("layer \"extra\" (usage \"notes\")")) << warned[1];
    EXPECT_NE(std::string::npos, warned[1].find("type \"vnd.other/thing\"")) << warned[1];
}

}  // namespace
