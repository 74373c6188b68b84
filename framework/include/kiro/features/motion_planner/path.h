#pragma once
// A planned or travelled path: an ordered list of locations behind a shared body.

#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/core/location.h"

namespace kiro {
namespace features {
namespace motion_planner {
namespace detail {

class PathImpl {
public:
    explicit PathImpl(const std::vector<kiro::core::Location>& points) : points_(points) {}
    std::vector<kiro::core::Location>& getPoints() { return points_; }
    const std::vector<kiro::core::Location>& getPoints() const { return points_; }

private:
    std::vector<kiro::core::Location> points_;
};

}  // namespace detail

/// Copyable handle; copies share the points. A default-constructed path holds
/// an empty list (never a missing body), so reading its points is always safe.
class Path {
public:
    Path() : impl_(boost::make_shared<detail::PathImpl>(std::vector<kiro::core::Location>())) {}
    explicit Path(const boost::shared_ptr<detail::PathImpl>& impl)
        : impl_(impl ? impl : boost::make_shared<detail::PathImpl>(std::vector<kiro::core::Location>())) {}
    explicit Path(const std::vector<kiro::core::Location>& points)
        : impl_(boost::make_shared<detail::PathImpl>(points)) {}

    const std::vector<kiro::core::Location>& getPoints() const { return impl_->getPoints(); }
    std::vector<kiro::core::Location>& getPoints() { return impl_->getPoints(); }

private:
    boost::shared_ptr<detail::PathImpl> impl_;
};

enum RemotePathFinderResultType : int {
    RemotePathFinderResultTypeUnknown = 0,
    RemotePathFinderResultTypeSuccess = 1,
    RemotePathFinderResultTypeFail = 2,
    RemotePathFinderResultTypeCancled = 3,
};

/// Result of a path search run by the controller on a map the client supplied.
struct RemotePathFinderResult {
    Path path;
    RemotePathFinderResultType resultType = RemotePathFinderResultTypeUnknown;
};

}  // namespace motion_planner
}  // namespace features
}  // namespace kiro
