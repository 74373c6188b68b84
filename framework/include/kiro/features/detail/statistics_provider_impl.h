#pragma once

#include <string>
#include <vector>

#include "kiro/core/detail/feature_impl.h"

namespace kiro {
namespace features {
namespace detail {

/// Implementation interface of the statistics provider: four statistics, read on the controller with
/// the statistics options 0 to 3 in slot order.
class StatisticsProviderImpl : public kiro::core::detail::FeatureImpl {
public:
    ~StatisticsProviderImpl() override;
    /// "kiro.features.statistics_provider"
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// Empty.
    std::vector<std::string> getDependencies() override;

    /* 6 */ virtual int getStatistic0() = 0;
    /* 7 */ virtual double getStatistic1() = 0;
    /* 8 */ virtual double getStatistic2() = 0;
    /* 9 */ virtual int getStatistic3() = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
