#pragma once

namespace kiro {
namespace features {
namespace statistics_provider {

/// Selects one robot statistic (0 to 3 are used); travels as its number.
enum StatisticsOption : int {};

}  // namespace statistics_provider
}  // namespace features
}  // namespace kiro
