#pragma once

// JSON forms of the auxiliary localization and image-feature relocalization records. Readers
// follow json_serialization.h: a missing member reads as null (zero, false, empty); a value of the
// wrong kind raises std::runtime_error.

#include <vector>

#include "kiro/core/key_frame_pose.h"
#include "kiro/core/weighted_pose.h"
#include "kiro/features/location_provider/aux_localization.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/system/serialization/byte_string_json.h"
#include "kiro/system/serialization/core_objects_json.h"

namespace kiro {
namespace system {
namespace serialization {

/// {"source", "enableMapUpdate", "isSupported", "secondsSinceLastReport"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::AuxLocalizationStatus);
/// The bare number.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::AuxLocalizationSource);
/// {"pose", "weight"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::WeightedPose);
/// {"pose", "id" (low 32 bits)}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::KeyFramePose);
/// {"key_frame_poses": byte string of 56-byte records (id uint64, x, y, z, yaw, pitch, roll as
/// float64)}; bytes that do not split into whole records read as an empty list.
KIRO_JSON_DECLARE_CONVERTERS(std::vector<kiro::core::KeyFramePose>);
/// {"database_id", "camera_pose", "features" (byte string)}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::ImageFeaturesObservation);
/// {"word_id", "word_value"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::ImageFeaturesWord);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
