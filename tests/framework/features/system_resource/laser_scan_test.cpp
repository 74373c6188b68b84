// Laser scan handles, including scans without a body (a malformed reply).

#include <gtest/gtest.h>

#include <cstring>

#include "kiro/features/system_resource/laser_scan.h"

namespace {

using kiro::core::LaserPoint;
using kiro::core::Pose;
using kiro::features::system_resource::LaserScan;

// A scan built with no arguments has no body. Through a const handle it is still expected to read
// as empty: no points, a default Pose and timestamp 0, rather than failing.
TEST(LaserScan, ScanWithoutBodyIsInvalidAndReadsAsEmpty) {
    const LaserScan scan;
    EXPECT_FALSE(scan.hasImpl());
    EXPECT_FALSE(scan.isValid());
    EXPECT_TRUE(scan.getLaserPoints().empty());
    EXPECT_EQ(scan.getScanPose(), Pose());
    EXPECT_EQ(scan.getTimestamp(), 0);

    LaserScan mutableScan;
    EXPECT_TRUE(mutableScan.getLaserPoints().empty());  // gives it a body of its own
    // Getting a body through the non-const read does not set the valid flag, so the scan stays
    // invalid.
    EXPECT_FALSE(mutableScan.isValid());
}

// Building from a point list creates the body at once. The valid flag, pose and timestamp keep
// their defaults until they are set.
TEST(LaserScan, ScanFromPointsHoldsThemWithZeroPoseAndIsNotYetValid) {
    LaserScan scan(std::vector<LaserPoint>{LaserPoint(1.0f, 0.5f, true)});
    EXPECT_TRUE(scan.hasImpl());
    EXPECT_FALSE(scan.isValid());
    ASSERT_EQ(scan.getLaserPoints().size(), 1u);
    EXPECT_EQ(scan.getLaserPoints()[0].distance(), 1.0f);
    EXPECT_EQ(scan.getScanPose(), Pose());
    EXPECT_EQ(scan.getTimestamp(), 0);
}

// The 360 records vary in distance and angle, and every index where i % 3 == 0 is marked not
// valid. This checks that setLaserPoints keeps order and every field exactly, and stores the
// timestamp passed with the points.
TEST(LaserScan, SetLaserPointsCopiesEveryRecordBitForBit) {
    std::vector<LaserPoint> points;
    for (int i = 0; i < 360; ++i) points.emplace_back(0.01f * i, 0.0175f * i, i % 3 != 0);
    LaserScan scan(std::vector<LaserPoint>{});
    scan.setLaserPoints(points, 42);
    ASSERT_EQ(scan.getLaserPoints().size(), 360u);
    for (int i = 0; i < 360; ++i) {
        EXPECT_EQ(scan.getLaserPoints()[i].distance(), points[i].distance());
        EXPECT_EQ(scan.getLaserPoints()[i].angle(), points[i].angle());
        EXPECT_EQ(scan.getLaserPoints()[i].valid(), points[i].valid());
    }
    EXPECT_EQ(scan.getTimestamp(), 42);

    scan.setLaserPoints(scan.getLaserPoints(), 43);  // from its own list
    // The argument is a reference to the list being replaced, yet all 360 records must survive.
    EXPECT_EQ(scan.getLaserPoints().size(), 360u);
    // An empty list clears the points and still updates the timestamp.
    scan.setLaserPoints({}, 44);
    EXPECT_TRUE(scan.getLaserPoints().empty());
    EXPECT_EQ(scan.getTimestamp(), 44);
}

// Copying a handle shares one body, so writes made through either copy are seen through the other.
// This holds for the valid flag, the pose and the points.
TEST(LaserScan, CopiesShareTheBodyBothWays) {
    LaserScan a(std::vector<LaserPoint>{});
    LaserScan b = a;
    a.setValid(true);
    b.setScanPose(Pose(kiro::core::Location(1, 2, 0)));
    a.setLaserPoints({LaserPoint(2.0f, 0.0f, true)}, 5);
    EXPECT_TRUE(b.isValid());
    EXPECT_EQ(a.getScanPose().x(), 1);
    EXPECT_EQ(b.getLaserPoints().size(), 1u);

    // Assigning into a scan with no body makes it share b's body, which is also a's, as the equal
    // getImpl pointers show.
    LaserScan c;
    c = b;
    EXPECT_EQ(c.getImpl(), a.getImpl());
}

}  // namespace
