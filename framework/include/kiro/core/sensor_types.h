#pragma once

#include <cstdint>

namespace kiro {
namespace core {

/// Kind of a sensor; travels as a name ("bumper", ... , "unknown").
enum SensorType : std::int32_t {
    SensorTypeUnknown = -1,
    SensorTypeBumper = 0,
    SensorTypeCliff = 1,
    SensorTypeSonar = 2,
    SensorTypeDepthCamera = 3,
    SensorTypeWallSensor = 4,
    SensorTypeMagneticTapeDetector = 5,
};

/// How long a sensor mask holds; travels as a name ("Once", "Always", "Unknown").
enum MaskPermanencyType : std::int32_t {
    MaskPermanencyTypeUnknown = -1,
    MaskPermanencyTypeOnce = 0,
    MaskPermanencyTypeAlways = 1,
};

/// A sensor as the controller lists it; -1 marks an id or code not set.
struct SensorBriefInfo {
    std::int32_t id = -1;
    SensorType type = SensorTypeUnknown;
    bool isEnabled = false;
    MaskPermanencyType maskPermanencyType = MaskPermanencyTypeUnknown;
};

/// A sensor currently masked (disabled).
struct DisabledSensorMaskData {
    std::int32_t id = -1;
    bool isAlways = false;
};

/// A request to mask or unmask a sensor.
struct SensorMaskCtrlData {
    std::int32_t id = -1;
    bool isAlways = false;
    bool isEnabled = false;
};

/// Timed shutdown and restart of the base (intervals in minutes).
struct TessanShutdownParam {
    std::uint32_t restartTimeIntervalMinute = 0;
    std::uint32_t shutdownTimeIntervalMinute = 0;
    bool resetShutdownRestartTimeInterval = false;
};

}  // namespace core
}  // namespace kiro
