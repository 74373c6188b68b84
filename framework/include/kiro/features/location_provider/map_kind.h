#pragma once

#include <cstdint>

namespace kiro {
namespace features {
namespace location_provider {

/// Which of the controller's maps a request means.
/// @ingroup api_location
enum MapKind : std::int32_t {
    MapKindExploreMap = 0,         ///< grid map of the explored environment (bitmap map)
    MapKindReserved10 = 10,        ///< the map a sweep paints (SweepMoveAction::getSweepMap reads it)
    MapKindUwbMap = 20,            ///< UWB points map
    MapKindDbowMap = 50,           ///< image-features map of feature type 1 ("dbow" layer)
    MapKindOperationalMap = 60,    ///< grid map filtered by the location provider itself
    MapKindMarkerMap = 70,         ///< image-features map of feature type 2 ("marker" layer)
    MapKindRectangleAreaMap = 80,  ///< rectangle-area map
};

/// The implementation behind a map; each implementation reports its own value.
/// @ingroup api_location
enum MapType : std::int32_t {
    MapTypeBitmap = 0,         ///< grid of one byte per cell (BitmapMap)
    MapTypePoints = 1,         ///< reference points (PointsMap)
    MapTypeImageFeatures = 2,  ///< visual observations (ImageFeaturesMap)
    MapTypeRectangleArea = 3,  ///< rectangle areas (RectangleAreaMap)
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
