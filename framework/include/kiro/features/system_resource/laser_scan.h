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
/// @ingroup api_system_resource
class LaserScan : public kiro::system::ObjectHandle<LaserScan, detail::LaserScanImpl> {
public:
    /// A scan without a body.
    LaserScan();
    /// A new body holding a copy of `points`; zero pose, timestamp 0, not valid.
    /// @param points The returns, copied.
    explicit LaserScan(const std::vector<kiro::core::LaserPoint>& points);
    /// Takes the body (an empty pointer gives a scan without a body).
    /// @param impl The body.
    explicit LaserScan(boost::shared_ptr<detail::LaserScanImpl> impl);
    /// Copies the handle; both share one body.
    /// @param other The scan to copy.
    LaserScan(const LaserScan& other);
    /// Makes this scan share `other`'s body.
    /// @param other The scan to copy.
    /// @return This scan.
    LaserScan& operator=(const LaserScan& other);
    /// Drops this handle's reference; the scan goes with its last handle.
    ~LaserScan();

    /// True when the scan has a body whose valid flag is set (a well-formed reply).
    /// @return True for a well-formed scan.
    bool isValid() const;
    /// The returns: distance in metres, angle in radians relative to the laser, valid flag.
    /// @return Mutable access to the points (a scan without a body first gets one).
    std::vector<kiro::core::LaserPoint>& getLaserPoints();
    /// The points; an empty list for a scan without a body.
    /// @return The points.
    const std::vector<kiro::core::LaserPoint>& getLaserPoints() const;
    /// The laser pose when the scan was taken: metres and radians, map frame.
    /// @return Mutable access to the pose (a scan without a body first gets one).
    kiro::core::Pose& getScanPose();
    /// The laser pose; the zero pose for a scan without a body.
    /// @return The laser pose.
    const kiro::core::Pose& getScanPose() const;
    /// The timestamp stored with the points (0 for a scan without a body).
    /// @return The timestamp, as the controller counts it.
    std::int64_t getTimestamp() const;

    /// Sets the valid flag (a scan without a body first gets one).
    /// @param valid The flag.
    void setValid(bool valid);
    /// Replaces the points (copied as one block) and stores the timestamp.
    /// @param points The returns.
    /// @param timestamp The timestamp, as the controller counts it.
    void setLaserPoints(const std::vector<kiro::core::LaserPoint>& points, std::int64_t timestamp);
    /// Sets the laser pose (a scan without a body first gets one).
    /// @param pose Metres and radians, map frame.
    void setScanPose(const kiro::core::Pose& pose);

private:
    detail::LaserScanImpl& body_();
};

}  // namespace system_resource
}  // namespace features
}  // namespace kiro
