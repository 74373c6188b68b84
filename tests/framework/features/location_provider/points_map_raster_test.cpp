// The grid a points map renders from its points on demand.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kiro/features/location_provider/points_map.h"

namespace {

using kiro::core::Location;
using kiro::features::location_provider::PointsMap;

PointsMap withPoints(const std::vector<std::pair<Location, float>>& points, float resolution = 0.05f) {
    PointsMap map = PointsMap::create(0);
    map.getMapResolution() = Eigen::Vector2f(resolution, resolution);
    map.resize(static_cast<std::uint32_t>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        map.at(static_cast<std::uint32_t>(i)).location = points[i].first;
        map.at(static_cast<std::uint32_t>(i)).circular_error_probability = points[i].second;
    }
    return map;
}

int filled(const std::vector<std::uint8_t>& cells) {
    int n = 0;
    for (std::uint8_t c : cells) n += c == 255;
    return n;
}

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
    const double rx = 0.05f;
    const double e = 0.1f;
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
            EXPECT_EQ(cells[r * 6 + c], inner && !corner ? 255 : 0);
        }
    }
}

TEST(PointsMapRaster, BoundingBoxCoversFarApartPointsAndChangesRebuildIt) {
    PointsMap map = withPoints({{Location(-1, 2, 0), 0.1f}, {Location(3, -1, 0), 0.2f}}, 0.1f);
    EXPECT_NEAR(map.getMapArea().x(), -1.2, 1e-6);
    EXPECT_NEAR(map.getMapArea().y(), -1.3, 1e-6);
    EXPECT_NEAR(map.getMapArea().width(), 4.5, 1e-6);
    EXPECT_NEAR(map.getMapArea().height(), 3.5, 1e-6);
    EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(45, 35));
    const int before = filled(map.getMapData());
    EXPECT_GT(before, 0);

    map.at(1).circular_error_probability = 0.5f;  // writable access marks the grid stale
    EXPECT_GT(filled(map.getMapData()), before);
    EXPECT_NEAR(map.getMapArea().width(), 4.8, 1e-6);
}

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
    map.resize(0);
    EXPECT_EQ(map.getMapData(), before);
    EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(6, 6));
}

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
        {"tiny resolution", 1e-30f, Location(0, 0, 0), 0.1f},
        {"denormal resolution", std::numeric_limits<float>::denorm_min(), Location(0, 0, 0), 0.1f},
        {"grid too large", 1e-4f, Location(0, 0, 0), 100.0f},
        {"NaN location", 0.05f, Location(std::nan(""), 0, 0), 0.1f},
        {"infinite radius", 0.05f, Location(0, 0, 0), inf},
        {"huge coordinates", 0.05f, Location(1e300, -1e300, 0), 0.1f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PointsMap map = withPoints({{Location(1, 1, 0), 0.1f}, {row.location, row.radius}}, row.resolution);
        EXPECT_EQ(map.getMapDimension(), Eigen::Vector2i(0, 0));
        EXPECT_TRUE(map.getMapData().empty());
    }
}

TEST(PointsMapRaster, ClearKeepsResolutionAndTheAreaCorner) {
    PointsMap map = withPoints({{Location(0, 0, 0), 0.1f}});
    const float x = map.getMapArea().x();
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
