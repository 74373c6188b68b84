/*
 * Checks the geometry and value types from the core: segment intersection, quaternion to Euler
 * conversion, pose equality and ordering, key-frame identity, rectangle emptiness, Direction codes
 * and angle helpers. Each test pins behaviour a caller can rely on, such as exact comparisons and
 * the y-then-x order used by ordered containers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "kiro/core/core_types.h"

using namespace kiro::core;

namespace {

const double kPi = 3.141592653589793;

struct Segments {
    const char* name;
    Line a;
    Line b;
    bool intersects;
};

// Builds a segment from (x0, y0) to (x1, y1).
Line seg(float x0, float y0, float x1, float y1) {
    return Line(Point(x0, y0), Point(x1, y1));
}

}  // namespace

// Touching end points, T junctions and collinear overlap all count as intersecting; only a real
// gap does not.
TEST(CoreTypesTest, LineIntersectionCountsTouchingAndOverlapAsIntersecting) {
    const Segments cases[] = {
        {"shared end point", seg(0, 0, 1, 1), seg(1, 1, 2, 0), true},
        {"T junction", seg(0, 0, 2, 0), seg(1, 0, 1, 1), true},
        {"overlapping collinear", seg(0, 0, 2, 0), seg(1, 0, 3, 0), true},
        {"proper crossing", seg(0, 0, 2, 2), seg(0, 2, 2, 0), true},
        {"parallel disjoint", seg(0, 0, 2, 0), seg(0, 1, 2, 1), false},
        {"collinear with gap", seg(0, 0, 1, 0), seg(2, 0, 3, 0), false},
        {"boxes overlap, segments do not", seg(0, 0, 4, 4), seg(3, 0, 4, 1), false},
    };
    for (const Segments& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.intersects(c.b), c.intersects);
        // Each case is also checked with the segments swapped, so the result must not depend on
        // argument order.
        EXPECT_EQ(c.b.intersects(c.a), c.intersects);
    }
}

TEST(CoreTypesTest, QuaternionToEulerNormalisesAndClampsAtGimbalLock) {
    // A default quaternion gives zero angles, and a default Imu holds the identity quaternion with
    // w = 1.
    EXPECT_EQ(Quaternion().convertToEulerAngle(), Eigen::Vector3f(0, 0, 0));
    EXPECT_EQ(Imu().quaternion().w(), 1.0);

    // A quarter turn about z, once normalised and once scaled by 3.
    const double h = std::sqrt(0.5);
    const Eigen::Vector3f unit = Quaternion(0, 0, h, h).convertToEulerAngle();
    // The quaternion scaled by 3 must give the same angles, which shows the conversion normalises
    // first.
    const Eigen::Vector3f scaled = Quaternion(0, 0, 3 * h, 3 * h).convertToEulerAngle();
    EXPECT_FLOAT_EQ(unit.z(), static_cast<float>(kPi / 2));
    EXPECT_FLOAT_EQ(unit.x(), 0.0f);
    EXPECT_FLOAT_EQ(scaled.x(), unit.x());
    EXPECT_FLOAT_EQ(scaled.y(), unit.y());
    EXPECT_FLOAT_EQ(scaled.z(), unit.z());

    // Pitch of +-90 degrees. With these scales the normalised sine rounds to just above 1, where
    // asin would give NaN; the pitch must be exactly +-pi/2. With scale 1 it rounds just below 1.
    for (double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign);
        for (double scale : {3.0, 7.0, 1e-3}) {
            SCOPED_TRACE(scale);
            const Eigen::Vector3f e = Quaternion(0, sign * scale, 0, scale).convertToEulerAngle();
            // At these scales the pitch is compared exactly, not within float tolerance, so it
            // must come out as exactly ±pi/2.
            EXPECT_EQ(e.y(), static_cast<float>(sign * kPi / 2));
        }
        EXPECT_FLOAT_EQ(Quaternion(0, sign, 0, 1).convertToEulerAngle().y(),
                        static_cast<float>(sign * kPi / 2));
    }
}

TEST(CoreTypesTest, PoseEqualityIsExactAndOrderIsByYThenX) {
    const Pose a(Location(1, 2, 3), Rotation(0.1, 0.2, 0.3));
    Pose b = a;
    EXPECT_TRUE(a == b);
    // 0.30000001 against 0.3 is enough to make the poses unequal, because equality has no
    // tolerance.
    b.roll() = 0.30000001;
    EXPECT_FALSE(a == b);
    Pose nan = a;
    nan.x() = std::numeric_limits<double>::quiet_NaN();
    // A NaN coordinate makes a pose unequal to itself.
    EXPECT_FALSE(nan == nan);

    const Pose y1x5(Location(5, 1, 0));
    const Pose y2x0(Location(0, 2, 0));
    // y is compared first: y 1 sorts before y 2 even though its x, 5, is larger than 0.
    EXPECT_TRUE(y1x5 < y2x0);
    EXPECT_FALSE(y2x0 < y1x5);
    // With equal y, x decides, and z is ignored. A pose is never less than an equal one.
    EXPECT_TRUE(Pose(Location(1, 1, 9)) < Pose(Location(2, 1, 0)));
    EXPECT_FALSE(Pose(Location(2, 1, 0)) < Pose(Location(2, 1, 0)));

    EXPECT_TRUE(WeightedPose(0.5f, y1x5) < WeightedPose(0.1f, y2x0));
    // Equality takes the weight into account: the same pose with different weights is unequal.
    EXPECT_FALSE(WeightedPose(0.5f, a) == WeightedPose(0.1f, a));
}

// The order looks at y and x only: poses that differ in z or heading are equivalent, so an ordered
// container keeps only the first of them. Callers keying by pose must not expect one entry per heading.
TEST(CoreTypesTest, PosesDifferingOnlyInHeadingOrHeightShareOneOrderedSlot) {
    const Pose facingEast(Location(1, 2, 0), Rotation(0, 0, 0));
    const Pose facingNorth(Location(1, 2, 0), Rotation(kPi / 2, 0, 0));
    const Pose raised(Location(1, 2, 5), Rotation(0, 0, 0));
    EXPECT_FALSE(facingEast == facingNorth);
    EXPECT_FALSE(facingEast < facingNorth);
    EXPECT_FALSE(facingNorth < facingEast);

    // All three poses share y = 2 and x = 1, so the set keeps only the first inserted.
    std::set<Pose> poses{facingEast, facingNorth, raised};
    ASSERT_EQ(1u, poses.size());
    EXPECT_EQ(0.0, poses.begin()->yaw());  // the first inserted stays
}

// Equality and order come from the id alone; the two poses here differ but the key frames are
// equal.
TEST(CoreTypesTest, KeyFramePoseIdentityIsTheId) {
    const KeyFramePose a(42, Pose(Location(1, 0, 0)));
    const KeyFramePose b(42, Pose(Location(0, 7, 0)));
    EXPECT_TRUE(a == b);
    const KeyFramePose big(0xFFFFFFFFFFFFFFFFull, Pose());
    EXPECT_TRUE(a < big);  // unsigned 64-bit order
    // The all-ones id is the largest unsigned 64-bit value, so it sorts after 42.
    EXPECT_TRUE(big > a);
}

// Position never matters for emptiness. A rectangle is empty only when both width and height are
// zero. For floats, 1e-8 counts as zero but 2e-7 does not.
TEST(CoreTypesTest, RectangleEmptinessLooksAtTheExtentsOnly) {
    EXPECT_FALSE(RectangleF(0, 0, 0.5f, 0).isEmpty());
    EXPECT_TRUE(RectangleF(3, 4, 0, 1e-8f).isEmpty());
    EXPECT_TRUE(RectangleF().isEmpty());
    EXPECT_FALSE(RectangleF(0, 0, 0, 2e-7f).isEmpty());
    EXPECT_TRUE(RectangleI(5, 5, 0, 0).isEmpty());
    EXPECT_FALSE(RectangleI(5, 5, 1, 0).isEmpty());
}

TEST(CoreTypesTest, DirectionKnowsCodesZeroToThree) {
    const int codes[] = {-1, 0, 1, 2, 3, 4};
    for (int code : codes) {
        SCOPED_TRACE(code);
        // Only codes 0 to 3 convert to true; -1 and 4 convert to false.
        EXPECT_EQ(static_cast<bool>(Direction(code)), code >= 0 && code <= 3);
    }
}

TEST(CoreTypesTest, AngleHelpersAndDistance) {
    // deg2rad(180) must equal the float pi exactly.
    EXPECT_EQ(deg2rad(180), static_cast<float>(kPi));
    EXPECT_FLOAT_EQ(rad2deg(deg2rad(90)), 90.0f);
    // The offsets 3, 4 and 12 give sqrt(9 + 16 + 144) = 13.
    EXPECT_DOUBLE_EQ(Location(1, 2, 3).distanceTo(Location(4, 6, 15)), 13.0);
}
