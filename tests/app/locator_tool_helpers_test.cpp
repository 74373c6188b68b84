// kiro:threaded (the fake controller serves on threads of its own)
// The console tool's helpers that no mode calls: saving the robot's composite map against the fake
// controller, the map picture read back with OpenCV, the model outline on small hand-drawn pictures
// and the point pattern match.

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "app/tool_fixtures.h"
#include "app/tool_process.h"
#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/objects/composite_map_reader.h"
#include "kiro/system/serialization/json_serialization.h"
#include "locator_tool.h"
#include "support/cout_capture.h"
#include "support/fake_controller.h"

namespace {

namespace lp = kiro::features::location_provider;
namespace obj = kiro::robot_platforms::objects;
using kiro::app::LocatorTool;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;
using kiro::test::TempDir;
using Points = std::vector<cv::Point>;

using kiro::test::CoutCapture;

// Runs in another working directory while it lives.
class WorkingDirectory {
public:
    // Saves the current directory before leaving it, so the destructor has a place to return to.
    // If getcwd fails, chdir is never tried; if either step fails, the constructor throws and no
    // destructor runs.
    explicit WorkingDirectory(const std::string& path) {
        char buffer[4096];
        if (::getcwd(buffer, sizeof buffer) == nullptr || ::chdir(path.c_str()) != 0)
            throw std::runtime_error("cannot change the working directory");
        old_ = buffer;
    }
    // A destructor cannot report a failure by throwing, so a failed return aborts the test
    // process. Otherwise the remaining tests would resolve relative paths inside the temporary
    // directory.
    ~WorkingDirectory() {
        if (::chdir(old_.c_str()) != 0) std::abort();
    }

private:
    // The absolute path getcwd gave when the object was made.
    std::string old_;
};

// A grey picture drawn in text: '#' is 0 (dark), anything else 255.
cv::Mat greyPicture(const std::vector<std::string>& rows) {
    // The width comes from the first row, so every row must be at least that long. An empty list
    // gives a 0 x 0 picture. Each pixel starts at 255, and only '#' cells are set to 0. For
    // example, {"#."} gives one row holding 0 and 255.
    cv::Mat picture(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()),
                    CV_8UC1, cv::Scalar(255));
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.cols; ++x)
            if (rows[y][x] == '#') picture.at<std::uint8_t>(y, x) = 0;
    return picture;
}

// The outline's points (without the extent) drawn in the same text form.
std::vector<std::string> drawn(const Points& outline) {
    if (outline.empty()) return {};
    // The first point is the extent (x is the width, y is the height) and sizes the canvas. Each
    // later point becomes a '#'; at() throws for a point outside the extent. For example, {(3, 2),
    // (1, 1)} gives {"...", ".#."}.
    std::vector<std::string> rows(outline[0].y, std::string(outline[0].x, '.'));
    for (std::size_t k = 1; k < outline.size(); ++k) rows.at(outline[k].y).at(outline[k].x) = '#';
    return rows;
}

// ---- saveCompositeMap

class SaveCompositeMap : public ::testing::Test {
protected:
    // The fake's known area, map cells and points of interest are all scripted before the
    // connection is made. A save against this robot therefore finds a reply ready for each of
    // those commands.
    void SetUp() override {
        Json::Value area(Json::objectValue);
        area["x"] = -2.0;
        area["y"] = 1.0;
        area["width"] = 0.3;
        area["height"] = 0.2;
        fake.on("getknownarea", FakeReply::result(area));
        fake.on("getmapdata", [](const RecordedRequest& r) {
            // Only map kind 0 is answered. A save that asks for any other kind gets an
            // unsupported_command error.
            if (r.args["kind"].asInt() != 0) return FakeReply::error("unsupported_command");
            lp::BitmapMap grid = lp::BitmapMap::create();
            // A 3 x 2 grid with origin (-2, 1) and resolution 0.1, the same origin as the known
            // area. These six cells are what the test expects to read back.
            grid.setMapData(-2.0f, 1.0f, 3, 2, 0.1f, {1, 2, 3, 4, 5, 6}, 0);
            return FakeReply::result(kiro::system::serialization::toJson<lp::Map>(grid));
        });
        std::map<std::string, obj::PoseEntry> pois;
        pois["kitchen"] = kiro::test::poseEntry("kitchen", 4.0, 5.0);
        fake.on("getpois",
                FakeReply::result(
                    kiro::system::serialization::toJson<std::map<std::string, obj::PoseEntry>>(pois)));
        robot = kiro::robot_platforms::TeravineCorePlatform::connect("127.0.0.1", fake.port(), 30000);
    }

    // Declared before robot, so the language destroys it after robot and it is still serving while
    // the connection closes.
    FakeController fake;
    kiro::robot_platforms::TeravineCorePlatform robot;
    TempDir dir;
};

// Round trip: the saved file is loaded by CompositeMapReader, and its layers are found by their
// usage strings.
TEST_F(SaveCompositeMap, WritesAFileTheReaderLoads) {
    LocatorTool tool("127.0.0.1", 1);
    const std::string path = dir.file("robot.pxqr");
    ASSERT_TRUE(tool.saveCompositeMap(path, robot));

    std::string error;
    obj::CompositeMapReader reader;
    const boost::shared_ptr<obj::CompositeMap> map = reader.loadFile(error, path);
    ASSERT_TRUE(map) << error;
    boost::shared_ptr<obj::GridMapLayer> grid;
    boost::shared_ptr<obj::PoseMapLayer> pois;
    // dynamic_pointer_cast gives null when a layer with the right usage has another type, and the
    // ASSERT_TRUE checks below catch that.
    for (const auto& layer : map->maps()) {
        if (layer->usage() == "explore") grid = boost::dynamic_pointer_cast<obj::GridMapLayer>(layer);
        if (layer->usage() == "point_of_interest")
            pois = boost::dynamic_pointer_cast<obj::PoseMapLayer>(layer);
    }
    ASSERT_TRUE(grid);
    EXPECT_EQ(Eigen::Vector2i(3, 2), grid->getDimension());
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}), grid->mapData());
    ASSERT_TRUE(pois);
    ASSERT_EQ(1u, pois->poses().count("kitchen"));
    // The y of poseEntry("kitchen", 4.0, 5.0).
    EXPECT_DOUBLE_EQ(5.0, pois->poses().at("kitchen").pose.y());
}

// A write failure only makes the result false. A failed read from the robot throws instead, and it
// comes before anything is written, so no file is left behind.
TEST_F(SaveCompositeMap, AnUnwritablePathIsFalseAndAFailedReadThrows) {
    LocatorTool tool("127.0.0.1", 1);
    CoutCapture out;
    EXPECT_FALSE(tool.saveCompositeMap(dir.file("missing/robot.pxqr"), robot));
    EXPECT_EQ("", out.text());  // the writer's text is not printed

    // From here on, getknownarea answers with operation_fail, which the platform surfaces as
    // OperationFailException.
    fake.on("getknownarea", FakeReply::error("operation_fail"));
    EXPECT_THROW(tool.saveCompositeMap(dir.file("robot.pxqr"), robot),
                 kiro::robot_platforms::OperationFailException);
    EXPECT_FALSE(kiro::test::fileExists(dir.file("robot.pxqr")));
}

// ---- saveMapBitmap

lp::Map gridMap(int width, int height, const std::vector<std::uint8_t>& cells) {
    // Origin (0, 0) and resolution 0.05; cells run row by row with map row 0 first.
    lp::BitmapMap map = lp::BitmapMap::create();
    map.setMapData(0.0f, 0.0f, width, height, 0.05f, cells, 0);
    return map;
}

// The expected greys follow (cell + 128) mod 256. Tracing 3 x 2: map row 0 {0, 127, 128} becomes
// the bottom picture row {128, 255, 0}, and map row 1 {255, 1, 200} becomes the top row {127, 129,
// 72}. File sizes are 54 plus the padded rows: 54 + 2 x 12 = 78, and 54 + 12 = 66 both for one
// 12-byte row and for three 4-byte rows.
TEST(SaveMapBitmap, CellsBecomeGreyPixelsWithMapRowZeroAtTheBottom) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<std::uint8_t> cells;  // map row 0 first
        std::size_t fileSize;
        std::vector<std::vector<int>> grey;  // picture rows, top first
    };
    const Case cases[] = {
        {"3 x 2: rows padded to 12 bytes",
         3,
         2,
         {0, 127, 128, 255, 1, 200},
         78,
         {{127, 129, 72}, {128, 255, 0}}},
        {"4 x 1: no padding", 4, 1, {0, 127, 128, 129}, 66, {{128, 255, 0, 1}}},
        {"1 x 3: three rows turned over", 1, 3, {10, 20, 30}, 66, {{158}, {148}, {138}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocatorTool tool("127.0.0.1", 1);
        const std::string base = dir.file("map");
        // The base name has no extension; saveMapBitmap writes base + ".bmp".
        ASSERT_TRUE(tool.saveMapBitmap(base.c_str(), gridMap(c.width, c.height, c.cells)));
        EXPECT_EQ(c.fileSize, kiro::test::readFile(base + ".bmp").size());
        const cv::Mat read = cv::imread(base + ".bmp", cv::IMREAD_COLOR);
        ASSERT_EQ(cv::Size(c.width, c.height), read.size());
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t v = static_cast<std::uint8_t>(c.grey[y][x]);
                EXPECT_EQ(cv::Vec3b(v, v, v), read.at<cv::Vec3b>(y, x)) << "pixel " << x << "," << y;
            }
        }
    }
}

// The cell count must equal width x height computed without wrapping, and both sides must be
// positive and fit the format. 65536 x 65536 is 2^32, which wraps to 0 in 32 bits and so would
// match an empty cell list. A null base name is refused as well.
TEST(SaveMapBitmap, AnEmptyOrInconsistentMapWritesNothing) {
    struct Case {
        const char* what;
        lp::Map map;
    };
    lp::Map negative = gridMap(2, 2, {1, 2, 3, 4});
    // getMapDimension() returns a writable reference. This makes the sides -2 x -2, whose product
    // of 4 equals the four cells.
    negative.getMapDimension() = Eigen::Vector2i(-2, -2);
    const Case cases[] = {
        {"empty handle", lp::Map()},
        {"no cells", gridMap(0, 0, {})},
        {"no rows", gridMap(4, 0, {})},
        {"one cell short", gridMap(3, 2, {1, 2, 3, 4, 5})},
        {"one cell too many", gridMap(3, 2, {1, 2, 3, 4, 5, 6, 7})},
        {"negative sides whose product matches", negative},
        {"too large for the format, few cells", gridMap(INT_MAX, INT_MAX, {1, 2, 3})},
        {"width x height wraps to the cell count in 32 bits", gridMap(65536, 65536, {})},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocatorTool tool("127.0.0.1", 1);
        const std::string base = dir.file("map");
        EXPECT_FALSE(tool.saveMapBitmap(base.c_str(), c.map));
        EXPECT_FALSE(kiro::test::fileExists(base + ".bmp"));
    }
    LocatorTool tool("127.0.0.1", 1);
    EXPECT_FALSE(tool.saveMapBitmap(nullptr, gridMap(1, 1, {0})));
}

// The bitmap writer's own error text reaches the console here, naming the path with .bmp appended.
TEST(SaveMapBitmap, AnUnwritablePathIsReportedAndFalse) {
    TempDir dir;
    LocatorTool tool("127.0.0.1", 1);
    const std::string base = dir.file("missing/map");
    CoutCapture out;
    EXPECT_FALSE(tool.saveMapBitmap(base.c_str(), gridMap(1, 1, {0})));
    EXPECT_EQ("bitmap_image::save_image(): Error - Could not open file " + base + ".bmp for writing!\n",
              out.text());
}

// ---- drawModelImage

TEST(DrawModelImage, JoinsADarkPixelToThePreviousOneOnlyAcrossAGapAndAfterTwoPoints) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        std::vector<std::string> outline;
    };
    // Points are dark pixels in row-major order. From the third point on, a point that is not next
    // to the previous one in its row is joined to it by a line. In "##..#", (4, 0) is joined back
    // to (1, 0), filling x 2 and 3. In the last case, (0, 3) is joined to (3, 0) through (2, 1)
    // and (1, 2).
    const Case cases[] = {
        {"side by side in a row: no line", {"##..", "...."}, {"##..", "...."}},
        {"a second point far from the first: no line", {"#...#"}, {"#...#"}},
        {"a third point across a gap in the row: a line back", {"##..#"}, {"#####"}},
        {"diagonal neighbours: no line", {"##.", "..#"}, {"##.", "..#"}},
        {"the start of a new row far from the previous one: a line back",
         {"..##", "....", "....", "#..."},
         {"..##", "..#.", ".#..", "#..."}},
        {"nothing dark", {"...", "..."}, {"...", "..."}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("model.png");
        ASSERT_TRUE(cv::imwrite(path, greyPicture(c.picture)));
        LocatorTool tool("127.0.0.1", 1);
        const Points outline = tool.drawModelImage(path);
        // The first point is always the extent (columns, rows), even when nothing is dark.
        ASSERT_FALSE(outline.empty());
        EXPECT_EQ(cv::Point(static_cast<int>(c.picture[0].size()), static_cast<int>(c.picture.size())),
                  outline[0]);
        EXPECT_EQ(c.outline, drawn(outline));
    }
}

// OpenCV keeps pixels as blue, green, red, so the first value of each Vec3b is blue. 126 is dark
// and 127 is not, whatever the other channels hold. That leaves (0, 0) and (3, 0) after the extent
// (5, 1).
TEST(DrawModelImage, ADarkPixelIsOneWhoseBlueIsBelow127) {
    cv::Mat picture(1, 5, CV_8UC3);
    picture.at<cv::Vec3b>(0, 0) = cv::Vec3b(126, 255, 255);
    picture.at<cv::Vec3b>(0, 1) = cv::Vec3b(127, 0, 0);
    picture.at<cv::Vec3b>(0, 2) = cv::Vec3b(255, 0, 0);
    picture.at<cv::Vec3b>(0, 3) = cv::Vec3b(0, 255, 255);
    picture.at<cv::Vec3b>(0, 4) = cv::Vec3b(200, 200, 200);
    TempDir dir;
    ASSERT_TRUE(cv::imwrite(dir.file("colour.png"), picture));
    LocatorTool tool("127.0.0.1", 1);
    EXPECT_EQ((Points{{5, 1}, {0, 0}, {3, 0}}), tool.drawModelImage(dir.file("colour.png")));
}

// WorkingDirectory lives until the end of the test, so model.bmp is found relative to the
// temporary directory and the old directory is restored afterwards.
TEST(DrawModelImage, AnEmptyPathReadsModelBmpInTheWorkingDirectory) {
    TempDir dir;
    ASSERT_TRUE(cv::imwrite(dir.file("model.bmp"), greyPicture({"...", ".#."})));
    WorkingDirectory here(dir.path().string());
    LocatorTool tool("127.0.0.1", 1);
    EXPECT_EQ((Points{{3, 2}, {1, 1}}), tool.drawModelImage(""));
}

// A missing file, a file that is not a picture, and a directory all leave the picture empty, so
// only the zero extent is returned.
TEST(DrawModelImage, APictureThatCannotBeReadGivesTheZeroExtentAlone) {
    TempDir dir;
    kiro::test::writeFile(dir.file("junk.png"), "not a picture");
    LocatorTool tool("127.0.0.1", 1);
    for (const std::string& path : {dir.file("missing.png"), dir.file("junk.png"), dir.path().string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ((Points{{0, 0}}), tool.drawModelImage(path));
    }
}

// ---- matchPointPattern

TEST(MatchPointPattern, KeepsTheFirstOffsetWithTheMostHits) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        Points pattern;  // extent first
        Points expected;
    };
    // The first pattern point is the extent. Offsets run from 0 to picture size minus extent
    // inclusive, with x in the outer loop. A later offset replaces the best only with strictly
    // more hits, and zero hits return nothing. In the tie case, x = 0 is tried first, so (0, 3)
    // wins over (3, 0). An extent larger than the picture, or a negative one, leaves no offset at
    // all.
    const Case cases[] = {
        {"an L shape found where it is",
         {".....", "..#..", "..##.", "....."},
         {{2, 2}, {0, 0}, {0, 1}, {1, 1}},
         {{2, 1}, {2, 2}, {3, 2}}},
        {"the most hits win over an earlier partial hit",
         {"#.....", "......", "...#..", "...##."},
         {{2, 2}, {0, 0}, {0, 1}, {1, 1}},
         {{3, 2}, {3, 3}, {4, 3}}},
        {"ties keep the earliest offset, x outer: (0, 3) before (3, 0)",
         {"...#", "....", "....", "#..."},
         {{1, 1}, {0, 0}},
         {{0, 3}}},
        {"the last placement counts: extent as large as the picture",
         {"..", ".#"},
         {{2, 2}, {1, 1}},
         {{1, 1}}},
        {"nothing dark: no hit", {"...", "..."}, {{1, 1}, {0, 0}}, {}},
        {"a pattern that hits nothing anywhere", {"#..", "..."}, {{2, 2}, {1, 1}}, {}},
        {"points outside the picture never hit; the others are moved in",
         {"#."},
         {{1, 1}, {-1, 0}, {5, 5}, {INT_MAX, 0}, {0, INT_MIN}},
         {{0, 0}}},
        {"an extent wider than the picture: nothing", {"##", "##"}, {{3, 1}, {0, 0}}, {}},
        {"an extent taller than the picture: nothing", {"##", "##"}, {{1, 3}, {0, 0}}, {}},
        {"a negative extent: nothing", {"##", "##"}, {{-1, 1}, {0, 0}}, {}},
        {"no pattern at all", {"##"}, {}, {}},
        {"an extent alone: no points, no hit", {"##"}, {{1, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocatorTool tool("127.0.0.1", 1);
        // greyPicture always gives CV_8UC1, the only type accepted.
        EXPECT_EQ(c.expected, tool.matchPointPattern(c.pattern, greyPicture(c.picture)));
    }
}

TEST(MatchPointPattern, AModelOutlineIsFoundInItsOwnCanvasAndWhereverItIsDrawn) {
    TempDir dir;
    ASSERT_TRUE(
        cv::imwrite(dir.file("model.png"), greyPicture({"......", ".####.", ".#..#.", ".####.", "......"})));
    LocatorTool tool("127.0.0.1", 1);
    const Points outline = tool.drawModelImage(dir.file("model.png"));
    ASSERT_EQ(cv::Point(6, 5), outline[0]);
    const Points points(outline.begin() + 1, outline.end());

    // The canvas the outline came from: the only placement is the whole picture.
    const std::vector<std::string> canvas = drawn(outline);
    // The extent equals the canvas size, so offset (0, 0) is the only one tried and every outline
    // point is dark there.
    EXPECT_EQ(points, tool.matchPointPattern(outline, greyPicture(canvas)));

    // The same canvas drawn at (1, 2) in a larger picture.
    std::vector<std::string> larger(9, std::string(9, '.'));
    // Copies each canvas row into the 9 x 9 picture starting at column 1 of row y + 2, so the
    // expected points are the outline moved by (1, 2).
    for (std::size_t y = 0; y < canvas.size(); ++y) larger[y + 2].replace(1, canvas[y].size(), canvas[y]);
    Points moved;
    for (const cv::Point& p : points) moved.emplace_back(p.x + 1, p.y + 2);
    EXPECT_EQ(moved, tool.matchPointPattern(outline, greyPicture(larger)));
}

// Three-channel and 16-bit pictures are refused with invalid_argument rather than read as 8-bit
// grey.
TEST(MatchPointPattern, APictureOfAnotherTypeIsRefused) {
    LocatorTool tool("127.0.0.1", 1);
    EXPECT_THROW(tool.matchPointPattern({{1, 1}, {0, 0}}, cv::Mat(2, 2, CV_8UC3, cv::Scalar(0, 0, 0))),
                 std::invalid_argument);
    EXPECT_THROW(tool.matchPointPattern({{1, 1}, {0, 0}}, cv::Mat(2, 2, CV_16UC1, cv::Scalar(0))),
                 std::invalid_argument);
}

}  // namespace
