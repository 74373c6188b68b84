#pragma once

#include <cstdint>

namespace kiro {
namespace features {
namespace location_provider {

/// One visual word of a visual-word feature block: 8 bytes in the block (u32 word id, f32 word
/// value, little-endian). See featureDescriptorsToBytes / bytesToFeatureDescriptors.
/// @ingroup api_composite_maps
struct FeatureDescriptor {
    std::uint32_t wordId = 0;  ///< Id of the word in the controller's vocabulary.
    float wordValue = 0.0f;    ///< Weight of the word (no unit).
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
