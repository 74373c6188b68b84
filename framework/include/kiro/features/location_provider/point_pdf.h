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
/// @ingroup api_location
struct PointPDF {
    std::uint32_t id = 0;           ///< Id of the point.
    kiro::core::Location location;  ///< Position in metres, map frame.
    /// Radius of uncertainty around location, in metres, as the controller or the caller gives it (not
    /// checked).
    float circular_error_probability = 0.0f;
    /// Free-form tags, kept as their bytes (GBK or any other); the binary form holds at most 255, each at
    /// most 65535 bytes.
    std::vector<std::string> tags;
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
