// Grid cell queries against a brute-force oracle, and the shapes' own edge cases.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "kiro/algorithm/grid_cell_utils.h"

namespace {

using kiro::algorithm::GridCellHelper;
using kiro::algorithm::Transform2D;
using AABB2D = GridCellHelper::AABB2D;
using Circle = GridCellHelper::BoundingCircle;
using OBB2D = GridCellHelper::OBB2D;
using Capsule = GridCellHelper::OrientedCircleEndsBoundingArea;
using Segments = std::vector<GridCellHelper::CellRowSegment>;

// Segments as text, [first, second) being a half-open column run, so a mismatch prints both lists
// readably.
std::string describe(const Segments& segments) {
    std::ostringstream text;
    for (const auto& s : segments)
        text << "(" << s.y << ", [" << s.xRange.first << ", " << s.xRange.second << ")) ";
    return text.str();
}

// Row runs of every cell for which `covers(column, row)` holds, computed cell by cell. A row whose
// covered cells are not one run is reported as an error: the areas are convex.
template <typename Covers>
Segments bruteForce(const GridCellHelper& grid, Covers covers) {
    // Covered rows come out bottom to top; rows with no covered cell are left out, as in the
    // helper's own output.
    Segments out;
    for (int y = 0; y < grid.dimension().y(); ++y) {
        int begin = -1, end = -1;
        for (int x = 0; x < grid.dimension().x(); ++x) {
            if (!covers(x, y)) continue;
            if (begin < 0) {
                begin = x;
            } else {
                // A covered cell must sit right where the previous run ends, or the row holds a
                // gap.
                EXPECT_EQ(end, x) << "row " << y << " holds two runs";
            }
            end = x + 1;
        }
        if (begin >= 0) out.push_back({y, {begin, end}});
    }
    return out;
}

// Comparing as text reports the whole expected and actual lists in a single failure.
void expectSame(const Segments& expected, const Segments& actual) {
    EXPECT_EQ(describe(expected), describe(actual));
}

// A grid whose cell edges and centres are exact binary fractions, so centres reached by repeated
// addition equal recomputed ones and the oracle can recompute them.
const GridCellHelper kGrid(0.25f, -2.0f, -1.5f, 16, 12);

// A fixed seed gives the same 304 areas each run: 60 rounds of five shapes plus four edge cases.
std::vector<std::unique_ptr<GridCellHelper::I2DBoundingArea>> randomAreas() {
    std::mt19937 random(7);
    // Coordinates reach +-2.6 while the grid spans x -2..2 and y -1.5..1.5, so many shapes cross
    // its edges.
    std::uniform_real_distribution<float> coordinate(-2.6f, 2.6f);
    std::uniform_real_distribution<float> size(0.0f, 1.4f);
    std::uniform_real_distribution<float> angle(-3.2f, 3.2f);
    std::vector<std::unique_ptr<GridCellHelper::I2DBoundingArea>> areas;
    for (int i = 0; i < 60; ++i) {
        const Eigen::Vector2f a(coordinate(random), coordinate(random));
        const Eigen::Vector2f b(coordinate(random), coordinate(random));
        areas.emplace_back(new AABB2D(a, b));
        areas.emplace_back(new Circle(a, size(random)));
        OBB2D* box = new OBB2D();
        // An oriented box given by a random pose and four extents, the first two not positive and
        // the last two not negative, so its own origin lies inside it.
        box->set(Transform2D(a.x(), a.y(), angle(random)), -size(random), -size(random), size(random),
                 size(random));
        areas.emplace_back(box);
        areas.emplace_back(new OBB2D(a, b, size(random) / 2));
        areas.emplace_back(new Capsule(a, b, size(random) / 2));
    }
    // Areas that reach past every edge of the grid, or lie off it.
    areas.emplace_back(new AABB2D(-5.0f, -5.0f, 5.0f, 5.0f));
    areas.emplace_back(new Capsule(Eigen::Vector2f(-9.0f, 0.0f), Eigen::Vector2f(9.0f, 0.3f), 0.4f));
    areas.emplace_back(new AABB2D(-7.0f, 0.0f, -6.0f, 1.0f));
    areas.emplace_back(new Circle(Eigen::Vector2f(3.0f, 3.0f), 0.5f));
    return areas;
}

// `actual` is reused across calls, so each query must replace its earlier contents, not add to
// them.
TEST(GridCellHelper, CellsWithCenterInAreaMatchBruteForceForEveryShape) {
    Segments actual;
    for (const auto& area : randomAreas()) {
        kGrid.getCellsWithCenterInArea(*area, actual);
        const Segments expected =
            bruteForce(kGrid, [&](int x, int y) { return area->contains(kGrid.cellCenter(x, y)); });
        SCOPED_TRACE(typeid(*area).name());
        expectSame(expected, actual);
    }
}

TEST(GridCellHelper, CellsIntersectingAreaMatchBruteForceForEveryShape) {
    Segments actual;
    for (const auto& area : randomAreas()) {
        kGrid.getCellsIntersectingArea(*area, actual);
        const Segments expected = bruteForce(kGrid, [&](int x, int y) {
            // Cell edges are rebuilt from indices; with 0.25 and the origin being binary
            // fractions, these match the helper's exactly.
            const float minX = x * 0.25f - 2.0f, minY = y * 0.25f - 1.5f;
            return area->intersects(AABB2D(minX, minY, minX + 0.25f, minY + 0.25f));
        });
        SCOPED_TRACE(typeid(*area).name());
        expectSame(expected, actual);
    }
}

TEST(GridCellHelper, IndexAndCentreConversions) {
    const GridCellHelper grid(0.05f, -1.0f, -1.0f, 40, 40);
    // World 0 is 1 / 0.05 = 20 cells from the origin; cell 20's centre is -1 + 20.5 * 0.05 =
    // 0.025.
    EXPECT_EQ(grid.worldToCellIndex(0.0f, 0.0f), Eigen::Vector2i(20, 20));
    EXPECT_NEAR(grid.cellCenter(20, 20).x(), 0.025f, 1e-6f);
    EXPECT_NEAR(grid.cellCenter(20, 20).y(), 0.025f, 1e-6f);
    // -1.01 lies a fifth of a cell left of the origin, so the floor gives -1.
    EXPECT_EQ(grid.worldToCellIndex(-1.01f, 0.0f), Eigen::Vector2i(-1, 20));  // not clamped
}

TEST(GridCellHelper, NonFiniteAndHugeCoordinatesSaturateInsteadOfOverflowing) {
    const GridCellHelper grid(0.05f, -1.0f, -1.0f, 40, 40);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN maps to INT_MIN and values beyond int range clamp to INT_MIN or INT_MAX.
    EXPECT_EQ(grid.worldToCellIndex(nan, 1e30f), Eigen::Vector2i(INT_MIN, INT_MAX));
    EXPECT_EQ(grid.worldToCellIndex(-1e30f, -std::numeric_limits<float>::infinity()),
              Eigen::Vector2i(INT_MIN, INT_MIN));
    Segments out{{1, {0, 1}}};
    grid.getCellsWithCenterInArea(Circle(Eigen::Vector2f(nan, 0.0f), 0.2f), out);
    EXPECT_TRUE(out.empty());
    // Row 2 starts at y = -0.9, so the box's top edge only touches it, and touching counts.
    grid.getCellsIntersectingArea(AABB2D(-1e30f, -1e30f, 1e30f, -0.9f), out);
    ASSERT_EQ(out.size(), 3u);  // the three lowest rows (the third touches), whole
    EXPECT_EQ(out[2].xRange, std::make_pair(0, 40));
}

TEST(GridCellHelper, CircleOfWorkedExampleCoversFiveRows) {
    const GridCellHelper grid(0.05f, -1.0f, -1.0f, 40, 40);
    Segments out;
    // Radius 0.11 is 2.2 cells: two rows out only the centre column fits (0.1), and one row out
    // the next column fits, since sqrt(0.05^2 + 0.1^2) is about 0.112.
    grid.getCellsWithCenterInArea(Circle(grid.cellCenter(20, 20), 0.11f), out);
    expectSame({{18, {20, 21}}, {19, {19, 22}}, {20, {18, 23}}, {21, {19, 22}}, {22, {20, 21}}}, out);
}

TEST(GridCellHelper, BoxEdgeOnCellEdgeTouchesButHoldsNoCentre) {
    const GridCellHelper grid(1.0f, 0.0f, 0.0f, 6, 4);
    // x runs 0.2..2.0, touching column 2's left edge; y 0.2..0.8 stays in row 0.
    const AABB2D box(0.2f, 0.2f, 2.0f, 0.8f);
    Segments out;
    grid.getCellsIntersectingArea(box, out);
    // Touching counts as intersecting, so columns 0 to 2 are found.
    expectSame({{0, {0, 3}}}, out);
    grid.getCellsWithCenterInArea(box, out);
    // Centres at x 0.5 and 1.5 lie inside; 2.5 does not, so only columns 0 and 1.
    expectSame({{0, {0, 2}}}, out);
}

TEST(GridCellHelper, EmptyOrOffGridAreasGiveNoCells) {
    const GridCellHelper grid(1.0f, 0.0f, 0.0f, 6, 4);
    int minX, minY, maxX, maxY;
    // A default box is empty and yields max below min, here 0, 0, -1, -1.
    grid.getPotentialCellIndexRange(AABB2D(), minX, minY, maxX, maxY);
    EXPECT_EQ(std::vector<int>({minX, minY, maxX, maxY}), std::vector<int>({0, 0, -1, -1}));
    grid.getPotentialCellIndexRange(AABB2D(-5.0f, 1.0f, -3.0f, 2.0f), minX, minY, maxX, maxY);
    EXPECT_LT(maxX, minX);
    // The output starts non-empty to show that an empty answer also clears it.
    Segments out{{1, {0, 1}}};
    grid.getCellsWithCenterInArea(AABB2D(), out);
    EXPECT_TRUE(out.empty());
    grid.getCellsIntersectingArea(AABB2D(-5.0f, 1.0f, -3.0f, 2.0f), out);
    EXPECT_TRUE(out.empty());
}

TEST(GridCellHelper, InvalidGridGivesNoCells) {
    Segments out;
    // Default, zero-resolution, NaN-resolution and negative-width grids must all report invalid
    // and answer every query with no cells.
    for (const GridCellHelper& grid : {GridCellHelper(), GridCellHelper(0.0f, 0, 0, 4, 4),
                                       GridCellHelper(std::numeric_limits<float>::quiet_NaN(), 0, 0, 4, 4),
                                       GridCellHelper(1.0f, 0, 0, -4, 4)}) {
        EXPECT_FALSE(grid.isValid());
        grid.getCellsWithCenterInArea(AABB2D(-1, -1, 9, 9), out);
        EXPECT_TRUE(out.empty());
        grid.getCellsIntersectingArea(AABB2D(-1, -1, 9, 9), out);
        EXPECT_TRUE(out.empty());
        grid.getCellsOnSegment(Eigen::Vector2f(0.5f, 0.5f), Eigen::Vector2f(2.5f, 1.5f), out);
        EXPECT_TRUE(out.empty());
    }
}

TEST(GridCellHelper, SegmentCellsTable) {
    const GridCellHelper grid(1.0f, 0.0f, 0.0f, 4, 4);
    struct Row {
        Eigen::Vector2f from, to;
        Segments expected;
    };
    // Each segment comes in both directions, since the cells found must not depend on which end
    // comes first.
    const Row rows[] = {
        {{0.5f, 0.5f}, {3.5f, 0.5f}, {{0, {0, 4}}}},
        {{3.5f, 0.5f}, {0.5f, 0.5f}, {{0, {0, 4}}}},
        {{0.5f, 0.5f}, {0.5f, 2.5f}, {{0, {0, 1}}, {1, {0, 1}}, {2, {0, 1}}}},
        {{0.5f, 2.5f}, {0.5f, 0.5f}, {{0, {0, 1}}, {1, {0, 1}}, {2, {0, 1}}}},
        {{0.5f, 0.5f}, {2.5f, 1.5f}, {{0, {0, 2}}, {1, {1, 3}}}},
        {{2.5f, 1.5f}, {0.5f, 0.5f}, {{0, {0, 2}}, {1, {1, 3}}}},
        // Crossings exactly on cell corners fall into the cell to their right.
        {{3.9f, 0.1f}, {0.1f, 3.9f}, {{0, {3, 4}}, {1, {2, 4}}, {2, {1, 3}}, {3, {0, 2}}}},
        // Ends off the grid (or NaN) give nothing.
        {{-0.5f, 0.5f}, {2.5f, 1.5f}, {}},
        {{0.5f, 0.5f}, {2.5f, 4.0f}, {}},
        {{std::numeric_limits<float>::quiet_NaN(), 0.5f}, {2.5f, 1.5f}, {}},
    };
    Segments out;
    for (const Row& row : rows) {
        SCOPED_TRACE(describe(row.expected));
        grid.getCellsOnSegment(row.from, row.to, out);
        expectSame(row.expected, out);
    }
}

TEST(GridCellHelper, SegmentCellsStayOnGridNearItsEdges) {
    // Nearly vertical segments along the grid's sides: rounding may not leave the grid.
    const GridCellHelper grid(0.1f, -0.3f, 0.7f, 30, 30);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Segments out;
    for (int i = 0; i < 500; ++i) {
        // Even i starts just right of the left edge at -0.3; odd i just left of the right edge at
        // 2.7.
        const float x0 = -0.3f + (i % 2 ? 3.0f - 1e-6f * unit(random) : 1e-6f * unit(random));
        grid.getCellsOnSegment(Eigen::Vector2f(x0, 0.7f + 3.0f * unit(random)),
                               Eigen::Vector2f(x0 + (i % 2 ? -1e-6f : 1e-6f), 0.7f + 3.0f * unit(random)),
                               out);
        // Each run must be non-empty and within columns 0..30.
        for (const auto& s : out) {
            ASSERT_LT(s.xRange.first, s.xRange.second);
            ASSERT_GE(s.xRange.first, 0);
            ASSERT_LE(s.xRange.second, 30);
        }
    }
}

TEST(AABB2D, ClipUniteAndTouch) {
    AABB2D box(0, 0, 1, 1);
    // RectangleF reads as x, y, width, height, as the expected (1, 0, 3, 1) below shows; a
    // disjoint clip leaves all zeros.
    box.clipToRectangle(kiro::core::RectangleF(2, 2, 1, 1));
    EXPECT_EQ(std::vector<float>({box.minX(), box.minY(), box.maxX(), box.maxY()}),
              std::vector<float>(4, 0.0f));

    AABB2D clipped(0, 0, 4, 4);
    clipped.clipToRectangle(kiro::core::RectangleF(1, -1, 2, 2));
    EXPECT_EQ(std::vector<float>({clipped.minX(), clipped.minY(), clipped.maxX(), clipped.maxY()}),
              std::vector<float>({1, 0, 3, 1}));

    AABB2D empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.contains(Eigen::Vector2f(0, 0)));
    // Uniting an empty box with another gives that other box.
    empty.unite(AABB2D(1, 1, 2, 2));
    EXPECT_EQ(std::vector<float>({empty.minX(), empty.minY(), empty.maxX(), empty.maxY()}),
              std::vector<float>({1, 1, 2, 2}));
    AABB2D full(1, 1, 2, 2);
    // Uniting with an empty box or with itself leaves the box unchanged.
    full.unite(AABB2D());
    full.unite(full);
    EXPECT_EQ(std::vector<float>({full.minX(), full.minY(), full.maxX(), full.maxY()}),
              std::vector<float>({1, 1, 2, 2}));

    // A shared edge counts as intersecting, a 0.01 gap does not, and a zero-width box is empty.
    EXPECT_TRUE(AABB2D(0, 0, 1, 1).intersects(AABB2D(1, 0, 2, 1)));
    EXPECT_FALSE(AABB2D(0, 0, 1, 1).intersects(AABB2D(1.01f, 0, 2, 1)));
    EXPECT_FALSE(AABB2D(0, 0, 0, 1).intersects(AABB2D(0, 0, 2, 1)));  // zero width is empty
}

TEST(Shapes, CapsuleCoversEndCirclesAndBoxEdge) {
    const Capsule capsule(Eigen::Vector2f(0, 0), Eigen::Vector2f(1, 0), 0.2f);
    // (1.15, 0.1) is about 0.18 from the end centre (1, 0), inside the 0.2 radius.
    EXPECT_TRUE(capsule.contains(Eigen::Vector2f(1.15f, 0.1f)));
    EXPECT_TRUE(capsule.contains(Eigen::Vector2f(0.5f, 0.2f)));
    EXPECT_FALSE(capsule.contains(Eigen::Vector2f(0.5f, 0.21f)));
    // (-0.2, 0.01) is about 0.2002 from the start, just outside.
    EXPECT_FALSE(capsule.contains(Eigen::Vector2f(-0.2f, 0.01f)));
    EXPECT_NEAR(capsule.getAABB().minX(), -0.2f, 1e-6f);
    EXPECT_NEAR(capsule.getAABB().maxY(), 0.2f, 1e-6f);
}

TEST(Shapes, ZeroLengthCapsuleIsItsCircles) {
    const Capsule capsule(Eigen::Vector2f(1, 1), Eigen::Vector2f(1, 1), 0.5f);
    EXPECT_TRUE(capsule.box().isEmpty());
    // (1.4, 1.2) is about 0.45 from the centre; (1.4, 1.4) is about 0.57, beyond the 0.5 radius.
    EXPECT_TRUE(capsule.contains(Eigen::Vector2f(1.4f, 1.2f)));
    EXPECT_FALSE(capsule.contains(Eigen::Vector2f(1.4f, 1.4f)));
}

TEST(Shapes, NegativeRadiusCoversNothing) {
    const Circle circle(Eigen::Vector2f(0, 0), -1.0f);
    EXPECT_FALSE(circle.contains(Eigen::Vector2f(0, 0)));
    EXPECT_FALSE(circle.intersects(AABB2D(-1, -1, 1, 1)));
    const Capsule capsule(Eigen::Vector2f(0, 0), Eigen::Vector2f(1, 0), -0.5f);
    EXPECT_FALSE(capsule.contains(Eigen::Vector2f(0.5f, 0)));
    EXPECT_FALSE(capsule.intersects(AABB2D(-1, -1, 2, 1)));
}

TEST(Shapes, OrientedBoxesSeparateOnTheirOwnAxes) {
    // Two thin diagonal boxes whose world boxes overlap but which do not touch.
    const OBB2D a(Eigen::Vector2f(0, 0), Eigen::Vector2f(2, 2), 0.1f);
    // b lies along y = x - 1, about 0.71 from a's centre line, far more than the 0.1 width
    // parameter.
    const OBB2D b(Eigen::Vector2f(1, 0), Eigen::Vector2f(2, 1), 0.1f);
    // c runs along the other diagonal and crosses a at (1, 1).
    const OBB2D c(Eigen::Vector2f(0, 2), Eigen::Vector2f(2, 0), 0.1f);
    EXPECT_TRUE(a.getAABB().intersects(b.getAABB()));
    EXPECT_FALSE(a.intersects(b));
    EXPECT_FALSE(b.intersects(a));
    EXPECT_TRUE(a.intersects(c));
    EXPECT_FALSE(a.intersects(OBB2D()));
    // Against an axis box in the corner of its world box.
    EXPECT_FALSE(a.intersects(AABB2D(1.6f, 0.0f, 2.0f, 0.4f)));
    // A small box around (1, 1) straddles a's centre line.
    EXPECT_TRUE(a.intersects(AABB2D(0.9f, 0.9f, 1.1f, 1.1f)));
}

TEST(Transform2D, InverseUndoesApplyInEveryArrayForm) {
    const Transform2D t(0.5f, -1.0f, 0.7f);
    Eigen::Vector2f points[3] = {{1, 2}, {-3, 0.5f}, {0, 0}};
    Eigen::Vector2f moved[3], back[3];
    t.applyTo(points, 3, moved);
    t.applyInverseTo(moved, 3, back);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(back[i].x(), points[i].x(), 1e-5f);
        EXPECT_NEAR(back[i].y(), points[i].y(), 1e-5f);
        // The single-point form must give bit-for-bit the same result as the array form.
        EXPECT_EQ(t.apply(points[i]), moved[i]);
    }
    t.applyInPlace(points, 3);
    t.applyInverseInPlace(points, 3);
    EXPECT_NEAR(points[0].y(), 2.0f, 1e-5f);
    // A null array with a non-zero count is refused without touching memory.
    t.applyInPlace(nullptr, 5);  // refused, no crash
    t.applyTo(nullptr, 5, moved);
}

}  // namespace
