#pragma once

#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>

#include "kiro/core/feature.h"

namespace kiro {
namespace core {
namespace detail {

/// Root of the robot platform implementations (core platform, agent platform). Applications use
/// kiro::core::RobotPlatform and the concrete platform handles.
/// @ingroup api_platforms
class RobotPlatformImpl : public boost::enable_shared_from_this<RobotPlatformImpl>,
                          private boost::noncopyable {
public:
    /// Releases the implementation and its connection.
    /* 0 */ virtual ~RobotPlatformImpl();
    /// The platform's features.
    /// @return One handle per feature.
    /* 1 */ virtual std::vector<kiro::core::Feature> getFeatures() = 0;
};

}  // namespace detail
}  // namespace core
}  // namespace kiro
