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

/// The shared body of a Path; applications use Path.
/// @ingroup api_motion
class PathImpl {
public:
    /// @param points The points, copied.
    explicit PathImpl(const std::vector<kiro::core::Location>& points) : points_(points) {}
    /// @return Mutable access to the points.
    std::vector<kiro::core::Location>& getPoints() { return points_; }
    /// @return The points.
    const std::vector<kiro::core::Location>& getPoints() const { return points_; }

private:
    std::vector<kiro::core::Location> points_;
};

}  // namespace detail

/// Copyable handle; copies share the points. A default-constructed path holds
/// an empty list (never a missing body), so reading its points is always safe.
/// @threadsafety Copies share the points: do not change them on one thread while another reads.
/// @ingroup api_motion
class Path {
public:
    /// An empty path.
    Path() : impl_(boost::make_shared<detail::PathImpl>(std::vector<kiro::core::Location>())) {}
    /// Shares a body (an empty pointer gives a new empty path).
    /// @param impl The body.
    explicit Path(const boost::shared_ptr<detail::PathImpl>& impl)
        : impl_(impl ? impl : boost::make_shared<detail::PathImpl>(std::vector<kiro::core::Location>())) {}
    /// A path of its own.
    /// @param points The points in order, in metres, map frame.
    explicit Path(const std::vector<kiro::core::Location>& points)
        : impl_(boost::make_shared<detail::PathImpl>(points)) {}

    /// @return The points in order, in metres, map frame.
    const std::vector<kiro::core::Location>& getPoints() const { return impl_->getPoints(); }
    /// @return Mutable access to the points (shared by every copy).
    std::vector<kiro::core::Location>& getPoints() { return impl_->getPoints(); }

private:
    boost::shared_ptr<detail::PathImpl> impl_;
};

/// How a path search on the controller ended.
/// @ingroup api_motion
enum RemotePathFinderResultType : int {
    RemotePathFinderResultTypeUnknown = 0,  ///< not reported
    RemotePathFinderResultTypeSuccess = 1,  ///< a path was found
    RemotePathFinderResultTypeFail = 2,     ///< no path exists
    RemotePathFinderResultTypeCancled = 3,  ///< the search was cancelled
};

/// Result of a path search run by the controller on a map the client supplied.
/// @ingroup api_motion
struct RemotePathFinderResult {
    Path path;  ///< The path found (empty unless resultType is Success).
    /// How the search ended.
    RemotePathFinderResultType resultType = RemotePathFinderResultTypeUnknown;
};

}  // namespace motion_planner
}  // namespace features
}  // namespace kiro
