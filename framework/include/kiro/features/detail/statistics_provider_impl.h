#pragma once

#include <string>
#include <vector>

#include "kiro/core/detail/feature_impl.h"

namespace kiro {
namespace features {
namespace detail {

/// Implementation interface of the statistics provider: four statistics, read on the controller with
/// the statistics options 0 to 3 in slot order.
/// @ingroup api_statistics
class StatisticsProviderImpl : public kiro::core::detail::FeatureImpl {
public:
    /// Releases the implementation.
    ~StatisticsProviderImpl() override;
    /// The feature's dotted id.
    /// @return "kiro.features.statistics_provider".
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// The features this one needs.
    /// @return Empty.
    std::vector<std::string> getDependencies() override;

    /// Robot statistic 0 (the controller's statistics option 0), read as an integer: true reads 1, false 0,
    /// reals are truncated toward zero, a null result or an HTTP 404 (agent platform only) 0; a string, array
    /// or object result and a number outside the signed 32-bit range throw std::runtime_error. Implemented by
    /// the platform's feature implementation; applications call the facade.
    /// @return The statistic.
    /* 6 */ virtual int getStatistic0() = 0;
    /// Robot statistic 1 (the controller's statistics option 1), read as a real number: true reads 1, false
    /// 0, a null result or an HTTP 404 (agent platform only) 0; a string, array or object result throws
    /// std::runtime_error. Implemented by the platform's feature implementation; applications call the
    /// facade.
    /// @return The statistic.
    /* 7 */ virtual double getStatistic1() = 0;
    /// Robot statistic 2 (the controller's statistics option 2), read as a real number: true reads 1, false
    /// 0, a null result or an HTTP 404 (agent platform only) 0; a string, array or object result throws
    /// std::runtime_error. Implemented by the platform's feature implementation; applications call the
    /// facade.
    /// @return The statistic.
    /* 8 */ virtual double getStatistic2() = 0;
    /// Robot statistic 3 (the controller's statistics option 3), read as an integer: true reads 1, false 0,
    /// reals are truncated toward zero, a null result or an HTTP 404 (agent platform only) 0; a string, array
    /// or object result and a number outside the signed 32-bit range throw std::runtime_error. Implemented by
    /// the platform's feature implementation; applications call the facade.
    /// @return The statistic.
    /* 9 */ virtual int getStatistic3() = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
