// The operational map filter: a hand-checked map in each mode, a cell-by-cell oracle on random
// maps and lines, the unusable windows that filter nothing but still purge, and the refusals
// that must leave the map untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "kiro/algorithm/image_and_angle_projection.h"
#include "kiro/algorithm/operational_map_filter.h"
#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/points_map.h"

namespace {

using kiro::algorithm::filterOperationalMap;
using kiro::algorithm::OperationalMapFilterParameters;
using kiro::core::Line;
using kiro::core::Point;
using kiro::features::location_provider::BitmapMap;
using kiro::features::location_provider::Map;
using Cells = std::vector<std::uint8_t>;

// The map gets timestamp 42, so later checks can tell a map left alone (still 42) from one the
// filter rewrote (0 in the tests below).
Map gridMap(float x, float y, int width, int height, float resolution, const Cells& cells) {
    BitmapMap map = BitmapMap::create();
    map.setMapData(x, y, width, height, resolution, cells, 42);
    return map;
}

Line line(float x0, float y0, float x1, float y1) {
    return Line(Point(x0, y0), Point(x1, y1));
}

// mode 0 picks the median, 1 the opening and any other value the conditional median, as the oracle
// shows; windowSize is handed to the image filters as their half-width.
OperationalMapFilterParameters parameters(int window, float expand, float purge, int mode) {
    OperationalMapFilterParameters p;
    p.windowSize = window;
    p.expandRadius = expand;
    p.forcePurgeRadius = purge;
    p.mode = mode;
    return p;
}

// The filter as its rule reads: filter the whole image, then test every cell centre against the
// capsules in line order.
Cells oracle(const std::vector<Line>& lines, float x, float y, int width, int height, float resolution,
             const Cells& cells, const OperationalMapFilterParameters& p) {
    using namespace kiro::algorithm;
    // The cells are read as signed bytes, so 200 becomes -56; the image filter's return value is
    // ignored, so with an unusable window working stays the unfiltered cells, matching the
    // filter's behaviour.
    std::vector<signed char> working(cells.begin(), cells.end());
    if (p.mode == 0) {
        medianFilterImage(height, width, p.windowSize, working);
    } else if (p.mode == 1) {
        openImage(height, width, p.windowSize, working);
    } else {
        conditionalMedianFilterImage(height, width, p.windowSize, working);
    }
    const auto expand = buildLineBoundingAreas(lines, p.expandRadius);
    // With a purge radius of zero or below no purge capsules are built, so no cell can be purged.
    const auto purge = p.forcePurgeRadius > 0 ? buildLineBoundingAreas(lines, p.forcePurgeRadius)
                                              : std::vector<GridCellHelper::OrientedCircleEndsBoundingArea>();
    Cells out = cells;
    for (int m = 0; m < width * height; ++m) {
        const int column = m % width, row = m / width;
        // Cell centres are computed in double and then cast to float: column c of a map at x with
        // resolution r has its centre at (c + 0.5) * r + x.
        const Eigen::Vector2f centre(static_cast<float>((column + 0.5) * resolution + x),
                                     static_cast<float>((row + 0.5) * resolution + y));
        // The first line whose expand capsule holds the centre decides the cell, and only that
        // same line's purge capsule is checked; cells outside every capsule keep their original
        // bytes.
        for (std::size_t i = 0; i < expand.size(); ++i) {
            if (!expand[i].contains(centre)) continue;
            const bool purged = !purge.empty() && i < purge.size() && purge[i].contains(centre);
            // A purged cell becomes 127; any other cell the decision reaches takes the filtered
            // value cast back to unsigned.
            out[m] = purged ? 127 : static_cast<std::uint8_t>(working[m]);
            break;
        }
    }
    return out;
}

// 7 x 7 map of 10s with spikes of 100 at (column 2, row 2) and (0, 0); one line along row 3.
TEST(OperationalMapFilter, HandCheckedMapInEachMode) {
    // Cell 16 is column 2, row 2 and cell 0 is the corner; the line runs along the centres of row
    // 3 at y = 3.5.
    Cells cells(49, 10);
    cells[2 * 7 + 2] = 100;
    cells[0] = 100;
    const std::vector<Line> lines = {line(0.5f, 3.5f, 6.5f, 3.5f)};
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Map map = gridMap(0, 0, 7, 7, 1.0f, cells);
        // The row 2 spike sits exactly 1.0 from the line, equal to the expand radius, and the
        // median and the opening are expected to change it, so a centre on the capsule's edge
        // counts as inside; row 3 lies within the purge radius 0.3.
        ASSERT_TRUE(filterOperationalMap(lines, map, parameters(1, 1.0f, 0.3f, mode)));
        const Cells& out = map.getMapData();
        for (int column = 0; column < 7; ++column) {
            EXPECT_EQ(out[3 * 7 + column], 127) << "on the line: purged";
            EXPECT_EQ(out[4 * 7 + column], 10) << "one cell off the line: filtered, and it was flat";
        }
        // The spike in row 2 lies within the expand radius: the median and the opening remove it;
        // the conditional median keeps it (its window holds no value above 22 as median).
        EXPECT_EQ(out[2 * 7 + 2], mode == 2 ? 100 : 10);
        EXPECT_EQ(out[0], 100) << "far from the line: untouched";
        EXPECT_EQ(map.getMapTimestamp(), 0);
        EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(7, 7));
    }
}

TEST(OperationalMapFilter, ConditionalModeRaisesNegativeCellsInsideHighWindows) {
    // Cells read as signed bytes: 200 is -56, below -3; its neighbours are 60.
    Cells cells(49, 60);
    // Mode 7 takes the conditional branch; the centre's window holds only 60s, whose median 60 is
    // above 22.
    cells[3 * 7 + 3] = 200;
    Map map = gridMap(0, 0, 7, 7, 1.0f, cells);
    // With expand 0.5 only column 3 (centres at x = 3.5) lies in the capsule, because columns 2
    // and 4 are 1.0 away; a purge radius of 0 purges nothing.
    ASSERT_TRUE(filterOperationalMap({line(3.5f, 0.5f, 3.5f, 6.5f)}, map, parameters(1, 0.5f, 0.0f, 7)));
    EXPECT_EQ(map.getMapData()[3 * 7 + 3], 60);
    EXPECT_EQ(map.getMapData(), Cells(49, 60));
}

TEST(OperationalMapFilter, FirstLineHoldingACellDecidesEvenAgainstALaterPurge) {
    Cells cells(100, 10);
    // Line 0 expands widely and purges narrowly; line 1 purges where line 0 only expands.
    const std::vector<Line> lines = {line(0.5f, 5.5f, 4.5f, 5.5f), line(0.5f, 3.5f, 9.5f, 3.5f)};
    Map map = gridMap(0, 0, 10, 10, 1.0f, cells);
    ASSERT_TRUE(filterOperationalMap(lines, map, parameters(1, 2.0f, 0.2f, 0)));
    EXPECT_EQ(map.getMapData()[5 * 10 + 4], 127);
    EXPECT_EQ(map.getMapData()[3 * 10 + 4], 10) << "line 0 decides row 3, and its purge does not reach it";
    EXPECT_EQ(map.getMapData()[3 * 10 + 8], 127) << "past line 0's end only line 1 holds row 3";
}

TEST(OperationalMapFilter, ZeroPurgeRadiusPurgesNothing) {
    Cells cells(100, 10);
    Map map = gridMap(0, 0, 10, 10, 1.0f, cells);
    // The flat map filters to itself and nothing is purged, so the data must equal the input
    // exactly.
    ASSERT_TRUE(filterOperationalMap({line(0.5f, 5.5f, 9.5f, 5.5f)}, map, parameters(1, 3.0f, 0.0f, 1)));
    EXPECT_EQ(map.getMapData(), cells);
}

// Random maps and lines against the cell-by-cell oracle: overlapping, crossing, zero-length and
// off-map lines, at angles, with purge radii below and above the expand radius.
TEST(OperationalMapFilter, MatchesCellByCellOracleOnRandomMaps) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        // Sizes grow each round, from 20 x 15 up to 89 x 61, so vector loops see many different
        // widths.
        const int width = 20 + round * 3, height = 15 + round * 2;
        const float resolution = round % 3 == 0 ? 0.05f : round % 3 == 1 ? 0.1f : 0.37f;
        const float x = -3.3f + unit(random), y = -1.7f + unit(random);
        Cells cells(static_cast<std::size_t>(width * height));
        // About one draw in three takes a random byte and the rest stay at 40, so the filters meet
        // both flat areas and outliers.
        for (auto& c : cells) c = static_cast<std::uint8_t>(byte(random) % 3 == 0 ? byte(random) : 40);
        std::vector<Line> lines;
        const float w = width * resolution, h = height * resolution;
        for (int i = 0; i < 8; ++i) {
            // Start points are drawn from the map extent grown by 20 % on each side, so some lines
            // begin off the map.
            const float x0 = x - 0.2f * w + 1.4f * w * unit(random),
                        y0 = y - 0.2f * h + 1.4f * h * unit(random);
            if (i == 3) {
                lines.push_back(line(x0, y0, x0, y0));
            } else if (i == 5) {
                lines.push_back(line(x0, y0, x0, y0 + 0.5f * h));  // vertical
            } else {
                lines.push_back(line(x0, y0, x + w * unit(random), y + h * unit(random)));
            }
        }
        // Every fourth round uses windowSize 3, every fifth has no purge, and purge radii of up to
        // 4 cells can fall below or above the expand radius of 0.5 to 6.5 cells.
        OperationalMapFilterParameters p =
            parameters(round % 4 == 0 ? 3 : 1, resolution * (0.5f + 6 * unit(random)),
                       round % 5 == 0 ? 0.0f : resolution * 4 * unit(random), round % 3);
        // In these rounds the resolution is 0.5 and the origin an integer, so cell centres lie on
        // quarter units; with ends on quarter units and half-unit radii many distances equal a
        // radius exactly.
        if (round % 4 == 2) {
            // Ends on cell centres and radii of whole cells put many centres exactly on a border.
            auto snap = [](float v) { return std::round(v * 4.0f) / 4.0f; };
            for (Line& l : lines) {
                l = line(snap(l.startP().x()), snap(l.startP().y()), snap(l.endP().x()), snap(l.endP().y()));
            }
            p.expandRadius = std::round(p.expandRadius * 2.0f) / 2.0f;
            p.forcePurgeRadius = std::round(p.forcePurgeRadius * 2.0f) / 2.0f;
        }
        Map map = gridMap(round % 4 == 2 ? std::round(x) : x, round % 4 == 2 ? std::round(y) : y, width,
                          height, round % 4 == 2 ? 0.5f : resolution, cells);
        ASSERT_TRUE(filterOperationalMap(lines, map, p));
        // The oracle is given the position and resolution the map stored, so it uses the same
        // values the filter reads.
        ASSERT_EQ(map.getMapData(), oracle(lines, map.getMapPosition().x(), map.getMapPosition().y(), width,
                                           height, map.getMapResolution().x(), cells, p));
    }
}

TEST(OperationalMapFilter, FarOffCoordinatesStillMatchTheOracle) {
    // Coordinates beyond the range the row-interval search accepts take the cell-by-cell path.
    Cells cells(12 * 12, 30);
    cells[5 * 12 + 5] = 90;
    // At 3e18 a float step is far larger than 1, so cell centres and line ends are coarse; the 12
    // x 12 map at resolution 1e17 spans 1.2e18.
    const float x = 3e18f, y = -3e18f, resolution = 1e17f;
    const std::vector<Line> lines = {line(x, y, x + 1e18f, y + 1e18f),
                                     line(x + 5.5e17f, y, x + 5.5e17f, y + 1e18f)};
    const OperationalMapFilterParameters p = parameters(1, 2e17f, 5e16f, 0);
    Map map = gridMap(x, y, 12, 12, resolution, cells);
    ASSERT_TRUE(filterOperationalMap(lines, map, p));
    EXPECT_EQ(map.getMapData(), oracle(lines, x, y, 12, 12, resolution, cells, p));
    // Checks that this path really changed some cells, so the match with the oracle is not a
    // trivial one.
    EXPECT_NE(map.getMapData(), cells);
}

TEST(OperationalMapFilter, RefusesAndLeavesTheMapUnchanged) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Line> lines = {line(0.5f, 3.5f, 6.5f, 3.5f)};
    struct Row {
        const char* what;
        int width, height;
        std::size_t cells;
        OperationalMapFilterParameters p;
    };
    const Row rows[] = {
        {"one cell short", 7, 7, 48, parameters(1, 1, 0.3f, 0)},
        {"one cell too many", 7, 7, 50, parameters(1, 1, 0.3f, 0)},
        {"negative dimensions", -7, -7, 49, parameters(1, 1, 0.3f, 0)},
        {"negative expand radius", 7, 7, 49, parameters(1, -1, 0.3f, 0)},
        {"NaN expand radius", 7, 7, 49, parameters(1, nan, 0.3f, 0)},
        {"infinite expand radius", 7, 7, 49, parameters(1, inf, 0.3f, 0)},
        {"NaN purge radius", 7, 7, 49, parameters(1, 1, nan, 0)},
        {"infinite purge radius", 7, 7, 49, parameters(1, 1, inf, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Cells cells(row.cells, 10);
        Map map = gridMap(0, 0, row.width, row.height, 1.0f, cells);
        // Every row must be refused, with both the data and the timestamp 42 left as they were.
        EXPECT_FALSE(filterOperationalMap(lines, map, row.p));
        EXPECT_EQ(map.getMapData(), cells);
        EXPECT_EQ(map.getMapTimestamp(), 42);
    }

    Map empty;
    // A default-constructed Map and a points map are both refused; the points map keeps its
    // timestamp 7.
    EXPECT_FALSE(filterOperationalMap(lines, empty, parameters(1, 1, 0.3f, 0)));
    Map points = kiro::features::location_provider::PointsMap::create(7);
    EXPECT_FALSE(filterOperationalMap(lines, points, parameters(1, 1, 0.3f, 0)));
    EXPECT_EQ(points.getMapTimestamp(), 7);
}

TEST(OperationalMapFilter, UnusableWindowSkipsOnlyTheImageFilterNotThePurge) {
    Cells cells(49, 10);
    cells[2 * 7 + 2] = 100;
    const std::vector<Line> lines = {line(0.5f, 3.5f, 6.5f, 3.5f)};
    struct Row {
        const char* what;
        OperationalMapFilterParameters p;
    } rows[] = {
        {"window wider than the map", parameters(5, 1.0f, 0.3f, 0)},
        {"even window", parameters(2, 1.0f, 0.3f, 1)},
        {"no window", parameters(0, 1.0f, 0.3f, 2)},
        {"negative window", parameters(-1, 1.0f, 0.3f, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Map map = gridMap(0, 0, 7, 7, 1.0f, cells);
        // The image filter is skipped but the call still succeeds: row 3 is purged, and the spike
        // inside the expand capsule keeps its 100.
        ASSERT_TRUE(filterOperationalMap(lines, map, row.p));
        const Cells& out = map.getMapData();
        for (int column = 0; column < 7; ++column) EXPECT_EQ(out[3 * 7 + column], 127) << "purged";
        EXPECT_EQ(out[2 * 7 + 2], 100) << "inside the expand capsule but nothing filtered it";
        EXPECT_EQ(out, oracle(lines, 0, 0, 7, 7, 1.0f, cells, row.p));
        // Timestamp 0 shows the map was written back even though no cell was filtered.
        EXPECT_EQ(map.getMapTimestamp(), 0) << "the map was rewritten";
    }
    // An empty grid has the cell count of its dimensions: nothing to filter, but not a refusal.
    Map empty = gridMap(0, 0, 0, 0, 1.0f, Cells());
    EXPECT_TRUE(filterOperationalMap(lines, empty, parameters(1, 1.0f, 0.3f, 0)));
    EXPECT_TRUE(empty.getMapData().empty());
}

TEST(OperationalMapFilter, NoLinesLeavesEvenAnUnusableMapAlone) {
    Map empty;
    // With no lines the call succeeds even for a default map and a negative expand radius,
    // arguments that are refused when lines are given.
    EXPECT_TRUE(filterOperationalMap({}, empty, parameters(0, -1, 0, 0)));
    Map map = gridMap(0, 0, 7, 7, 1.0f, Cells(48, 10));
    EXPECT_TRUE(filterOperationalMap({}, map, parameters(1, 1, 0.3f, 0)));
    // The 48-cell 7 x 7 map would be refused with lines; here it keeps timestamp 42, so it was not
    // rewritten.
    EXPECT_EQ(map.getMapTimestamp(), 42);
}

TEST(OperationalMapFilter, NegativePurgeRadiusMeansNoPurge) {
    Cells cells(49, 10);
    Map map = gridMap(0, 0, 7, 7, 1.0f, cells);
    // A negative purge radius builds no purge capsules, and the flat map filters to itself, so the
    // data stays as given.
    ASSERT_TRUE(filterOperationalMap({line(0.5f, 3.5f, 6.5f, 3.5f)}, map, parameters(1, 1.0f, -1.0f, 0)));
    EXPECT_EQ(map.getMapData(), cells);
}

}  // namespace
