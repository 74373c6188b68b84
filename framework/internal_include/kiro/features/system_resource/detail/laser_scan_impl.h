#pragma once

#include <boost/core/noncopyable.hpp>
#include <cstdint>
#include <vector>

#include "kiro/core/laser_point.h"
#include "kiro/core/pose.h"

namespace kiro {
namespace features {
namespace system_resource {
namespace detail {

/// The body of a LaserScan. Bodies are shared by handles and never copied.
class LaserScanImpl : private boost::noncopyable {
public:
    LaserScanImpl() : timestamp(0), valid(false) {}
    explicit LaserScanImpl(const std::vector<kiro::core::LaserPoint>& points)
        : timestamp(0), laserPoints(points), valid(false) {}

    std::int64_t timestamp;
    std::vector<kiro::core::LaserPoint> laserPoints;
    kiro::core::Pose laserPose;
    bool valid;
};

}  // namespace detail
}  // namespace system_resource
}  // namespace features
}  // namespace kiro
