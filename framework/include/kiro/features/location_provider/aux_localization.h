#pragma once
// Auxiliary localization status and the visual word record of image-feature
// relocalization.

#include <cstdint>

namespace kiro {
namespace features {
namespace location_provider {

/// Source of auxiliary localization; the controller's numbers, passed through.
enum AuxLocalizationSource : int {};

struct AuxLocalizationStatus {
    AuxLocalizationSource source = AuxLocalizationSource(0);
    bool enableMapUpdate = false;
    bool isSupported = false;
    int secondsSinceLastReport = 0;
};

struct ImageFeaturesWord {
    std::uint32_t wordId = 0;
    float wordValue = 0.0f;
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
