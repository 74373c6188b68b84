// The console tool's measurements in process: the zone vector and signed distance, reading the
// targets of a composite map, the laser window arithmetic and the relocalization test's retry loop
// against the fake controller.

#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tool_fixtures.h"
#include "app/tool_process.h"
#include "locator_tool.h"
#include "support/cout_capture.h"
#include "support/fake_controller.h"
#include "support/loopback_listener.h"
#include "support/request_spacing.h"

namespace {

using kiro::app::LocatorTool;
using kiro::core::Location;
using kiro::core::Pose;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::SamplingRun;
using kiro::test::ScanPoint;

using kiro::test::CoutCapture;

// Builds a pose at (x, y, 0) with a zero rotation; the zone and distance tests read only
// positions.
Pose at(double x, double y) {
    return Pose(Location(x, y, 0), kiro::core::Rotation(0, 0, 0));
}

// With both z1 and z2 the zone vector is z2 minus z1, so (4, 6) − (1, 2) gives (3, 4). With only
// one of them it is that point taken from the origin, and with neither it is zero. Any other
// target, such as "a", is ignored.
TEST(LocatorToolZoneVector, FollowsZ1AndZ2) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Pose>> targets;
        float x, y;
    };
    const Case cases[] = {
        {"z1 and z2: from z1 to z2", {{"z1", at(1, 2)}, {"z2", at(4, 6)}, {"a", at(9, 9)}}, 3, 4},
        {"z1 only: from the origin to z1", {{"z1", at(1.5, -2)}}, 1.5f, -2},
        {"z2 only: from the origin to z2", {{"z2", at(3, 1)}}, 3, 1},
        {"neither: zero", {{"a", at(3, 1)}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh tool, so targets cannot leak between cases. connect is not
        // called, so only mapState is touched.
        LocatorTool tool("127.0.0.1", 1);
        // Targets are written straight into mapState, skipping map loading, so computeZoneVector
        // sees exactly the case's names.
        for (const auto& t : c.targets) tool.mapState.targets[t.first] = t.second;
        tool.computeZoneVector();
        EXPECT_FLOAT_EQ(c.x, tool.mapState.zoneVector.x());
        EXPECT_FLOAT_EQ(c.y, tool.mapState.zoneVector.y());
    }
}

// computeZoneVector also writes to the targets: when z2 is absent it is inserted at the origin,
// but no area is made for it. Targets and targetAreas can therefore differ by that one name.
TEST(LocatorToolZoneVector, MissingZ2BecomesATargetAtTheOriginWithAZeroArea) {
    LocatorTool tool("127.0.0.1", 1);
    tool.mapState.targets["a"] = at(3, 1);
    tool.computeZoneVector();
    ASSERT_EQ(1u, tool.mapState.targets.count("z2"));
    EXPECT_EQ(0.0, tool.mapState.targets["z2"].x());
    EXPECT_EQ(0.0, tool.mapState.targets["z2"].y());
    EXPECT_EQ(0u, tool.mapState.targetAreas.count("z2"));
}

// The size is the full three-dimensional distance from bestLocation to the target. The sign is
// positive only when the step from the best location to the target has a strictly positive dot
// product with the zone vector. A zero product, from a zero zone or a sideways step, gives a
// negative result.
TEST(LocatorToolDistance, IsSignedByTheSideOfTheZoneVector) {
    struct Case {
        const char* what;
        Location best;
        float zoneX, zoneY;
        float expected;
    };
    // Target at (2, 0, 0).
    const Case cases[] = {
        {"before the target along the zone", Location(1, 0, 0), 1, 0, 1.0f},
        {"beyond the target", Location(3, 0, 0), 1, 0, -1.0f},
        {"zone pointing back", Location(1, 0, 0), -1, 0, -1.0f},
        {"zero zone vector: always negative", Location(1, 0, 0), 0, 0, -1.0f},
        {"across the zone (dot product 0): negative", Location(2, 1, 0), 1, 0, -1.0f},
        {"three-dimensional distance", Location(1, 0, 2), 1, 0, std::sqrt(5.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocatorTool tool("127.0.0.1", 1);
        tool.mapState.targets["t"] = at(2, 0);
        tool.mapState.zoneVector = kiro::core::Point(c.zoneX, c.zoneY);
        tool.bestLocation.location = c.best;
        // Trace of the last case: the step (1, 0, −2) has length √5, and its x, y part dotted with
        // (1, 0) gives 1, so the result is +√5.
        EXPECT_FLOAT_EQ(c.expected, tool.distanceToTarget("t"));
    }
}

// Fixture that writes composite maps into a temporary directory for the loading tests.
class LocatorToolMap : public ::testing::Test {
protected:
    // Writes with the project's writer and returns the path. A failed write is recorded as a test
    // failure, but the path is still returned, so the following load fails as well.
    std::string writeMap(const std::string& name, const kiro::robot_platforms::objects::CompositeMap& map) {
        const std::string path = dir.file(name);
        std::string error;
        EXPECT_TRUE(kiro::test::writeMapFile(path, map, error)) << error;
        return path;
    }
    kiro::test::TempDir dir;
};

// siteMap supplies an explore grid and a point-of-interest layer. Two more layers are appended, so
// loading sees four layers in this order.
TEST_F(LocatorToolMap, LoadingReadsEveryPoseLayerIntoTargetsAndAreas) {
    namespace obj = kiro::robot_platforms::objects;
    obj::CompositeMap map = kiro::test::siteMap(
        {kiro::test::poseEntry("a", 2.0, 1.0, 0.5), kiro::test::poseEntry("z1", 0.0, 0.0)});
    // A later layer's entry of the same name replaces the earlier one; other layers print one empty line.
    auto walls = boost::make_shared<obj::LineMapLayer>();
    // A line layer adds no targets. It shows that loading keeps and lists layers other than pose
    // layers, four in all at the end.
    walls->setType(obj::kLineMapLayerType);
    walls->setUsage("virtual_walls");
    map.maps().push_back(walls);
    auto dock = boost::make_shared<obj::PoseMapLayer>();
    dock->setType(obj::kPoseMapLayerType);
    dock->setUsage("home_dock_pose");
    dock->poses()["a"] = kiro::test::poseEntry("a", -3.0, 4.5);
    dock->poses()["home_dock"] = kiro::test::poseEntry("home_dock", 0.25, 0.75);
    map.maps().push_back(dock);
    const std::string path = writeMap("site.pxqr", map);

    LocatorTool tool("127.0.0.1", 1);
    CoutCapture out;
    // The printed order follows the layer order. The grid's origin (−1.5, 2), its resolution and
    // its 4 by 3 dimension are echoed from siteMap.
    ASSERT_TRUE(tool.loadCompositeMap(path));
    EXPECT_EQ(
        "Layer Usage : explore\n"
        "Map Position : (-1.5 , 2)\n"
        "Map Resolution : (0.05 , 0.05)\n"
        "Map Dimension: (4 , 3)\n"
        "\n\n"
        "Layer Usage : point_of_interest\n"
        "a\nz1\n"
        "Layer Usage : virtual_walls\n"
        "\n"
        "Layer Usage : home_dock_pose\n"
        "a\nhome_dock\n",
        out.text());
    ASSERT_TRUE(tool.mapState.map);
    EXPECT_EQ(4u, tool.mapState.map->maps().size());

    struct Expected {
        const char* name;
        double x, y;
    };
    // With z1 present a missing z2 is not added.
    const Expected targets[] = {{"a", -3.0, 4.5}, {"home_dock", 0.25, 0.75}, {"z1", 0, 0}};
    // Exactly three targets remain: "a" from the dock layer, home_dock, and z1.
    ASSERT_EQ(3u, tool.mapState.targets.size());
    for (const Expected& e : targets) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(1u, tool.mapState.targets.count(e.name));
        EXPECT_DOUBLE_EQ(e.x, tool.mapState.targets[e.name].x());
        EXPECT_DOUBLE_EQ(e.y, tool.mapState.targets[e.name].y());
        // at() throws if a target has no area, so every loaded target must get one. Each area is
        // offset from its target by (−0.5, +0.25) with size 1 by 0.5; for example, home_dock at
        // (0.25, 0.75) gets x −0.25 and y 1.0.
        const kiro::core::RectangleF& area = tool.mapState.targetAreas.at(e.name);
        EXPECT_FLOAT_EQ(static_cast<float>(e.x - 0.5), area.x());
        EXPECT_FLOAT_EQ(static_cast<float>(e.y + 0.25), area.y());
        EXPECT_FLOAT_EQ(1.0f, area.width());
        EXPECT_FLOAT_EQ(0.5f, area.height());
    }
    EXPECT_EQ(3u, tool.mapState.targetAreas.size());
    // z1 only: the zone vector points from the origin to z1 (here the origin itself).
    EXPECT_EQ(0.0f, tool.mapState.zoneVector.x());
}

// A successful load adds to the targets instead of replacing them, while a failed load resets the
// stored map.
TEST_F(LocatorToolMap, ASecondLoadAddsTargetsAndAMissingFileReadsAsNoMap) {
    const std::string first = writeMap("one.pxqr", kiro::test::siteMap({kiro::test::poseEntry("a", 1, 1)}));
    const std::string second = writeMap("two.pxqr", kiro::test::siteMap({kiro::test::poseEntry("b", 2, 2)}));
    LocatorTool tool("127.0.0.1", 1);
    CoutCapture out;
    ASSERT_TRUE(tool.loadCompositeMap(first));
    ASSERT_TRUE(tool.loadCompositeMap(second));
    EXPECT_EQ(1u, tool.mapState.targets.count("a"));
    EXPECT_EQ(1u, tool.mapState.targets.count("b"));

    const std::string before = out.text();
    // A nonexistent file returns false and leaves mapState.map empty.
    EXPECT_FALSE(tool.loadCompositeMap(dir.file("missing.pxqr")));
    EXPECT_FALSE(tool.mapState.map);
    EXPECT_EQ(before, out.text());  // the reader's error is not printed
    kiro::test::writeFile(dir.file("junk.pxqr"), "not a map at all");
    // Unreadable content fails too. Target "a" from the first load survives, so a failed load does
    // not clear targets.
    EXPECT_FALSE(tool.loadCompositeMap(dir.file("junk.pxqr")));
    EXPECT_EQ(1u, tool.mapState.targets.count("a"));
}

// ---- against the fake controller

class LocatorToolConnected : public ::testing::Test {
protected:
    // Sets standing replies for connecting, map upload, recovery, a quality of 0 and a location at
    // the origin. It also writes site.pxqr with dock_front at (2, 1), z1 at (0, 0) and z2 at (1,
    // 0), which makes the zone vector (1, 0).
    void SetUp() override {
        kiro::test::scriptConnection(fake);
        kiro::test::scriptUploadAndRecovery(fake);
        fake.on("getlocalizationquality", FakeReply::result(Json::Value(0)));
        Json::Value origin(Json::objectValue);
        origin["x"] = 0.0;
        origin["y"] = 0.0;
        origin["z"] = 0.0;
        fake.on("getlocation", FakeReply::result(origin));
        std::string error;
        // A fatal failure here stops SetUp, and googletest then skips the test body.
        ASSERT_TRUE(
            kiro::test::writeMapFile(dir.file("site.pxqr"),
                                     kiro::test::siteMap({kiro::test::poseEntry("dock_front", 2.0, 1.0),
                                                          kiro::test::poseEntry("z1", 0.0, 0.0),
                                                          kiro::test::poseEntry("z2", 1.0, 0.0)}),
                                     error))
            << error;
    }

    // Shared by most tests; the relocalization table builds its own controller per case instead.
    FakeController fake;
    kiro::test::TempDir dir;
};

// A refused port gives −1, a message that starts with the connect banner and the exception name,
// and no platform implementation. A reachable fake gives 0 and sets one.
TEST_F(LocatorToolConnected, ConnectReportsAFailedConnectionAsMinusOne) {
    const kiro::test::RefusedPort refused;
    LocatorTool tool("127.0.0.1", refused.port());
    CoutCapture out;
    EXPECT_EQ(-1, tool.connect());
    // find returning 0 means the output begins with this text; the exception's own message after
    // it is not checked.
    EXPECT_EQ(0u, out.text().find("Connecting Morla @ 127.0.0.1...\n: ConnectionFailException: "))
        << out.text();
    EXPECT_FALSE(tool.platform.getImpl());

    LocatorTool reachable("127.0.0.1", fake.port());
    EXPECT_EQ(0, reachable.connect());
    EXPECT_TRUE(reachable.platform.getImpl());
}

// measureLaserDistance averages ten per-pass minima of the forward distance cos(a)·d, taken over
// points inside a window. A pass with no such point counts as 10000.
TEST_F(LocatorToolConnected, LaserPassesKeepTheSmallestForwardDistanceInsideTheWindow) {
    // This is π/2 rounded to float. Its cosine is tiny but not zero, so the expected minimum
    // reuses std::cos rather than writing zero.
    const float halfPi = 1.5707964f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Pass {
        const char* what;
        std::vector<ScanPoint> points;
        double minimum;  // worked out by hand from the window and f = cos(a) d
    };
    // Each name gives the window coordinates where its point lands. Together they show x 200 and
    // 590 inside, x 199, 600 and 609 outside, y 1499 inside and y 1501 outside. Invalid points,
    // NaN or infinite distances and NaN angles are all dropped.
    const std::vector<Pass> passes = {
        {"x 590, y 699: inside", {{1.0f, 0.1f, true}}, std::cos(0.1f) * 1.0f},
        {"the smaller of two", {{1.0f, 0.1f, true}, {0.5f, 0.2f, true}}, std::cos(0.2f) * 0.5f},
        {"straight ahead: x 600 is outside", {{0.5f, 0.0f, true}}, 10000.0},
        {"x 200, y 600: inner corner", {{4.0f, halfPi, true}}, std::cos(halfPi) * 4.0f},
        {"x 199: outside", {{4.01f, halfPi, true}}, 10000.0},
        {"y 1499: inside", {{9.04f, 0.1f, true}}, std::cos(0.1f) * 9.04f},
        {"y 1501: outside", {{9.06f, 0.1f, true}}, 10000.0},
        {"not valid", {{1.0f, 0.1f, false}}, 10000.0},
        {"nan and infinite distances", {{nan, 0.1f, true}, {inf, 0.1f, true}, {1.0f, nan, true}}, 10000.0},
        {"negative angle: x 609", {{1.0f, -0.1f, true}}, 10000.0},
    };
    // The mean is taken over ten passes, so the table needs exactly ten entries, one queued scan
    // each.
    ASSERT_EQ(10u, passes.size());
    double sum = 0;
    for (const Pass& p : passes) {
        fake.queue("getlaserscan", FakeReply::result(kiro::test::laserScanResult(p.points)));
        // The passes' expected minima are summed; their mean is the expected result.
        sum += p.minimum;
    }
    LocatorTool tool("127.0.0.1", fake.port());
    CoutCapture out;
    ASSERT_EQ(0, tool.connect());
    EXPECT_DOUBLE_EQ(sum / 10, tool.measureLaserDistance());
    // Exactly ten scans are requested, with no extra passes.
    EXPECT_EQ(10u, fake.requests("getlaserscan").size());
    // Passes without their pause would sample one scan over and over.
    const std::vector<double> gaps = kiro::test::gapsMs(fake.requests("getlaserscan"));
    // Ten requests give nine gaps.
    ASSERT_EQ(9u, gaps.size());
    for (double gap : gaps) EXPECT_GE(gap, 100.0);
}

// Each SamplingRun answers one recovery-and-sampling round, so samplings equals the count of
// recoverlocalization requests. Two rounds agree when their distances differ by less than 1.0. The
// result follows the higher quality, with ties going to the later round. Disagreement brings at
// most five more rounds, each compared with the best so far. The never-agreeing case's eighth run,
// at quality 99, is never reached.
TEST_F(LocatorToolConnected, RelocalizationRetriesUntilTwoDistancesAgree) {
    // Target (2, 1), zone vector (1, 0): a location at (x, 1) with x < 2 is 2 - x before the target.
    struct Case {
        const char* what;
        std::vector<SamplingRun> runs;
        double expected;
        std::size_t samplings;
        std::vector<std::string> lines;  // console lines in this order
    };
    // With ten zero readings, none beats the starting best of 0, so no location is read. The best
    // location stays at the origin, giving √5 to (2, 1), positive because (2, 1)·(1, 0) = 2.
    SamplingRun noImprovement;
    noImprovement.reads.assign(10, 0);
    const std::vector<Case> cases = {
        {"agree, the second has the better quality",
         {SamplingRun::single(50, 1, 1), SamplingRun::single(60, 1.5, 1)},
         0.5,
         2,
         {"best_dis:0.5", "final_dis:0.5"}},
        {"agree, the first has the better quality",
         {SamplingRun::single(60, 1, 1), SamplingRun::single(50, 1.5, 1)},
         1.0,
         2,
         {"best_dis:1", "final_dis:1"}},
        {"equal qualities choose the second",
         {SamplingRun::single(50, 1, 1), SamplingRun::single(50, 1.5, 1)},
         0.5,
         2,
         {"final_dis:0.5"}},
        {"0.999 apart agree",
         {SamplingRun::single(50, 1, 1), SamplingRun::single(40, 0.001, 1)},
         1.0,
         2,
         {"final_dis:1"}},
        {"exactly 1.0 apart do not",
         {SamplingRun::single(50, 1, 1), SamplingRun::single(40, 0, 1), SamplingRun::single(30, 1.25, 1)},
         1.0,
         3,
         {"best_dis:1", "res2_dis:1", "best_dis:1", "final_dis:1"}},
        {"never agreeing ends after five retries with the best sample",
         {SamplingRun::single(10, 1, 1), SamplingRun::single(20, -1, 1), SamplingRun::single(5, 1, 1),
          SamplingRun::single(5, 1, 1), SamplingRun::single(5, 1, 1), SamplingRun::single(5, 1, 1),
          SamplingRun::single(5, 1, 1), SamplingRun::single(99, 2, 1)},
         3.0,
         7,
         {"best_dis:3", "res2_dis:3", "res2_dis:3", "res2_dis:3", "res2_dis:3", "res2_dis:3", "final_dis:3"}},
        {"qualities never above zero leave the location at the origin",
         {noImprovement, noImprovement},
         std::sqrt(5.0f),
         2,
         {"best_location:0,0,0", "2.23607", "final_dis:2.23607"}},
        {"beyond the target: negative",
         {SamplingRun::single(50, 3, 1), SamplingRun::single(50, 3.5, 1)},
         -1.5,
         2,
         {"final_dis:-1.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new controller per case, so queued replies left from one case cannot answer the next.
        FakeController fresh;
        kiro::test::scriptConnection(fresh);
        kiro::test::scriptUploadAndRecovery(fresh);
        fresh.on("getlocalizationquality", FakeReply::result(Json::Value(0)));
        fresh.on("getlocation", FakeReply::result(Json::Value(Json::objectValue)));
        kiro::test::queueSamplingRuns(fresh, c.runs);

        LocatorTool tool("127.0.0.1", fresh.port());
        CoutCapture out;
        ASSERT_EQ(0, tool.connect());
        // The path is given without an extension; the tool appends ".pxqr" and loads the file
        // SetUp wrote.
        const double distance = tool.runRelocalizationTest(dir.file("site"), "dock_front");
        EXPECT_NEAR(c.expected, distance, 1e-6);
        EXPECT_EQ(dir.file("site") + ".pxqr", tool.mapPath);
        EXPECT_EQ(c.samplings, fresh.requests("recoverlocalization").size());
        // Each expected line is searched for after the end of the previous match, which checks
        // order; other output may lie between them.
        std::size_t from = 0;
        for (const std::string& line : c.lines) {
            const std::size_t found = out.text().find(line + "\n", from);
            EXPECT_NE(std::string::npos, found) << line << "\n--- in ---\n" << out.text();
            if (found != std::string::npos) from = found + line.size();
        }
    }
}

// Runs one sampling round directly, outside the relocalization loop.
TEST_F(LocatorToolConnected, ImprovedQualitiesAreReadTwiceAndPausedAfter) {
    // First readings 10, 30, 20, 40, then zeros. Each improvement reads the location and then the
    // quality again, and that second reading is the one kept: 10 > 0 keeps (0.5, 1) at 15; 30 > 15
    // keeps (1, 1) at 30; 20 is no improvement; 40 > 30 keeps (1.25, 1) at its second reading 20.
    SamplingRun run;
    run.reads = {10, 30, 20, 40, 0, 0, 0, 0, 0, 0};
    run.hits = {{0.5, 1, 15}, {1.0, 1, 30}, {1.25, 1, 20}};
    kiro::test::queueSamplingRuns(fake, {run});

    LocatorTool tool("127.0.0.1", fake.port());
    CoutCapture out;
    ASSERT_EQ(0, tool.connect());
    // The map is loaded here so the sampling call knows dock_front and the zone vector (1, 0).
    ASSERT_TRUE(tool.loadCompositeMap(dir.file("site.pxqr")));
    const kiro::app::SampleResult result = tool.sampleBestLocation("dock_front");
    // The quality is the last kept second reading, 20, not the first reading of 40. The distance
    // is 2 − 1.25 = 0.75.
    EXPECT_EQ(20, result.quality);
    EXPECT_NEAR(0.75, result.distance, 1e-6);
    EXPECT_DOUBLE_EQ(1.25, tool.bestLocation.location.x());
    EXPECT_EQ(20, tool.bestLocation.value);
    // Ten first readings plus three second readings make thirteen quality requests. There is one
    // location read per improvement.
    EXPECT_EQ(3u, fake.requests("getlocation").size());
    EXPECT_EQ(13u, fake.requests("getlocalizationquality").size());
    // The pause follows each second reading (requests 1, 3 and 6 of the thirteen), so the reading after
    // it comes at least 100 ms later.
    const std::vector<double> gaps = kiro::test::gapsMs(fake.requests("getlocalizationquality"));
    ASSERT_EQ(12u, gaps.size());
    for (std::size_t afterPause : {1u, 3u, 6u}) {
        SCOPED_TRACE(afterPause);
        EXPECT_GE(gaps[afterPause], 100.0);
    }
    // Each improvement prints its location and quality, and the best location and the distance
    // follow at the end.
    EXPECT_NE(std::string::npos,
              out.text().find("get_location:0.5,1,15\nget_location:1,1,30\nget_location:1.25,1,20\n"
                              "best_location:1.25,1,20\n0.75\n"))
        << out.text();

    // A target the map does not name: recovery in the zero rectangle, distance -1, quality 0.
    const kiro::app::SampleResult unknown = tool.sampleBestLocation("kitchen");
    EXPECT_EQ(-1.0, unknown.distance);
    EXPECT_EQ(0, unknown.quality);
    // The last recovery request carries the area used for the unknown target, which is all zeros.
    const Json::Value area = fake.requests("recoverlocalization").back().args["area"];
    EXPECT_EQ(0.0, area["x"].asDouble());
    EXPECT_EQ(0.0, area["width"].asDouble());
}

}  // namespace
