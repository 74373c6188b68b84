#pragma once
// Auxiliary localization status and the visual word record of image-feature
// relocalization.

#include <cstdint>

namespace kiro {
namespace features {
namespace location_provider {

/// Source of auxiliary localization (for example a camera or UWB source); the controller's numbers,
/// passed through unchanged (the SDK names none of them).
/// @ingroup api_location
enum AuxLocalizationSource : int {};

/// State of one auxiliary localization source, as LocationProvider::getAuxLocalizationStatus reads it.
/// @ingroup api_location
struct AuxLocalizationStatus {
    AuxLocalizationSource source = AuxLocalizationSource(0);  ///< The source this status is about.
    bool enableMapUpdate = false;                             ///< True when the source may update the map.
    bool isSupported = false;        ///< True when the controller supports this source at all.
    int secondsSinceLastReport = 0;  ///< Age of the source's last report, in seconds.
};

/// One visual word of image-feature relocalization: its vocabulary id and its weight.
/// @ingroup api_location
struct ImageFeaturesWord {
    std::uint32_t wordId = 0;  ///< Id of the word in the controller's vocabulary.
    float wordValue = 0.0f;    ///< Weight of the word in the observation (no unit).
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
