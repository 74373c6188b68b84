/*
 * Holds a laser scan (points, scan pose, timestamp and a valid flag) behind a LaserScanImpl that
 * is created only on the first write. Const getters never create it: with no impl they return a
 * static empty vector, a default Pose, timestamp 0 and isValid false. Mutable getters and setters
 * all go through body_(), which allocates the impl when it is missing.
 */
#include "kiro/features/system_resource/laser_scan.h"

#include <boost/make_shared.hpp>
#include <cstring>

#include "kiro/features/system_resource/detail/laser_scan_impl.h"

namespace kiro {
namespace features {
namespace system_resource {

using kiro::core::LaserPoint;
using kiro::core::Pose;

LaserScan::LaserScan() {}
LaserScan::LaserScan(const std::vector<LaserPoint>& points)
    : ObjectHandle(boost::make_shared<detail::LaserScanImpl>(points)) {}
LaserScan::LaserScan(boost::shared_ptr<detail::LaserScanImpl> impl) : ObjectHandle(impl) {}
LaserScan::LaserScan(const LaserScan& other) = default;
LaserScan& LaserScan::operator=(const LaserScan& other) = default;
LaserScan::~LaserScan() {}

detail::LaserScanImpl& LaserScan::body_() {
    if (!impl_) impl_ = boost::make_shared<detail::LaserScanImpl>();
    return *impl_;
}

bool LaserScan::isValid() const {
    return impl_ && impl_->valid;
}

std::vector<LaserPoint>& LaserScan::getLaserPoints() {
    return body_().laserPoints;
}

const std::vector<LaserPoint>& LaserScan::getLaserPoints() const {
    static const std::vector<LaserPoint> none;
    return impl_ ? impl_->laserPoints : none;
}

Pose& LaserScan::getScanPose() {
    return body_().laserPose;
}

const Pose& LaserScan::getScanPose() const {
    static const Pose zero;
    return impl_ ? impl_->laserPose : zero;
}

std::int64_t LaserScan::getTimestamp() const {
    return impl_ ? impl_->timestamp : 0;
}

void LaserScan::setValid(bool valid) {
    body_().valid = valid;
}

// Points and timestamp are set together, and the valid flag is left as it was. resize followed by
// memmove copies raw bytes, so LaserPoint must be trivially copyable. memmove also copes with
// points being this scan's own vector, where resize leaves the size unchanged.
void LaserScan::setLaserPoints(const std::vector<LaserPoint>& points, std::int64_t timestamp) {
    detail::LaserScanImpl& body = body_();
    body.laserPoints.resize(points.size());
    if (!points.empty())
        std::memmove(body.laserPoints.data(), points.data(), points.size() * sizeof(LaserPoint));
    body.timestamp = timestamp;
}

void LaserScan::setScanPose(const Pose& pose) {
    body_().laserPose = pose;
}

}  // namespace system_resource
}  // namespace features
}  // namespace kiro
