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
/// kiro::core::EmptyHandleException. Operations block as long as the implementation does (a
/// controller request waits up to 30000 ms). No lock of its own: one handle object must not be
/// assigned on one thread while another uses it.
class Feature : public kiro::system::ObjectHandle<Feature, detail::FeatureImpl> {
public:
    /// An empty handle.
    Feature();
    explicit Feature(boost::shared_ptr<detail::FeatureImpl> impl);
    Feature(const Feature& other);
    Feature& operator=(const Feature& other);
    ~Feature();

    std::string getFeatureId() const;
    std::string getDescription() const;
    std::vector<std::string> getDependencies() const;
    bool isAvailable() const;
    bool isEnabled() const;
};

}  // namespace core
}  // namespace kiro
