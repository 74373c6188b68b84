#pragma once

#include <cstdint>

namespace kiro {
namespace features {
namespace location_provider {

/// One visual word of a visual-word feature block: 8 bytes in the block (u32 word id, f32 word
/// value, little-endian). See featureDescriptorsToBytes / bytesToFeatureDescriptors.
struct FeatureDescriptor {
    std::uint32_t wordId = 0;
    float wordValue = 0.0f;
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
