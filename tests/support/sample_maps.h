#pragma once

// Small maps of the classes that hold no grid, for tests that send, write or refuse them.

#include <cstdint>
#include <utility>
#include <vector>

#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"

namespace kiro {
namespace test {

/// An image-features map with one frame of the given features.
inline kiro::features::location_provider::ImageFeaturesMap oneFrameFeaturesMap(
    std::int64_t timestamp, std::int32_t featureType, std::vector<std::uint8_t> features) {
    auto map = kiro::features::location_provider::ImageFeaturesMap::create(timestamp);
    map.setFeatureType(featureType);
    map.resize(1);
    map.at(0).features = std::move(features);
    return map;
}

/// A rectangle-area map named "zones" with one area.
inline kiro::features::location_provider::RectangleAreaMap oneAreaMap(std::int64_t timestamp) {
    auto map = kiro::features::location_provider::RectangleAreaMap::create(timestamp);
    map.getId() = "zones";
    map.resize(1);
    return map;
}

}  // namespace test
}  // namespace kiro
