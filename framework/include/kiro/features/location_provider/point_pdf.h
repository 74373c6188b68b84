#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kiro/core/location.h"

/// Most tags a point of interest carries in the points map's binary form.
#define KIRO_FEATURES_POINTPDF_TAGS_MAX_COUNT 255
/// Longest tag, in bytes, in the points map's binary form.
#define KIRO_FEATURES_POINTPDF_STRING_MAX_LENGTH 65535

namespace kiro {
namespace features {
namespace location_provider {

/// A point of interest with its uncertainty: the position lies within
/// `circular_error_probability` metres of `location`. A default point is all zero, no tags.
struct PointPDF {
    std::uint32_t id = 0;
    kiro::core::Location location;
    float circular_error_probability = 0.0f;
    std::vector<std::string> tags;
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
