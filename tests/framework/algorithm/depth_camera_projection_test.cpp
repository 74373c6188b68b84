// Depth-image flattening on small synthetic frames, checked against the projection worked out in
// double precision, plus the sector bookkeeping and the move into the robot frame.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kiro/algorithm/depth_camera_projection.h"

namespace {

using namespace kiro::algorithm;
using kiro::core::Location;
using kiro::core::Pose;
using kiro::core::Rotation;
using kiro::message::depth_camera::DepthCameraFrame;
using kiro::message::depth_camera::DepthCameraTransformParameters;
using kiro::message::depth_camera::FlattenDepthCameraScanPoint;
using Points = std::vector<FlattenDepthCameraScanPoint>;

// Quiet NaN marks an invalid depth pixel, which every flattener must skip.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A synthetic pinhole frame with fx = fy = 2 and the principal point on the pixel grid's centre,
// valid depths 0.1 to 10 and every pixel set to `depth`.
DepthCameraFrame frame(int width, int height, float depth) {
    DepthCameraFrame f;
    f.minDepth = 0.1f;
    f.maxDepth = 10.0f;
    f.minVerticalAngle = -0.5f;
    f.maxVerticalAngle = 0.5f;
    f.minHorizontalAngle = -0.8f;
    f.maxHorizontalAngle = 0.8f;
    f.width = width;
    f.height = height;
    f.fx = 2.0f;
    f.fy = 2.0f;
    // For width 5, cx = 2, so column 2 looks straight ahead with horizontal angle 0.
    f.cx = (width - 1) / 2.0f;
    f.cy = (height - 1) / 2.0f;
    // Pixels are stored row by row, so the tests index them as row * width + column.
    f.depth.assign(static_cast<std::size_t>(width * height), depth);
    return f;
}

// Camera at `height` above the origin, pitched by `pitch` about y, with minZ..maxZ as the accepted
// height band.
DepthCameraTransformParameters mounting(double height, double pitch, float minZ, float maxZ) {
    return DepthCameraTransformParameters(true, false, Pose(Location(0, 0, height), Rotation(0, pitch, 0)),
                                          false, minZ, maxZ);
}

// Columns left of cx get positive angles; for width 5, column 0 is -atan(-2 / 2) = +pi/4.
double horizontal(const DepthCameraFrame& f, int column) {
    return -std::atan((column - f.cx) / f.fx);
}
// Rows below cy get positive vertical angles, which the tests treat as looking down.
double vertical(const DepthCameraFrame& f, int row) {
    return std::atan((row - f.cy) / f.fy);
}

// Column 0 at depth 2 lies at +pi/4, so its expected slant distance is 2 / cos(pi/4), about 2.83.
TEST(DepthFlattening, PlainFlatteningKeepsTheNearestSlantDistancePerColumn) {
    DepthCameraFrame f = frame(5, 3, 2.0f);
    f.depth[0 * 5 + 1] = 1.5f;                                       // nearer return in column 1
    f.depth[2 * 5 + 1] = kNaN;                                       // invalid pixel: skipped
    f.depth[1 * 5 + 3] = 0.05f;                                      // below minDepth: skipped
    // 11 exceeds maxDepth 10, so column 4 gets no valid return.
    for (int row = 0; row < 3; ++row) f.depth[row * 5 + 4] = 11.0f;  // column 4 sees nothing
    Points out;
    ASSERT_TRUE(flattenDepthCameraFrame(f, out));
    ASSERT_EQ(out.size(), 5u);
    const double expected[] = {2.0, 1.5, 2.0, 2.0};
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        const double h = horizontal(f, column);
        EXPECT_NEAR(out[column].dist, expected[column] / std::cos(h), 1e-5);
        EXPECT_NEAR(out[column].angle, h, 1e-6);
        // Plain flattening gives no mounting, so height and safe distance stay zero.
        EXPECT_EQ(out[column].height, 0.0f);
        EXPECT_EQ(out[column].safeDistance, 0.0f);
    }
    // An empty column reports distance 0 and minHorizontalAngle, not atan(2 / 2), about -0.785.
    EXPECT_EQ(out[4].dist, 0.0f);
    EXPECT_FLOAT_EQ(out[4].angle, -0.8f) << "an empty column keeps its nominal angle";
}

// Oracle: elevation e = v + pitch, height z = H - tan(e) * d, and ground distance from the forward
// and sideways parts.
TEST(DepthFlattening, PerColumnProjectsOntoTheFloorWithHeightBandAndSafeDistance) {
    DepthCameraFrame f = frame(5, 5, 2.0f);
    f.depth[0 * 5 + 0] = 1.0f;
    const DepthCameraTransformParameters p = mounting(0.5, 0.1, 0.1f, 1.2f);
    Points out;
    ASSERT_TRUE(flattenDepthCameraFramePerColumn(f, p, out));
    ASSERT_EQ(out.size(), 5u);
    // The safe-distance floor is minDepth times |cos(pitch)|, here about 0.0995.
    const double minRange = std::fabs(std::cos(0.1)) * 0.1;
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        // The nearest ground distance of the column among rows whose height is in the band.
        double best = 0, bestZ = 0;
        bool found = false;
        for (int row = 0; row < 5; ++row) {
            const double d = f.depth[row * 5 + column];
            const double v = vertical(f, row), e = v + 0.1, h = horizontal(f, column);
            const double z = 0.5 - std::tan(e) * d;
            if (z < 0.1 || z > 1.2) continue;
            // The forward part is the slant d / cos(v) turned down by e; the sideways part is
            // tan(h) * d.
            const double dist = std::hypot(d / std::cos(v) * std::cos(e), std::tan(h) * d);
            if (!found || dist < best) best = dist, bestZ = z, found = true;
        }
        ASSERT_TRUE(found);
        EXPECT_NEAR(out[column].dist, best, 1e-5);
        EXPECT_NEAR(out[column].height, bestZ, 1e-5);
        // Above the mount the top image edge (minVerticalAngle + pitch) is used, below it the
        // bottom edge. For column 2, row 2: z = 0.5 - 2 tan(0.1), about 0.299, so safe = 0.201 /
        // tan(0.6), about 0.293.
        const double safe = bestZ > 0.5 ? std::max((bestZ - 0.5) / std::fabs(std::tan(-0.5 + 0.1)), minRange)
                                        : std::max((0.5 - bestZ) / std::fabs(std::tan(0.5 + 0.1)), minRange);
        EXPECT_NEAR(out[column].safeDistance, safe, 1e-5);
        EXPECT_NEAR(out[column].angle, horizontal(f, column), 1e-6);
    }
    // Rows 3 and 4 look down steeply enough to fall below the band at 2 m: only rows 0 to 2 count.
    EXPECT_GT(out[2].height, 0.1f);
}

// Pitch 0 and a band of +-10 m keep every row, so the centre column's distance is its depth, 8 or
// 2.
TEST(DepthFlattening, OpeningRemovesAOnePixelWideFarStripeFirst) {
    DepthCameraFrame f = frame(5, 5, 2.0f);
    for (int row = 0; row < 5; ++row) f.depth[row * 5 + 2] = 8.0f;
    DepthCameraTransformParameters p = mounting(0.5, 0.0, -10.0f, 10.0f);
    Points raw, opened;
    ASSERT_TRUE(flattenDepthCameraFramePerColumn(f, p, raw));
    // Only the morphology flag differs between the two runs.
    p.enableUseMorphologyFilter = true;
    ASSERT_TRUE(flattenDepthCameraFramePerColumn(f, p, opened));
    EXPECT_NEAR(raw[2].dist, 8.0f, 1e-5f);
    EXPECT_NEAR(opened[2].dist, 2.0f, 1e-5f);
}

// With pitch 0 the two runs should mirror each other's heights about the mount height of 0.5.
TEST(DepthFlattening, InvertedCameraMirrorsHeights) {
    const DepthCameraFrame f = frame(3, 3, 2.0f);
    DepthCameraTransformParameters p = mounting(0.5, 0.0, -10.0f, 10.0f);
    Points upright, inverted;
    ASSERT_TRUE(flattenDepthCameraFramePerColumn(f, p, upright));
    p.inversion = true;
    ASSERT_TRUE(flattenDepthCameraFramePerColumn(f, p, inverted));
    // Column 1's nearest return is on the lowest row for both, seen above or below the mount.
    EXPECT_NEAR(upright[1].height - 0.5f, -(inverted[1].height - 0.5f), 1e-5f);
}

// A 90 degree field of view: cx = fx = (width - 1) / 2.
DepthCameraFrame wideFrame() {
    // Every pixel is NaN except the two set below, so only two sectors can receive a return.
    DepthCameraFrame f = frame(101, 3, kNaN);
    f.fx = f.cx = 50.0f;
    f.depth[1 * 101 + 50] = 2.0f;  // straight ahead, on the middle row
    f.depth[1 * 101 + 0] = 4.0f;   // the left edge
    return f;
}

// Sectors are one degree wide; sector k's angle is pi/2 minus k steps, so sector 90 is 0 and index
// k - 44 after the cut.
TEST(DepthFlattening, ByAngleKeepsTheSectorsTheImageSees) {
    const DepthCameraFrame f = wideFrame();
    const DepthCameraTransformParameters p = mounting(0.5, 0.0, -10.0f, 10.0f);
    Points out;
    ASSERT_TRUE(flattenDepthCameraFrameByAngle(f, p, out));
    // atan(1) rounds up as a float, so the left edge lands in sector 44, not 45.
    ASSERT_EQ(out.size(), 93u);  // sectors 44 to 136
    // The expected angle comes from the same repeated float subtraction, since EXPECT_EQ needs it
    // bit for bit.
    const float step = static_cast<float>(M_PI / 180.0);
    float angle = 1.5707964f;
    for (int k = 0; k < 45; ++k) angle -= step;
    EXPECT_EQ(out[1].angle, angle) << "the second kept sector is 45 and received nothing";

    // Straight ahead: sector 90, 46 after the cut; the middle row has no elevation.
    EXPECT_NEAR(out[46].dist, 2.0f, 1e-5f);
    EXPECT_EQ(out[46].angle, 0.0f);
    EXPECT_NEAR(out[46].height, 0.5f, 1e-6f);
    // The left edge at 45 degrees: ground distance 4 / cos(45) in sector 44.
    EXPECT_NEAR(out[0].dist, 4.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(out[0].angle, M_PI / 4, 1e-6);
    // z = H exactly: between the heights the image edges reach at minDepth, so the base value.
    EXPECT_NEAR(out[46].safeDistance, f.minDepth, 1e-6f);
    // Index 0 (the left edge) and 46 (ahead) are the only sectors with a return.
    for (std::size_t k = 1; k < out.size(); ++k) {
        if (k != 46) {
            EXPECT_EQ(out[k].dist, 0.0f) << k;
        }
    }
}

TEST(DepthFlattening, ByAngleSafeDistanceOutsideTheNearBand) {
    // A 3 by 5 frame with one valid pixel, so exactly one sector gets a distance.
    DepthCameraFrame f = frame(3, 5, kNaN);
    f.depth[4 * 3 + 1] = 3.0f;  // lowest row, middle column: a point well below the mount
    const DepthCameraTransformParameters p = mounting(0.8, 0.2, -10.0f, 10.0f);
    Points out;
    ASSERT_TRUE(flattenDepthCameraFrameByAngle(f, p, out));
    const FlattenDepthCameraScanPoint* hit = nullptr;
    for (const auto& point : out) {
        if (point.dist > 0) hit = &point;
    }
    ASSERT_NE(hit, nullptr);
    // Row 4 lies at v = atan(2 / 2) = pi/4; with pitch 0.2, e is about 0.985 and the slant is 3 /
    // cos(pi/4), about 4.24.
    const double v = vertical(f, 4), e = v + 0.2, slant = 3.0 / std::cos(v);
    const double z = 0.8 - slant * std::sin(e);
    EXPECT_NEAR(hit->height, z, 1e-5);
    EXPECT_NEAR(hit->dist, slant * std::cos(e), 1e-5);
    // Worked: z is about -2.74, well below zLow of about 0.73, the height the bottom image edge
    // reaches at minDepth, so the far branch wins: 3.54 / tan(0.7), about 4.20.
    const double base = 0.1 / std::cos(0.2) + (z - 0.8) * std::tan(0.2);
    const double zLow = 0.8 - (0.1 / std::cos(0.5)) * std::sin(0.5 + 0.2);
    ASSERT_LT(z, zLow);
    EXPECT_NEAR(hit->safeDistance, std::max(std::fabs(z - 0.8) / std::fabs(std::tan(0.5 + 0.2)), base), 1e-5);
}

// With fx = 1e-6, every column's (c - 1.5) / fx is huge, so the angles sit at about +-90 degrees.
TEST(DepthFlattening, ByAngleClampsSectorsOfAFieldOfViewNear180Degrees) {
    DepthCameraFrame f = frame(4, 3, 2.0f);
    f.fx = 1e-6f;  // every column but the centre lies at about +-90 degrees
    Points out;
    ASSERT_TRUE(flattenDepthCameraFrameByAngle(f, mounting(0.5, 0.0, -10.0f, 10.0f), out));
    EXPECT_EQ(out.size(), 180u);
    EXPECT_GT(out.back().dist, 0.0f) << "the rightmost columns land in the last sector";
}

// A pitch of 1.6 and a maxVerticalAngle of 1.6 both pass pi/2, about 1.571; the preset output
// shows that a refusal writes nothing.
TEST(DepthFlattening, ByAngleRefusesPitchOrFieldBeyondVertical) {
    Points out(3);
    out[0].dist = 7.0f;
    DepthCameraFrame f = frame(5, 5, 2.0f);
    EXPECT_FALSE(flattenDepthCameraFrameByAngle(f, mounting(0.5, 1.6, -10, 10), out));
    f.maxVerticalAngle = 1.6f;
    EXPECT_FALSE(flattenDepthCameraFrameByAngle(f, mounting(0.5, 0.0, -10, 10), out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].dist, 7.0f);
}

// Each row spoils one property of a fresh 5 by 5 frame; the depth check fails because 24 values no
// longer equal 5 * 5.
TEST(DepthFlattening, UnusableFramesAreRefusedAndLeaveTheOutputAlone) {
    struct Row {
        const char* what;
        void (*spoil)(DepthCameraFrame&);
    };
    const Row rows[] = {
        {"one depth short", [](DepthCameraFrame& f) { f.depth.pop_back(); }},
        {"zero width", [](DepthCameraFrame& f) { f.width = 0; }},
        {"negative sizes", [](DepthCameraFrame& f) { f.width = f.height = -5; }},
        {"zero fx", [](DepthCameraFrame& f) { f.fx = 0.0f; }},
        {"zero fy", [](DepthCameraFrame& f) { f.fy = 0.0f; }},
        {"NaN cx", [](DepthCameraFrame& f) { f.cx = kNaN; }},
        {"infinite cy", [](DepthCameraFrame& f) { f.cy = std::numeric_limits<float>::infinity(); }},
    };
    const DepthCameraTransformParameters p = mounting(0.5, 0.0, -10, 10);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DepthCameraFrame f = frame(5, 5, 2.0f);
        row.spoil(f);
        EXPECT_FALSE(isUsableDepthCameraFrame(f));
        Points out(2);
        EXPECT_FALSE(flattenDepthCameraFrame(f, out));
        EXPECT_FALSE(flattenDepthCameraFramePerColumn(f, p, out));
        EXPECT_FALSE(flattenDepthCameraFrameByAngle(f, p, out));
        // The output prepared with two entries keeps its size, so a refused frame leaves it
        // untouched.
        EXPECT_EQ(out.size(), 2u);
    }
}

TEST(DepthFlattening, SingleColumnFrameHasItsNominalAngle) {
    // Depth 11 is beyond maxDepth, so the single column has no return and gets maxHorizontalAngle,
    // 0.8.
    DepthCameraFrame f = frame(1, 2, 11.0f);
    Points out;
    ASSERT_TRUE(flattenDepthCameraFrame(f, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].angle, 0.8f);
}

TEST(DepthScanEmission, PureRotationOnlyTurnsAngles) {
    // Fields are dist, angle, height, safeDistance; with no offset only the angle may change.
    Points points = {{1.0f, 0.0f, 0.2f, 0.7f}, {2.0f, 2.0f, 0.1f, 0.3f}};
    emitFlattenDepthCameraScan(points, Pose(Location(0, 0, 0.4), Rotation(M_PI / 2, 0, 0)));
    EXPECT_NEAR(points[0].angle, M_PI / 2, 1e-6);
    // 2 + pi/2, about 3.57, passes pi and is wrapped by -2 pi, to about -2.71.
    EXPECT_NEAR(points[1].angle, 2.0 + M_PI / 2 - 2 * M_PI, 1e-5);
    EXPECT_EQ(points[0].dist, 1.0f);
    EXPECT_EQ(points[0].safeDistance, 0.7f);
    EXPECT_EQ(points[1].safeDistance, 0.3f);
}

// Each row moves one point by a camera pose. The forward offset turns distance 1 into 1.2 and safe
// distance 0.5 into 0.7.
TEST(DepthScanEmission, OffsetCameraMovesPointsAndSafeDistances) {
    struct Row {
        const char* what;
        Pose pose;
        FlattenDepthCameraScanPoint in;
        float dist, angle, safe;
    };
    const float pi = static_cast<float>(M_PI);
    const Row rows[] = {
        {"forward offset", Pose(Location(0.2, 0, 0), Rotation(0, 0, 0)), {1, 0, 0, 0.5f}, 1.2f, 0.0f, 0.7f},
        {"facing back", Pose(Location(0.2, 0, 0), Rotation(M_PI, 0, 0)), {1, 0, 0, 0.5f}, 0.8f, -pi, 0.3f},
        {"behind, facing forward",
         Pose(Location(-0.3, 0, 0), Rotation(0, 0, 0)),
         {1, 0, 0, 0.5f},
         0.7f,
         0.0f,
         0.2f},
        // Sideways: the offset along the heading is |y - k x| / sqrt(k^2 + 1) with k = -1 / tan(yaw).
        {"left side, facing left",
         Pose(Location(0, 0.25, 0), Rotation(M_PI / 2, 0, 0)),
         {1, 0, 0, 0.5f},
         1.25f,
         pi / 2,
         0.75f},
        {"no return",
         Pose(Location(0.2, 0, 0), Rotation(1.0, 0, 0)),
         {0, 0.5f, 0, 0.5f},
         0.0f,
         1.5f,
         0.5f + 0.2f * std::cos(1.0f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Points points = {row.in};
        emitFlattenDepthCameraScan(points, row.pose);
        EXPECT_NEAR(points[0].dist, row.dist, 1e-5f);
        EXPECT_NEAR(points[0].angle, row.angle, 1e-5f);
        EXPECT_NEAR(points[0].safeDistance, row.safe, 1e-5f);
    }
}

}  // namespace
