#pragma once

// Payloads of the controller's diagnosis topics.

#include <vector>

#include "kiro/core/pose.h"

namespace kiro {
namespace core {

struct DiagnosisInfoScanData {
    float dist = 0.0f;
    float angle = 0.0f;
};

struct DiagnosisInfoDepthCamScanData {
    float dist = 0.0f;
    float angle = 0.0f;
    float height = 0.0f;
    float safe_distance = 0.0f;
};

struct DiagnosisInfoScan {
    std::vector<DiagnosisInfoScanData> scan;
    Pose pose;
};

struct DiagnosisInfoDepthCamScan {
    std::vector<DiagnosisInfoDepthCamScanData> scan;
    Pose pose;
};

/// One internal system event of the controller (topic "device/system/event").
struct DiagnosisInfoInternalSystemEvent {
    int internalSystemEvent = 0;
};

}  // namespace core
}  // namespace kiro
