#pragma once

#include <string>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>

namespace kiro {
namespace core {
namespace detail {

/// Root of every feature implementation. Objects live in a boost::shared_ptr made from the raw
/// pointer (so shared_from_this works) and are shared by all handles that refer to them.
/// The operation order is fixed: every implementation and handle relies on it. Applications use
/// kiro::core::Feature and the typed feature handles.
/// @ingroup api_platforms
class FeatureImpl : public boost::enable_shared_from_this<FeatureImpl>, private boost::noncopyable {
public:
    /// Releases the implementation.
    /* 0 */ virtual ~FeatureImpl();
    /// The feature's dotted id.
    /// @return E.g. "kiro.features.location_provider".
    /* 1 */ virtual std::string getFeatureId() = 0;
    /// The feature's description.
    /// @return One English sentence.
    /* 2 */ virtual std::string getDescription() = 0;
    /// The features this one needs.
    /// @return Their dotted ids.
    /* 3 */ virtual std::vector<std::string> getDependencies() = 0;
    /// Whether the platform offers the feature.
    /// @return True when it does.
    /* 4 */ virtual bool isAvailable() = 0;
    /// Whether the feature is switched on.
    /// @return True when it is.
    /* 5 */ virtual bool isEnabled() = 0;
};

}  // namespace detail
}  // namespace core
}  // namespace kiro
