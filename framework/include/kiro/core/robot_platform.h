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
/// Copies share one implementation, which lives (with its connection) until the last handle
/// releases it.
///
/// @threadsafety As for Feature: one handle object must not be assigned while another thread uses
/// it; calls through different handles may run at once.
/// @ingroup api_platforms
class RobotPlatform : public kiro::system::ObjectHandle<RobotPlatform, detail::RobotPlatformImpl> {
public:
    /// An empty handle.
    RobotPlatform();
    /// A handle over the given implementation.
    /// @param impl The implementation; an empty pointer gives an empty handle.
    explicit RobotPlatform(boost::shared_ptr<detail::RobotPlatformImpl> impl);
    /// Shares the other handle's implementation.
    /// @param other The handle to copy.
    RobotPlatform(const RobotPlatform& other);
    /// Shares the other handle's implementation.
    /// @param other The handle to copy.
    /// @return This handle.
    RobotPlatform& operator=(const RobotPlatform& other);
    /// Drops this handle's reference; the last one closes the connection.
    ~RobotPlatform();

    /// The platform's features, as generic handles (cast them with the typed handles' fromFeature).
    /// Answered without a request; does not block.
    /// @return One handle per feature.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    std::vector<Feature> getFeatures() const;
};

}  // namespace core
}  // namespace kiro
