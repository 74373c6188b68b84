#pragma once

#include <boost/shared_ptr.hpp>

#include "kiro/core/feature.h"

namespace kiro {
namespace features {
namespace detail {
class StatisticsProviderImpl;
}  // namespace detail

/// The statistics provider feature: four robot statistics (controller statistics options 0 to 3).
/// Exceptions of the implementation pass unchanged; a handle without a statistics provider
/// implementation throws kiro::core::EmptyHandleException.
///
/// Threads: every call blocks the calling thread until the controller's reply (any thread may call,
/// several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
/// @threadsafety Safe to call from several threads at once; copies may live on different threads.
/// @ingroup api_statistics
class StatisticsProvider : public kiro::core::Feature {
public:
    /// An empty handle: every operation throws kiro::core::EmptyHandleException.
    StatisticsProvider();
    /// Views a feature handle as StatisticsProvider; shares its implementation, whatever its kind (operations
    /// throw kiro::core::EmptyHandleException when it is not a statistics provider).
    /// @param feature The feature handle, e.g. from RobotPlatform::getFeature.
    StatisticsProvider(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    /// Copies the handle; both share one implementation.
    /// @param other The handle to copy.
    StatisticsProvider(const StatisticsProvider& other);
    /// Wraps an implementation (platforms make these; applications get handles from the platform).
    /// @param impl The implementation; an empty pointer gives an empty handle.
    explicit StatisticsProvider(boost::shared_ptr<detail::StatisticsProviderImpl> impl);
    /// Makes this handle share `other`'s implementation.
    /// @param other The handle to copy.
    /// @return This handle.
    StatisticsProvider& operator=(const StatisticsProvider& other);
    /// Releases the handle; the implementation goes with its last holder.
    ~StatisticsProvider();

    /// Robot statistic 0 (the controller's statistics option 0), read as an integer: true reads 1, false 0,
    /// reals are truncated toward zero, a null result or an HTTP 404 (agent platform only) 0.
    /// @return The statistic.
    /// @throws std::runtime_error (not an SDK exception) when the result is a string, an array or an object,
    ///     or a number outside the signed 32-bit range.
    /// @throws kiro::robot_platforms::ParseInvalidException only when the reply itself is unreadable: an
    ///     agent platform body that is no JSON text, or a core platform object result holding "code" and
    ///     "codestr" that cannot be read as a status.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms (on the
    ///     core platform also when the reply's result is null: such a reply is dropped); the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    int getStatistic0() const;
    /// Robot statistic 1 (the controller's statistics option 1), read as a real number: true reads 1, false
    /// 0, a null result or an HTTP 404 (agent platform only) 0.
    /// @return The statistic.
    /// @throws std::runtime_error (not an SDK exception) when the result is a string, an array or an object.
    /// @throws kiro::robot_platforms::ParseInvalidException only when the reply itself is unreadable: an
    ///     agent platform body that is no JSON text, or a core platform object result holding "code" and
    ///     "codestr" that cannot be read as a status.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms (on the
    ///     core platform also when the reply's result is null: such a reply is dropped); the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    double getStatistic1() const;
    /// Robot statistic 2 (the controller's statistics option 2), read as a real number: true reads 1, false
    /// 0, a null result or an HTTP 404 (agent platform only) 0.
    /// @return The statistic.
    /// @throws std::runtime_error (not an SDK exception) when the result is a string, an array or an object.
    /// @throws kiro::robot_platforms::ParseInvalidException only when the reply itself is unreadable: an
    ///     agent platform body that is no JSON text, or a core platform object result holding "code" and
    ///     "codestr" that cannot be read as a status.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms (on the
    ///     core platform also when the reply's result is null: such a reply is dropped); the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    double getStatistic2() const;
    /// Robot statistic 3 (the controller's statistics option 3), read as an integer: true reads 1, false 0,
    /// reals are truncated toward zero, a null result or an HTTP 404 (agent platform only) 0.
    /// @return The statistic.
    /// @throws std::runtime_error (not an SDK exception) when the result is a string, an array or an object,
    ///     or a number outside the signed 32-bit range.
    /// @throws kiro::robot_platforms::ParseInvalidException only when the reply itself is unreadable: an
    ///     agent platform body that is no JSON text, or a core platform object result holding "code" and
    ///     "codestr" that cannot be read as a status.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms (on the
    ///     core platform also when the reply's result is null: such a reply is dropped); the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    int getStatistic3() const;
};

}  // namespace features
}  // namespace kiro
