#pragma once

namespace kiro {
namespace features {
namespace statistics_provider {

/// Selects one robot statistic (0 to 3 are used; see StatisticsProvider); travels as its number.
/// @ingroup api_statistics
enum StatisticsOption : int {};

}  // namespace statistics_provider
}  // namespace features
}  // namespace kiro
