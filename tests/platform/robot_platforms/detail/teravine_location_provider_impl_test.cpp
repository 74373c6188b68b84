// kiro:threaded
// The location provider over the client, reached through the core platform: the operational map
// (kind 60) derived on the client, and the operations answered without a request. Reached through the
// agent platform: the map upload, whose binary package refuses a map it cannot carry.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kiro/algorithm/operational_map_filter.h"
#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"
#include "kiro/robot_platforms/detail/objects/map_package.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/teravine_agent_platform.h"
#include "kiro/robot_platforms/teravine_core_platform.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"
#include "kiro/system/serialization/json_serialization.h"
#include "support/fake_controller.h"
#include "support/fake_rest_controller.h"
#include "support/sample_maps.h"
#include "support/scratch_directory.h"
#include "support/test_tls.h"

namespace {

namespace lp = kiro::features::location_provider;
using kiro::robot_platforms::TeravineCorePlatform;
using kiro::system::serialization::toJson;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;

// A 12 x 10 grid of value 100 with isolated cells of 200 (negative as signed bytes), which the default
// (conditional median) filter replaces near a track.
lp::BitmapMap exploreMap() {
    // This makes 120 cells of 100. Every fifth index (0, 5, 10, ... 115) is set to 200, which
    // gives 24 marked cells. Because the row width is 12, no two marked cells are neighbours in a
    // row or a column.
    std::vector<std::uint8_t> cells(12 * 10, 100);
    for (std::size_t i = 0; i < cells.size(); i += 5) cells[i] = 200;
    lp::BitmapMap map = lp::BitmapMap::create();
    // Twelve by ten cells at 0.1 cover 1.2 by 1.0, the rectangle that operationalMap requests and
    // that the getmapdata area width is checked against.
    map.setMapData(0.0f, 0.0f, 12, 10, 0.1f, cells, 0);
    return map;
}

// A single track along y = 0.5, from x 0.1 to x 1.1, running across the middle of the map.
const std::vector<kiro::core::Line> kTracks = {kiro::core::Line({0.1f, 0.5f}, {1.1f, 0.5f}, 1)};

Json::Value linesReply(const std::vector<kiro::core::Line>& lines) {
    // The tracks go under "lines", the shape the fake's getlines reply uses.
    Json::Value reply;
    reply["lines"] = toJson<std::vector<kiro::core::Line> >(lines);
    return reply;
}

// What the filter makes of the explore map with these settings: the oracle for the derived map.
std::vector<std::uint8_t> filtered(int windowSize, float expandRadius, float forcePurgeRadius, int mode,
                                   const std::vector<kiro::core::Line>& tracks) {
    // Runs the library filter locally on a fresh explore map, so the platform's derived map is
    // compared with the same algorithm rather than with fixed bytes.
    lp::Map map = exploreMap();
    kiro::algorithm::OperationalMapFilterParameters params;
    params.windowSize = windowSize;
    params.expandRadius = expandRadius;
    params.forcePurgeRadius = forcePurgeRadius;
    params.mode = mode;
    kiro::algorithm::filterOperationalMap(tracks, map, params);
    return map.getMapData();
}

class LocationProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts with the explore map and the single track registered. Tests override
        // these replies before they make requests.
        fake.on("getmapdata", FakeReply::result(toJson<lp::Map>(exploreMap())));
        fake.on("getlines", FakeReply::result(linesReply(kTracks)));
        platform = TeravineCorePlatform::connect("127.0.0.1", fake.port(), 30000);
    }
    std::vector<std::uint8_t> operationalMap() {
        // Requests the operational kind over the whole 1.2 by 1.0 area. The platform builds this
        // kind from other requests instead of asking for it directly.
        return platform
            .getMap(lp::MapTypeBitmap, kiro::core::RectangleF(0, 0, 1.2f, 1.0f), lp::MapKindOperationalMap)
            .getMapData();
    }

    FakeController fake;
    TeravineCorePlatform platform;
};

TEST_F(LocationProviderTest, OperationalMapIsDerivedFromKindZeroConfigurationAndTracks) {
    // The reply is a JSON string holding the text "{}", so the configuration arrives as text that
    // the platform parses. An empty object leaves every filter setting at its default.
    fake.on("getrobotconfig", FakeReply::result(Json::Value("{}")));
    const std::vector<std::uint8_t> cells = operationalMap();

    const std::vector<RecordedRequest> sent = fake.requests();
    // Exactly three requests go out, in this order: the kind 0 map over the requested area, the
    // configuration, and the virtual tracks. No request names the operational kind itself.
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ("getmapdata", sent[0].command);
    EXPECT_EQ(0, sent[0].args["kind"].asInt());
    EXPECT_FLOAT_EQ(1.2f, sent[0].args["area"]["width"].asFloat());
    EXPECT_EQ("getrobotconfig", sent[1].command);
    EXPECT_EQ("getlines", sent[2].command);
    EXPECT_EQ("virtual_track", sent[2].args["usage"].asString());

    // By the parameters of filtered(), the defaults are window size 1, expand radius 0.8, force
    // purge radius -1 and mode 2, applied with the fixture's track.
    EXPECT_EQ(filtered(1, 0.8f, -1.0f, 2, kTracks), cells);
    // Checks that the filter actually changed cells, so the equality above cannot hold just
    // because the map was left unchanged.
    EXPECT_NE(exploreMap().getMapData(), cells);
}

TEST_F(LocationProviderTest, ConfigurationSettingsReachTheFilter) {
    struct Case {
        const char* name;
        std::string config;
        std::vector<std::uint8_t> expected;
    };
    // Unparseable text, a missing section and a null section all fall back to the defaults. A
    // present section overrides only the settings it names, so "expand radius only" keeps window 1
    // and force purge -1.
    const std::vector<Case> cases = {
        {"not JSON", "mapping: {", filtered(1, 0.8f, -1.0f, 2, kTracks)},
        {"no section", R"({"mapping": {"other": 1}})", filtered(1, 0.8f, -1.0f, 2, kTracks)},
        {"section null", R"({"mapping": {"operational_map_filter_parameters": null}})",
         filtered(1, 0.8f, -1.0f, 2, kTracks)},
        {"expand radius only",
         R"({"mapping": {"operational_map_filter_parameters": {"map_filter_expand_radius": 0.25}}})",
         filtered(1, 0.25f, -1.0f, 2, kTracks)},
        {"all three",
         R"({"mapping": {"operational_map_filter_parameters": {"map_filter_window_size": 3,
             "map_filter_expand_radius": 0.5, "map_filter_force_purge_radius": 0.15}}})",
         filtered(3, 0.5f, 0.15f, 2, kTracks)},
    };
    // The settings make a difference on this map, so each row tells them apart.
    EXPECT_NE(cases[0].expected, cases[3].expected);
    EXPECT_NE(cases[0].expected, cases[4].expected);
    EXPECT_NE(cases[3].expected, cases[4].expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the configuration reply changes per row; the fixture's map and track replies stay.
        fake.on("getrobotconfig", FakeReply::result(Json::Value(c.config)));
        // Each row gets its own result, so every call must request the configuration again instead
        // of reusing the previous one.
        EXPECT_EQ(c.expected, operationalMap());
    }
}

TEST_F(LocationProviderTest, WithoutTracksTheOperationalMapIsTheExploreMap) {
    fake.on("getrobotconfig", FakeReply::result(Json::Value("{}")));
    // With an empty track list, the filter leaves the explore map as it was.
    fake.on("getlines", FakeReply::result(linesReply({})));
    EXPECT_EQ(exploreMap().getMapData(), operationalMap());
}

TEST_F(LocationProviderTest, OperationalMapFailures) {
    {
        SCOPED_TRACE("a setting of the wrong kind: no tracks request");
        // Clears earlier requests so the getlines count below covers only this block.
        fake.clearRequests();
        fake.on(
            "getrobotconfig",
            FakeReply::result(Json::Value(
                R"({"mapping": {"operational_map_filter_parameters": {"map_filter_window_size": "3"}}})")));
        // A window size given as the string "3" instead of a number is rejected with
        // runtime_error. The rejection happens before the tracks are requested.
        EXPECT_THROW(operationalMap(), std::runtime_error);
        EXPECT_EQ(0u, fake.requests("getlines").size());
    }
    {
        SCOPED_TRACE("the configuration request fails: no tracks request");
        fake.clearRequests();
        fake.on("getrobotconfig", FakeReply::error("operation_fail"));
        // The controller's operation_fail error surfaces as its own exception type, also before
        // any tracks request.
        EXPECT_THROW(operationalMap(), kiro::robot_platforms::OperationFailException);
        EXPECT_EQ(0u, fake.requests("getlines").size());
    }
}

TEST_F(LocationProviderTest, OtherKindsAskTheControllerDirectly) {
    // The explore kind, even with an empty rectangle, goes straight to getmapdata: one request,
    // and the reply's cells come back unchanged.
    const lp::Map map = platform.getMap(lp::MapTypeBitmap, kiro::core::RectangleF(), lp::MapKindExploreMap);
    EXPECT_EQ(exploreMap().getMapData(), map.getMapData());
    ASSERT_EQ(1u, fake.requestCount());
    EXPECT_EQ("getmapdata", fake.requests()[0].command);
}

// Over the agent platform a map goes out as a binary package whose type 0 (bitmap) carries a grid: a
// bitmap map's cells or a points map's rendering. An image-features or rectangle-area map holds no grid;
// as type 0 it would go out as an empty one, which (not partially) replaces the controller's whole map.
// It is refused before anything is sent, as types 1 to 3 refuse a map of another class.
TEST(AgentLocationProviderTest, MapWithoutAGridIsRefusedAsABitmapWithNothingSent) {
    namespace rp = kiro::robot_platforms;
    const std::string route = "/teravine/locationprovider/map";
    kiro::test::ScratchDirectory scratch;
    rp::TeravineAgentTlsOptions tls;
    tls.caFile = scratch.file("ca.pem");
    kiro::test::TestTls::writeFile(tls.caFile, kiro::test::TestTls::instance().caPem());
    // The fake speaks TLS, so the test CA is first written to a file that the client's options
    // point at.
    kiro::test::FakeRestController fake{kiro::test::FakeRestController::Tls};
    // Any upload posted to the route is answered with true.
    fake.on("POST", route, kiro::test::FakeHttpReply::json(Json::Value(true)));
    const rp::TeravineAgentPlatform platform =
        rp::TeravineAgentPlatform::connect("127.0.0.1", fake.port(), tls);

    // Two located points, each with an error value, enough for the package to carry a non-empty
    // grid.
    lp::PointsMap points = lp::PointsMap::create(5);
    points.resize(2);
    points.at(0).location = kiro::core::Location(1, 1, 0);
    points.at(0).circular_error_probability = 0.2f;
    points.at(1).location = kiro::core::Location(1.5, 1.2, 0);
    points.at(1).circular_error_probability = 0.1f;

    // Both grids go out as type 0, each as it is (the points rendered).
    const struct {
        const char* what;
        lp::Map map;
    } grids[] = {{"bitmap map", exploreMap()}, {"points map", points}};
    for (const auto& c : grids) {
        SCOPED_TRACE(c.what);
        fake.clearRequests();
        // Each grid map must be accepted and posted once, as a whole-map package of type 0.
        EXPECT_TRUE(platform.setMap(c.map, lp::MapTypeBitmap, lp::MapKindExploreMap, false));
        const std::vector<kiro::test::RecordedHttpRequest> sent = fake.requests("POST", route);
        ASSERT_EQ(1u, sent.size());
        // The binary body is decoded with MapPackage::readFrom, so the test inspects what actually
        // went over the wire.
        std::vector<unsigned char> body(sent[0].body.begin(), sent[0].body.end());
        kiro::system::serialization::BufferStreamAdaptor stream(body);
        kiro::robot_platforms::detail::objects::MapPackage package;
        ASSERT_TRUE(package.readFrom(stream));
        EXPECT_EQ(lp::MapTypeBitmap, package.type);
        EXPECT_FALSE(package.partially);
        EXPECT_EQ(c.map.getMapDimension().x(), package.map.getMapDimension().x());
        EXPECT_EQ(c.map.getMapDimension().y(), package.map.getMapDimension().y());
        // A non-empty grid is what separates these two maps from the refused ones below.
        EXPECT_FALSE(package.map.getMapData().empty());
        // For the points map, the sent grid equals that map's own getMapData, which is its
        // rendering.
        EXPECT_EQ(c.map.getMapData(), package.map.getMapData());
    }

    const lp::ImageFeaturesMap features = kiro::test::oneFrameFeaturesMap(3, 1, {1, 2});
    const lp::RectangleAreaMap areas = kiro::test::oneAreaMap(4);
    const struct {
        const char* what;
        lp::Map map;
        lp::MapType type;
    } refused[] = {
        {"image features as a bitmap", features, lp::MapTypeBitmap},
        {"rectangle areas as a bitmap", areas, lp::MapTypeBitmap},
        {"points as rectangle areas", points, lp::MapTypeRectangleArea},
    };
    // Cleared once before the loop, so the final count covers all three refusals together.
    fake.clearRequests();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(platform.setMap(c.map, c.type, lp::MapKindExploreMap, false),
                     rp::InvalidArgumentsException);
    }
    // No request at all was recorded, so every refusal happens before anything is sent.
    EXPECT_EQ(0u, fake.requestCount());
}

}  // namespace
