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
class StatisticsProvider : public kiro::core::Feature {
public:
    StatisticsProvider();
    StatisticsProvider(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    StatisticsProvider(const StatisticsProvider& other);
    explicit StatisticsProvider(boost::shared_ptr<detail::StatisticsProviderImpl> impl);
    StatisticsProvider& operator=(const StatisticsProvider& other);
    ~StatisticsProvider();

    int getStatistic0() const;
    double getStatistic1() const;
    double getStatistic2() const;
    int getStatistic3() const;
};

}  // namespace features
}  // namespace kiro
