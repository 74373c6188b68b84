#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/system/object_handle.h"

namespace kiro {
namespace core {
namespace detail {
class FeatureImpl;
}  // namespace detail

/// Handle of a feature of a robot platform; the typed feature handles (LocationProvider,
/// MotionPlanner, SystemResource, ...) derive from it.
///
/// Copies share one implementation. Every operation forwards to the implementation and lets its
/// exceptions pass unchanged; on a handle without an implementation it throws
/// kiro::core::EmptyHandleException. The operations of this class are answered by the SDK
/// itself, without a request to the controller, and do not block.
///
/// @threadsafety No lock of its own: one handle object must not be assigned on one thread while
/// another uses it; calls through different handles may run at once.
/// @ingroup api_platforms
class Feature : public kiro::system::ObjectHandle<Feature, detail::FeatureImpl> {
public:
    /// An empty handle.
    Feature();
    /// A handle over the given implementation.
    /// @param impl The implementation; an empty pointer gives an empty handle.
    explicit Feature(boost::shared_ptr<detail::FeatureImpl> impl);
    /// Shares the other handle's implementation.
    /// @param other The handle to copy.
    Feature(const Feature& other);
    /// Shares the other handle's implementation.
    /// @param other The handle to copy.
    /// @return This handle.
    Feature& operator=(const Feature& other);
    /// Drops this handle's reference.
    ~Feature();

    /// The feature's dotted id, which tells the typed handle it belongs to, with one exception: the artifact
    /// provider reports the location provider's id as well.
    /// @return E.g. "kiro.features.location_provider".
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    std::string getFeatureId() const;
    /// A one-sentence English description of the feature.
    /// @return The description.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    std::string getDescription() const;
    /// The ids of the features this one needs.
    /// @return Dotted feature ids; empty when it needs none.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    std::vector<std::string> getDependencies() const;
    /// Whether the platform offers the feature. The features of this SDK's platforms always do.
    /// @return True when the feature can be used on this platform.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    bool isAvailable() const;
    /// Whether the feature is switched on. The features of this SDK's platforms always are.
    /// @return True when the feature is enabled.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation.
    bool isEnabled() const;
};

}  // namespace core
}  // namespace kiro
