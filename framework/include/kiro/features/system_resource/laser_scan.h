#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include "kiro/core/laser_point.h"
#include "kiro/core/pose.h"
#include "kiro/system/object_handle.h"

namespace kiro {
namespace features {
namespace system_resource {

namespace detail {
class LaserScanImpl;
}

/// A laser scan: the returns, the laser pose when it was taken, a timestamp and a flag that says
/// whether it came from a well-formed controller reply. A copyable handle: copies share one body.
///
/// A scan may have no body (default-constructed, or read from a reply whose point data was
/// malformed). Such a scan is not valid (isValid() false) and reads as holding no points and the
/// zero pose; the non-const accessors and the setters first give it a new, not-valid body of its
/// own (copies made earlier keep sharing nothing). Nothing here throws except std::bad_alloc.
/// No lock: a body must not be changed on one thread while another reads it.
class LaserScan : public kiro::system::ObjectHandle<LaserScan, detail::LaserScanImpl> {
public:
    /// A scan without a body.
    LaserScan();
    /// A new body holding a copy of `points`; zero pose, timestamp 0, not valid.
    explicit LaserScan(const std::vector<kiro::core::LaserPoint>& points);
    /// Takes the body (an empty pointer gives a scan without a body).
    explicit LaserScan(boost::shared_ptr<detail::LaserScanImpl> impl);
    LaserScan(const LaserScan& other);
    LaserScan& operator=(const LaserScan& other);
    ~LaserScan();

    /// True when the scan has a body whose valid flag is set (a well-formed reply).
    bool isValid() const;
    std::vector<kiro::core::LaserPoint>& getLaserPoints();
    /// The points; an empty list for a scan without a body.
    const std::vector<kiro::core::LaserPoint>& getLaserPoints() const;
    kiro::core::Pose& getScanPose();
    /// The laser pose; the zero pose for a scan without a body.
    const kiro::core::Pose& getScanPose() const;
    /// The timestamp stored with the points (0 for a scan without a body).
    std::int64_t getTimestamp() const;

    void setValid(bool valid);
    /// Replaces the points (copied as one block) and stores the timestamp.
    void setLaserPoints(const std::vector<kiro::core::LaserPoint>& points, std::int64_t timestamp);
    void setScanPose(const kiro::core::Pose& pose);

private:
    detail::LaserScanImpl& body_();
};

}  // namespace system_resource
}  // namespace features
}  // namespace kiro
