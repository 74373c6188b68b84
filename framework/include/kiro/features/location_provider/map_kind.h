#pragma once

#include <cstdint>

namespace kiro {
namespace features {
namespace location_provider {

/// Which of the controller's maps a request means.
enum MapKind : std::int32_t {
    MapKindExploreMap = 0,         ///< grid map of the explored environment (bitmap map)
    MapKindReserved10 = 10,        ///< accepted by the map package reader; no map of its own here
    MapKindUwbMap = 20,            ///< UWB points map
    MapKindDbowMap = 50,           ///< image-features map of feature type 1 ("dbow" layer)
    MapKindOperationalMap = 60,    ///< grid map filtered by the location provider itself
    MapKindMarkerMap = 70,         ///< image-features map of feature type 2 ("marker" layer)
    MapKindRectangleAreaMap = 80,  ///< rectangle-area map
};

/// The implementation behind a map; each implementation reports its own value.
enum MapType : std::int32_t {
    MapTypeBitmap = 0,
    MapTypePoints = 1,
    MapTypeImageFeatures = 2,
    MapTypeRectangleArea = 3,
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
