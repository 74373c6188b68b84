// The grid a points map renders from its points on demand.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "kiro/features/location_provider/points_map.h"
#include "kiro/system/util/cell_limits.h"

namespace {

using kiro::core::Location;
using kiro::features::location_provider::PointsMap;

// Builds a PointsMap with timestamp 0 and the given resolution on both axes. Each pair becomes one
// entry, with the float written as circular_error_probability, the radius used when rendering.
PointsMap withPoints(const std::vector<std::pair<Location, float>>& points, float resolution = 0.05f) {
    PointsMap map = PointsMap::create(0);
    // getMapResolution returns a writable reference, so this sets the resolution before any grid
    // is rendered.
    map.getMapResolution() = Eigen::Vector2f(resolution, resolution);
    map.resize(static_cast<std::uint32_t>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        map.at(static_cast<std::uint32_t>(i)).location = points[i].first;
        map.at(static_cast<std::uint32_t>(i)).circular_error_probability = points[i].second;
    }
    return map;
}

// Counts only cells equal to 255, the value rendering writes into a covered cell.
int filled(const std::vector<std::uint8_t>& cells) {
    int n = 0;
    for (std::uint8_t c : cells) n += c == 255;
    return n;
}

// A freshly created points map already carries a 0.05 resolution on each axis. With no points it
// renders no grid: dimension 0 x 0 and empty data.
TEST(PointsMapRaster, NewMapHasDefaultResolutionAndNoGrid) {
    PointsMap map = PointsMap::create(3);
    EXPECT_EQ(map.getMapResolution(), Eigen::Vector2f(0.05f, 0.05f));
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.getMapType(), kiro::features::location_provider::MapTypePoints);
    EXPECT_EQ(map.getMapTimestamp(), 3);
    EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(0, 0));
    EXPECT_TRUE(map.getMapData().empty());
}

TEST(PointsMapRaster, OnePointFillsTheCellsWhoseCentreIsInsideItsCircle) {
    PointsMap map = withPoints({{Location(0, 0, 0), 0.1f}});
    // These float literals are widened to double, so the expected corner is computed from the same
    // single-precision values the map stores.
    const double rx = 0.05f;
    const double e = 0.1f;
    // The area corner is the smallest x minus radius minus one cell: 0 − 0.1 − 0.05 = −0.15. The
    // width is 2 × 0.15 = 0.3, which at 0.05 per cell gives 6 cells per side.
    const double minX = -e - rx;
    EXPECT_EQ(map.getMapArea().x(), static_cast<float>(minX));
    EXPECT_EQ(map.getMapArea().y(), static_cast<float>(minX));
    EXPECT_EQ(map.getMapArea().width(), static_cast<float>(2 * (e + rx)));
    EXPECT_EQ(map.getMapPosition(), Eigen::Vector2f(map.getMapArea().x(), map.getMapArea().y()));
    ASSERT_EQ(map.getMapDimension(), Eigen::Vector2i(6, 6));
    const std::vector<std::uint8_t>& cells = map.getMapData();
    ASSERT_EQ(cells.size(), 36u);
    // Columns and rows 1 to 4 are visited; of those 16 cells the four corners lie outside.
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
            const bool inner = c >= 1 && c <= 4 && r >= 1 && r <= 4;
            const bool corner = (c == 1 || c == 4) && (r == 1 || r == 4);
            // Cell centres fall at −0.15 + 0.025 + 0.05c. Cell (1,1) sits at (−0.075, −0.075),
            // about 0.106 from the point, so it lies outside the 0.1 radius. Cell (1,2) at
            // (−0.075, −0.025) is about 0.079 away and is filled, which leaves 12 filled cells.
            EXPECT_EQ(cells[r * 6 + c], inner && !corner ? 255 : 0);
        }
    }
}

TEST(PointsMapRaster, BoundingBoxCoversFarApartPointsAndChangesRebuildIt) {
    PointsMap map = withPoints({{Location(-1, 2, 0), 0.1f}, {Location(3, -1, 0), 0.2f}}, 0.1f);
    // The box runs from the smallest location minus radius minus one cell to the largest plus
    // radius plus one cell. In x that is −1 − 0.1 − 0.1 = −1.2 up to 3 + 0.2 + 0.1 = 3.3, a width
    // of 4.5 and 45 cells. In y it is −1.3 up to 2.2, a height of 3.5 and 35 cells.
    EXPECT_NEAR(map.getMapArea().x(), -1.2, 1e-6);
    EXPECT_NEAR(map.getMapArea().y(), -1.3, 1e-6);
    EXPECT_NEAR(map.getMapArea().width(), 4.5, 1e-6);
    EXPECT_NEAR(map.getMapArea().height(), 3.5, 1e-6);
    EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(45, 35));
    const int before = filled(map.getMapData());
    EXPECT_GT(before, 0);

    map.at(1).circular_error_probability = 0.5f;  // writable access marks the grid stale
    // The grid is rebuilt on the next read. The second point's right edge moves to 3 + 0.5 + 0.1 =
    // 3.6, which widens the box to 4.8.
    EXPECT_GT(filled(map.getMapData()), before);
    EXPECT_NEAR(map.getMapArea().width(), 4.8, 1e-6);
}

// Cell centres lie on z = 0 and the distance test includes z. A point 5 above the plane with
// radius 0.3 therefore reaches no centre, and a negative radius can contain no distance.
TEST(PointsMapRaster, ZAndNegativeRadiusNeverFillACell) {
    struct Row {
        const char* name;
        Location location;
        float radius;
    };
    for (const Row& row : {Row{"point far above the plane", Location(0, 0, 5), 0.3f},
                           Row{"negative radius", Location(0, 0, 0), -0.3f}}) {
        SCOPED_TRACE(row.name);
        PointsMap map = withPoints({{row.location, row.radius}});
        EXPECT_EQ(filled(map.getMapData()), 0);
    }
}

TEST(PointsMapRaster, EmptyingThePointsKeepsThePreviousGrid) {
    PointsMap map = withPoints({{Location(0, 0, 0), 0.1f}});
    const std::vector<std::uint8_t> before = map.getMapData();
    // Emptying the list does not re-render. The earlier 6 x 6 grid and its data stay as they were.
    map.resize(0);
    EXPECT_EQ(map.getMapData(), before);
    EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(6, 6));
}

// Input that makes no grid renders an empty one; a grid that exists but is too large is refused
// (GridAboveTheRenderCapIsRefusedWithItsSizeBeforeAllocating).
TEST(PointsMapRaster, UnusableInputGivesAnEmptyGridInsteadOfFailing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* name;
        float resolution;
        Location location;
        float radius;
    };
    const std::vector<Row> rows = {
        {"zero resolution", 0.0f, Location(0, 0, 0), 0.1f},
        {"negative resolution", -0.05f, Location(0, 0, 0), 0.1f},
        {"NaN resolution", nan, Location(0, 0, 0), 0.1f},
        {"infinite resolution", inf, Location(0, 0, 0), 0.1f},
        {"NaN location", 0.05f, Location(std::nan(""), 0, 0), 0.1f},
        {"infinite radius", 0.05f, Location(0, 0, 0), inf},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row pairs a valid point at (1,1) with one bad value, so the empty grid comes from
        // that value and not from an empty list.
        PointsMap map = withPoints({{Location(1, 1, 0), 0.1f}, {row.location, row.radius}}, row.resolution);
        EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(0, 0));
        EXPECT_TRUE(map.getMapData().empty());
    }
    // These give finite but oversized grids. For example, radius 100 at 1e-4 is about 200.0002 /
    // 1e-4 ≈ 2,000,002 cells per side. getMapDimension throws std::runtime_error instead of
    // returning a size.
    const std::vector<Row> tooLarge = {
        {"tiny resolution", 1e-30f, Location(0, 0, 0), 0.1f},
        {"denormal resolution", std::numeric_limits<float>::denorm_min(), Location(0, 0, 0), 0.1f},
        {"grid too large", 1e-4f, Location(0, 0, 0), 100.0f},
        {"huge coordinates", 0.05f, Location(1e300, -1e300, 0), 0.1f},
    };
    for (const Row& row : tooLarge) {
        SCOPED_TRACE(row.name);
        PointsMap map = withPoints({{Location(1, 1, 0), 0.1f}, {row.location, row.radius}}, row.resolution);
        EXPECT_THROW(map.getMapDimension(), std::runtime_error);
    }
}

// The rule read cell by cell: the centre of cell (c, r), with c * rx in single precision, lies
// within e of the point (z included). The grid's bounds come from the map under test.
std::vector<std::uint8_t> cellByCell(PointsMap& map) {
    // The reference rasteriser recomputes the grid corner from the points. It seeds the minimum
    // from the first point, so an empty list leaves it at 0.
    const Eigen::Vector2i dim = map.getMapDimension();
    const double rx = map.getMapResolution().x();
    const double ry = map.getMapResolution().y();
    double minX = 0, minY = 0;
    for (std::uint32_t i = 0; i < map.size(); ++i) {
        const auto& p = map.at(i);
        const double x0 = p.location.x() - p.circular_error_probability;
        const double y0 = p.location.y() - p.circular_error_probability;
        minX = i == 0 ? x0 : std::min(minX, x0);
        minY = i == 0 ? y0 : std::min(minY, y0);
    }
    // One cell of margin, matching the −e − rx corner traced in the single-point test.
    minX -= rx;
    minY -= ry;
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(dim.x()) * dim.y(), 0);
    for (std::uint32_t i = 0; i < map.size(); ++i) {
        const auto& p = map.at(i);
        const double x = p.location.x(), y = p.location.y(), z = p.location.z();
        const double e = p.circular_error_probability;
        // Each bound is clamped into the grid. The upper bound is then used exclusively. For the
        // origin point with radius 0.1 at 0.05, the rows are floor(0.05 / 0.05) = 1 up to
        // floor(0.25 / 0.05) = 5, so rows 1 to 4 are visited.
        const long long c0 = std::max(0.0, std::floor((x - e - minX) / rx));
        const long long c1 = std::min<double>(dim.x() - 1, std::floor((x + e - minX) / rx));
        const long long r0 = std::max(0.0, std::floor((y - e - minY) / ry));
        const long long r1 = std::min<double>(dim.y() - 1, std::floor((y + e - minY) / ry));
        for (long long r = r0; r < r1; ++r) {
            for (long long c = c0; c < c1; ++c) {
                const double cx =
                    static_cast<double>(static_cast<float>(c) * static_cast<float>(rx)) + minX + rx / 2;
                const double cy =
                    static_cast<double>(static_cast<float>(r) * static_cast<float>(ry)) + minY + ry / 2;
                // dz is the point's height above the plane, so a raised point covers a smaller
                // disc, and any z of at least e covers nothing.
                const double dx = cx - x, dy = cy - y, dz = 0.0 - z;
                // The boundary is inclusive: a centre exactly e away is filled.
                if (std::sqrt(dx * dx + dy * dy + dz * dz) <= e) cells[r * dim.x() + c] = 255;
            }
        }
    }
    return cells;
}

TEST(PointsMapRaster, RowRunsGiveTheSameCellsAsTestingEveryCell) {
    // With the fixed seed, a failing round repeats on the same build. Radii start below zero,
    // every third round gives the points nonzero heights, and the rounds cycle through 1 to 7
    // points and four resolutions.
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    std::uniform_real_distribution<float> radius(-0.05f, 1.5f);
    std::uniform_real_distribution<float> height(-0.4f, 0.4f);
    const float resolutions[] = {0.05f, 0.1f, 0.07f, 0.3f};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::pair<Location, float>> points;
        const int count = 1 + round % 7;
        for (int i = 0; i < count; ++i) {
            const double z = round % 3 == 0 ? height(random) : 0.0;
            points.push_back({Location(coordinate(random), coordinate(random), z), radius(random)});
        }
        PointsMap map = withPoints(points, resolutions[round % 4]);
        const std::vector<std::uint8_t> expected = cellByCell(map);
        // The map's own grid must match the cell-by-cell reference exactly, byte for byte.
        EXPECT_EQ(map.getMapData(), expected);
    }
}

TEST(PointsMapRaster, HugeOverlappingCirclesFailClearlyInsteadOfRenderingForHours) {
    // Each circle alone makes a 12,002 x 12,002 grid; eight of them are far beyond the work bound.
    PointsMap map = withPoints(std::vector<std::pair<Location, float>>(8, {Location(0, 0, 0), 300.0f}));
    try {
        map.getMapData();
        FAIL() << "rendered";
    } catch (const std::runtime_error& e) {
        // rfind with start 0 checks that the message begins with the refusal prefix.
        EXPECT_EQ(std::string(e.what()).rfind("points map too large to render", 0), 0u) << e.what();
    }
    // Position, dimension and area all depend on the grid, so each of them throws the same
    // refusal.
    EXPECT_THROW(map.getMapPosition(), std::runtime_error);
    EXPECT_THROW(map.getMapDimension(), std::runtime_error);
    EXPECT_THROW(map.getMapArea(), std::runtime_error);

    // The refusal changes nothing, and sane points render again afterwards.
    map.resize(1);
    // resize(1) keeps entry 0 at the origin. Shrinking its radius to 0.1 reproduces the 6 x 6 grid
    // with the 12 filled cells traced earlier.
    map.at(0).circular_error_probability = 0.1f;
    EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(6, 6));
    EXPECT_EQ(filled(map.getMapData()), 12);
}

TEST(PointsMapRaster, ClearKeepsResolutionAndTheAreaCorner) {
    PointsMap map = withPoints({{Location(0, 0, 0), 0.1f}});
    const float x = map.getMapArea().x();
    // clear empties the points and zeroes the timestamp. It keeps the resolution and the area's x
    // corner, while the width and the dimension drop to zero.
    map.clear();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.getMapTimestamp(), 0);
    EXPECT_EQ(map.getMapResolution(), Eigen::Vector2f(0.05f, 0.05f));
    EXPECT_EQ(map.getMapArea().x(), x);
    EXPECT_EQ(map.getMapArea().width(), 0.0f);
    EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(0, 0));
    EXPECT_TRUE(map.getMapData().empty());
}

}  // namespace

namespace {

// Sets the render cap for one scope.
struct RenderCap {
    // Sets the shared render cap through setMaxRenderCells. The destructor writes back
    // C_DEFAULT_MAX_RENDER_CELLS rather than any earlier value, so a lowered cap does not outlast
    // the case even when an expectation fails.
    explicit RenderCap(std::uint64_t cells) { kiro::system::util::setMaxRenderCells(cells); }
    ~RenderCap() { kiro::system::util::setMaxRenderCells(kiro::system::util::C_DEFAULT_MAX_RENDER_CELLS); }
};

// What rendering `map` says: its dimension "W x H", or the refusal's text.
std::string renderOutcome(PointsMap& map) {
    // Whenever the dimension is returned, the data length is also checked against W × H. This lets
    // each table row compare a single string.
    try {
        const Eigen::Vector2i d = map.getMapDimension();
        EXPECT_EQ(map.getMapData().size(), static_cast<std::size_t>(d.x()) * static_cast<std::size_t>(d.y()));
        return std::to_string(d.x()) + " x " + std::to_string(d.y());
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

}  // namespace

// One point with a 300 m circle at 5 cm (a few dozen bytes of reply) asks for 144 M cells: refused
// with its size before any allocation, where it used to render for seconds.
TEST(PointsMapRaster, GridAboveTheRenderCapIsRefusedWithItsSizeBeforeAllocating) {
    struct Case {
        const char* name;
        std::uint64_t cap;  // 0: the default
        std::vector<std::pair<Location, float>> points;
        float resolution;
        std::string outcome;
    };
    const std::string refused = "points map too large to render: ";
    // The wide circle gives (300 + 0.05) × 2 / 0.05 = 12002 cells per side, and 12002² ≈ 144 M
    // exceeds 67108864. The far-apart points give 600.3 / 0.05 = 12006 by 0.3 / 0.05 = 6, which is
    // 72,036 cells and under the cap. With 36 accepted and 35 refused for a 6 x 6 grid, a grid
    // exactly at the cap renders.
    const Case cases[] = {
        {"wide circle, default cap",
         0,
         {{Location(0, 0, 0), 300.0f}},
         0.05f,
         refused + "12002 x 12002 cells exceed the limit of 67108864"},
        {"tiny resolution, default cap",
         0,
         {{Location(0, 0, 0), 1.0f}},
         1e-10f,
         refused + "more than 2^31 x more than 2^31 cells exceed the limit of 67108864"},
        {"far-apart points, default cap",
         0,
         {{Location(-300, 0, 0), 0.1f}, {Location(300, 0, 0), 0.1f}},
         0.05f,
         "12006 x 6"},
        {"exactly at a lowered cap", 36, {{Location(0, 0, 0), 0.1f}}, 0.05f, "6 x 6"},
        {"one cell above a lowered cap",
         35,
         {{Location(0, 0, 0), 0.1f}},
         0.05f,
         refused + "6 x 6 cells exceed the limit of 35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A cap of 0 in the table stands for the default limit.
        RenderCap cap(c.cap != 0 ? c.cap : kiro::system::util::C_DEFAULT_MAX_RENDER_CELLS);
        PointsMap map = withPoints(c.points, c.resolution);
        EXPECT_EQ(c.outcome, renderOutcome(map));
    }
}
