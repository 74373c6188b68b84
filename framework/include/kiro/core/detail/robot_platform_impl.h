#pragma once

#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>

#include "kiro/core/feature.h"

namespace kiro {
namespace core {
namespace detail {

/// Root of the robot platform implementations (core platform, agent platform).
class RobotPlatformImpl : public boost::enable_shared_from_this<RobotPlatformImpl>,
                          private boost::noncopyable {
public:
    /* 0 */ virtual ~RobotPlatformImpl();
    /// The platform's features.
    /* 1 */ virtual std::vector<kiro::core::Feature> getFeatures() = 0;
};

}  // namespace detail
}  // namespace core
}  // namespace kiro
