#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/core/feature.h"
#include "kiro/system/object_handle.h"

namespace kiro {
namespace core {
namespace detail {
class RobotPlatformImpl;
}  // namespace detail

/// Handle of a robot platform; the concrete platforms (e.g. TeravineCorePlatform) derive from it.
/// Copies share one implementation, which lives until the last handle releases it.
class RobotPlatform : public kiro::system::ObjectHandle<RobotPlatform, detail::RobotPlatformImpl> {
public:
    /// An empty handle.
    RobotPlatform();
    explicit RobotPlatform(boost::shared_ptr<detail::RobotPlatformImpl> impl);
    RobotPlatform(const RobotPlatform& other);
    RobotPlatform& operator=(const RobotPlatform& other);
    ~RobotPlatform();

    /// The platform's features. Throws kiro::core::EmptyHandleException on an empty handle.
    std::vector<Feature> getFeatures() const;
};

}  // namespace core
}  // namespace kiro
