// Replies come from a peer: every reply of the wrong shape on the main road (laser scan, location,
// pose, action info and status, map package, map data, the reply frame itself) must end in an
// exception the TCP layer can turn into parse-invalid, never in a crash or a huge allocation.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/system/util/cell_limits.h"
#include "support/json_text.h"

namespace {

namespace ser = kiro::system::serialization;
namespace lp = kiro::features::location_provider;
namespace sr = kiro::features::system_resource;
namespace objs = kiro::robot_platforms::detail::objects;
// The reply-frame converter yields a shared pointer, which is empty instead of throwing when the
// frame lacks an id or result.
typedef boost::shared_ptr<kiro::robot_platforms::detail::TeravineTcpResponse> ResponsePtr;

// Byte strings built by hand: a run-length block announcing 1000 bytes that holds three, one
// announcing 4 GiB, a valid 5-byte block, and a packed lidar block announcing 1000 points.
const char* const kRleShort = "UkxFgX/oAwAAAQID";
const char* const kRleHuge = "UkxFgX//////gf8A";
const char* const kCells5 = "UkxFgX8FAAAAAQIDBAU=";
// Six-cell block: with 3 x 2 dimensions it decodes to six cells, as the cap test shows.
const char* const kCells6 = "UkxFgX8GAAAAAQIDBAUG";
const char* const kLidarShort = "6AMAAAE=";
using kiro::test::parseJson;

// The result is discarded so every row can point at one function of the same signature; any
// exception from parsing or conversion propagates to EXPECT_THROW.
template <class T>
void convert(const std::string& text) {
    (void)ser::fromJson<T>(parseJson(text));
}

// run points at a convert<T> instance and is called with text; what labels the row in the trace.
struct HostileRow {
    const char* what;
    void (*run)(const std::string&);
    std::string text;
};

// The dimensions are spliced in unquoted, so callers can pass negative numbers or quoted text;
// cells go between quotes, and the origin and resolution are fixed.
std::string bitmap(const std::string& dimX, const std::string& dimY, const std::string& cells) {
    return R"({"dimension_x":)" + dimX + R"(,"dimension_y":)" + dimY + R"(,"map_data":")" + cells +
           R"(","real_x":0.0,"real_y":0.0,"resolution":0.05})";
}

// Each row only has to throw some std::exception; which kind is not checked.
TEST(ObjectsJsonHostile, MalformedMainRoadRepliesFailWithAnException) {
    const HostileRow rows[] = {
        {"scan as a string", &convert<sr::LaserScan>, R"("scan")"},
        {"scan as an array", &convert<sr::LaserScan>, R"([1,2])"},
        {"scan without points", &convert<sr::LaserScan>, R"({"x":1.0})"},
        {"scan points as a number", &convert<sr::LaserScan>, R"({"laser_points":12})"},
        {"scan points not a block", &convert<sr::LaserScan>, R"({"laser_points":"!!!!"})"},
        {"scan block short of its length", &convert<sr::LaserScan>,
         std::string(R"({"laser_points":")") + kRleShort + "\"}"},
        {"scan block announcing 4 GiB", &convert<sr::LaserScan>,
         std::string(R"({"laser_points":")") + kRleHuge + "\"}"},
        {"scan x as text", &convert<sr::LaserScan>, R"({"laser_points":"","x":"1"})"},
        {"scan negative timestamp", &convert<sr::LaserScan>, R"({"laser_points":"","timestamp":-5})"},
        {"location as text", &convert<kiro::core::Location>, R"("here")"},
        {"location member as text", &convert<kiro::core::Location>, R"({"x":"1"})"},
        {"location member as object", &convert<kiro::core::Location>, R"({"x":{}})"},
        {"location as array", &convert<kiro::core::Location>, R"([1,2,3])"},
        {"pose yaw as array", &convert<kiro::core::Pose>, R"({"yaw":[1]})"},
        {"pose as number", &convert<kiro::core::Pose>, "7"},
        {"action info as text", &convert<objs::MoveActionInfo>, R"("action")"},
        {"action id negative", &convert<objs::MoveActionInfo>, R"({"id":-1})"},
        {"action id above 32 bits", &convert<objs::MoveActionInfo>, R"({"id":5000000000})"},
        {"action timestamp as text", &convert<objs::MoveActionInfo>, R"({"timestamp":"5"})"},
        {"action name as number", &convert<objs::MoveActionInfo>, R"({"action_name":5})"},
        {"action status as text", &convert<kiro::core::ActionStatus>, R"("4")"},
        {"action status code as text", &convert<kiro::core::ActionStatus>, R"({"code":"2"})"},
        {"action status code out of range", &convert<kiro::core::ActionStatus>, R"({"code":1e20})"},
        {"action status as array", &convert<kiro::core::ActionStatus>, R"([{"code":2}])"},
        {"package as text", &convert<objs::MapPackage>, R"("package")"},
        {"package type as text", &convert<objs::MapPackage>, R"({"kind":0,"type":"0"})"},
        {"package map as text", &convert<objs::MapPackage>, R"({"kind":0,"map":"grid","type":0})"},
        {"package area as text", &convert<objs::MapPackage>, R"({"area":"all","kind":0,"type":0})"},
        {"package map with bad grid", &convert<objs::MapPackage>,
         R"({"kind":0,"type":0,"map":)" + bitmap("3", "2", kCells5) + "}"},
        {"grid cells fewer than dimensions", &convert<lp::Map>, bitmap("3", "2", kCells5)},
        {"grid cells more than dimensions", &convert<lp::Map>, bitmap("2", "2", kCells5)},
        {"grid negative dimensions", &convert<lp::Map>, bitmap("-3", "-2", kCells6)},
        {"grid dimensions overflowing 32 bits", &convert<lp::Map>, bitmap("65536", "65536", kCells6)},
        {"grid dimensions as text", &convert<lp::Map>, bitmap(R"("3")", "2", kCells6)},
        {"grid without cells", &convert<lp::Map>, R"({"dimension_x":0,"dimension_y":0})"},
        {"grid cells short of their length", &convert<lp::Map>, bitmap("10", "100", kRleShort)},
        {"grid cells announcing 4 GiB", &convert<lp::Map>, bitmap("65536", "65535", kRleHuge)},
        {"map type as text", &convert<lp::Map>, R"({"type":"1"})"},
        {"points map point as text", &convert<lp::Map>, R"({"points":["p"],"type":1})"},
        {"image features block short", &convert<lp::Map>,
         std::string(R"({"points":")") + kCells5 + R"(","timestamp":"1","type":2})"},
        {"image features timestamp not decimal", &convert<lp::Map>,
         R"({"points":"","timestamp":"1x","type":2})"},
        {"rectangle areas timestamp as number", &convert<lp::Map>, R"({"areas":[],"timestamp":5,"type":3})"},
        {"reply frame as text", &convert<ResponsePtr>, R"("reply")"},
        {"reply id negative", &convert<ResponsePtr>, R"({"request_id":-1,"result":{}})"},
        {"reply id as text", &convert<ResponsePtr>, R"({"request_id":"7","result":{}})"},
        {"lidar block short of its count", &convert<std::vector<kiro::message::lidar::LidarScanPoint>>,
         std::string("\"") + kLidarShort + "\""},
        {"costmap without resolution", &convert<objs::CostmapData>, R"({"costmap":{"tiles":[]}})"},
    };
    for (const HostileRow& row : rows) {
        // The trace shows the row's text as well, so a row that fails to throw can be told from
        // similar rows.
        SCOPED_TRACE(std::string(row.what) + ": " + row.text);
        EXPECT_THROW(row.run(row.text), std::exception);
    }
}

// Each input must throw invalid_argument whose message is exactly "value". Acceptance is flagged
// by ADD_FAILURE, and any other exception type escapes and fails the test.
TEST(ObjectsJsonHostile, ByteStringsRefuseNonStringsAndBrokenBlocksWithValue) {
    for (const char* text :
         {"null", "5", "[]", R"("!!!!")", R"("UkxFgX/oAwAAAQID")", R"("UkxFgX//////gf8A")"}) {
        SCOPED_TRACE(text);
        try {
            convert<std::vector<unsigned char>>(text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ("value", e.what());
        }
    }
}

TEST(ObjectsJsonHostile, ScanWithPartialPointRecordIsAScanWithoutBody) {
    // 13 bytes of points are not whole 12-byte records: the scan says so instead of failing.
    const sr::LaserScan scan =
        ser::fromJson<sr::LaserScan>(parseJson(R"({"laser_points":"UkxFgX8NAAAAgQ0A","x":1.0})"));
    // The partial record is reported through isValid() and an empty point list, not an exception.
    EXPECT_FALSE(scan.isValid());
    EXPECT_TRUE(scan.getLaserPoints().empty());
}

// A missing id, missing result, null result or null frame give an empty pointer, unlike the
// wrongly typed or negative ids above, which throw.
TEST(ObjectsJsonHostile, ReplyWithoutIdOrResultIsAnEmptyPointer) {
    for (const char* text :
         {R"({"request_id":7})", R"({"result":{}})", R"({"request_id":7,"result":null})", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ser::fromJson<ResponsePtr>(parseJson(text)));
    }
}

TEST(ObjectsJsonHostile, RegionWithFewCornersKeepsTheRestAtZero) {
    const kiro::features::Region region =
        ser::fromJson<kiro::features::Region>(parseJson(R"({"points":[{"x":1.0,"y":2.0}]})"));
    EXPECT_EQ(1.0f, region.points[0].x());
    // Reading points[3] shows the region keeps four corners even when the reply names one, with
    // the missing ones at zero.
    EXPECT_EQ(0.0f, region.points[3].y());
}

TEST(ObjectsJsonHostile, GoHomeFlagAndArtifactUsageRefuseUnknownValues) {
    // Unknown enum values are refused in both directions: on output to JSON and when reading
    // unknown text or a number.
    EXPECT_THROW(ser::toJson(static_cast<kiro::features::motion_planner::GoHomeFlag>(2)),
                 std::invalid_argument);
    EXPECT_THROW(convert<kiro::features::motion_planner::GoHomeFlag>(R"("Dock")"), std::invalid_argument);
    EXPECT_THROW(convert<kiro::features::motion_planner::GoHomeFlag>("0"), std::invalid_argument);
    EXPECT_THROW(ser::toJson(static_cast<kiro::features::artifact_provider::ArtifactUsage>(5)),
                 std::invalid_argument);
    EXPECT_THROW(convert<kiro::features::artifact_provider::ArtifactUsage>(R"("wall")"),
                 std::invalid_argument);
    // A Line is refused from a bare byte string, and a Line list is refused from an object holding
    // one.
    EXPECT_THROW(convert<kiro::core::Line>(R"("UkxFgX8FAAAAAQIDBAU=")"), std::invalid_argument);
    EXPECT_THROW(convert<std::vector<kiro::core::Line>>(R"({"lines":"UkxFgX8FAAAAAQIDBAU="})"),
                 std::invalid_argument);
}

TEST(ObjectsJsonHostile, PackedRecordsDropTrailingBytesAndRefuseAnEmptyRecord) {
    struct Record {
        // Four 32-bit fields make one packed record of 16 bytes.
        std::int32_t a, b, c, d;
    };
    // 20 bytes: one whole 16-byte record and four trailing bytes.
    std::vector<unsigned char> bytes(20, 0);
    bytes[0] = 7;
    const Json::Value packed = ser::toJson(bytes);
    // The 20 bytes hold one whole record, and the four trailing bytes are dropped without an
    // error.
    const std::vector<Record> records = ser::fromJsonPacked<Record>(packed);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(7, records[0].a);
    // An empty string holds no record, so the single-record reader throws runtime_error; the next
    // line shows a one-record round trip.
    EXPECT_THROW(ser::fromJsonPackedRecord<Record>(Json::Value("")), std::runtime_error);
    EXPECT_EQ(7, ser::fromJsonPackedRecord<Record>(ser::toJsonPacked(records[0])).a);
}

}  // namespace

namespace {

// The dimensions are held against the grid cap before the cells are decoded; the refusal names both.
TEST(ObjectsJsonHostile, GridAboveTheCellCapIsRefusedBeforeItsCellsAreDecoded) {
    const Json::Value reply = parseJson(bitmap("3", "2", kCells6));
    // With the default cap the 3 x 2 grid is accepted and decodes to six cells.
    EXPECT_EQ(6u, ser::fromJson<lp::Map>(reply).getMapData().size());
    // The cap is process-wide, so lowering it to 5 makes the same six-cell grid too large.
    kiro::system::util::setMaxGridCells(5);
    try {
        ser::fromJson<lp::Map>(reply);
        ADD_FAILURE() << "accepted";
    } catch (const std::length_error& e) {
        EXPECT_STREQ("bitmap map: 3 x 2 cells exceed the limit of 5", e.what());
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    // Restores the default so later tests in the same process see the normal cap; nothing above
    // aborts the test before this line.
    kiro::system::util::setMaxGridCells(kiro::system::util::C_DEFAULT_MAX_GRID_CELLS);
    // Far beyond the default, with cells announcing 4 GiB: refused by the dimensions alone.
    EXPECT_THROW(ser::fromJson<lp::Map>(parseJson(bitmap("65536", "65535", kRleHuge))), std::length_error);
}

}  // namespace
