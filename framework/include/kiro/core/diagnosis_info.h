#pragma once

// Payloads of the controller's diagnosis topics.

#include <vector>

#include "kiro/core/pose.h"

namespace kiro {
namespace core {

/// One laser return of a diagnosis scan.
/// @ingroup api_diagnosis
struct DiagnosisInfoScanData {
    /// Distance, in metres.
    float dist = 0.0f;
    /// Direction, in radians.
    float angle = 0.0f;
};

/// One point of a depth camera's diagnosis scan.
/// @ingroup api_diagnosis
struct DiagnosisInfoDepthCamScanData {
    /// Distance, in metres.
    float dist = 0.0f;
    /// Direction, in radians (positive to the left).
    float angle = 0.0f;
    /// Height of the point, in metres.
    float height = 0.0f;
    /// The safety distance at this direction, in metres.
    float safe_distance = 0.0f;
};

/// A laser scan of the diagnosis topics, with the robot's pose when it was taken.
/// @ingroup api_diagnosis
struct DiagnosisInfoScan {
    /// The returns.
    std::vector<DiagnosisInfoScanData> scan;
    /// The robot's pose, in the map frame.
    Pose pose;
};

/// A depth camera scan of the diagnosis topics, with the robot's pose when it was taken.
/// @ingroup api_diagnosis
struct DiagnosisInfoDepthCamScan {
    /// The points.
    std::vector<DiagnosisInfoDepthCamScanData> scan;
    /// The robot's pose, in the map frame.
    Pose pose;
};

/// One internal system event of the controller (topic "device/system/event").
/// @ingroup api_diagnosis
struct DiagnosisInfoInternalSystemEvent {
    /// The controller's event code, passed through.
    int internalSystemEvent = 0;
};

}  // namespace core
}  // namespace kiro
