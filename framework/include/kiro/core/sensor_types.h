#pragma once

#include <cstdint>

namespace kiro {
namespace core {

/// Kind of a sensor; travels as a name ("bumper", ... , "unknown").
/// @ingroup api_core_types
enum SensorType : std::int32_t {
    /// Not known to the SDK ("unknown", also for names it does not know).
    SensorTypeUnknown = -1,
    /// A bumper ("bumper").
    SensorTypeBumper = 0,
    /// A cliff (drop) sensor ("cliff").
    SensorTypeCliff = 1,
    /// An ultrasonic range sensor ("sonar").
    SensorTypeSonar = 2,
    /// A depth camera ("depth_camera").
    SensorTypeDepthCamera = 3,
    /// A wall-distance sensor ("wall_sensor").
    SensorTypeWallSensor = 4,
    /// A magnetic tape detector ("magnetic_tape_detector").
    SensorTypeMagneticTapeDetector = 5,
};

/// How long a sensor mask holds; travels as a name ("Once", "Always", "Unknown").
/// @ingroup api_core_types
enum MaskPermanencyType : std::int32_t {
    /// Not known ("Unknown").
    MaskPermanencyTypeUnknown = -1,
    /// Until the current task ends ("Once").
    MaskPermanencyTypeOnce = 0,
    /// Until it is lifted ("Always").
    MaskPermanencyTypeAlways = 1,
};

/// A sensor as the controller lists it; -1 marks an id or code not set.
/// @ingroup api_core_types
struct SensorBriefInfo {
    /// The sensor's id (-1: not set).
    std::int32_t id = -1;
    /// The sensor's kind.
    SensorType type = SensorTypeUnknown;
    /// Whether the sensor is in use (not masked).
    bool isEnabled = false;
    /// How long its current mask holds.
    MaskPermanencyType maskPermanencyType = MaskPermanencyTypeUnknown;
};

/// A sensor currently masked (disabled).
/// @ingroup api_core_types
struct DisabledSensorMaskData {
    /// The sensor's id (-1: not set).
    std::int32_t id = -1;
    /// True when the mask holds until lifted, false when only once.
    bool isAlways = false;
};

/// A request to mask or unmask a sensor.
/// @ingroup api_core_types
struct SensorMaskCtrlData {
    /// The sensor's id (-1: not set).
    std::int32_t id = -1;
    /// True for a mask that holds until lifted, false for once.
    bool isAlways = false;
    /// True to unmask (enable) the sensor, false to mask it.
    bool isEnabled = false;
};

/// Timed shutdown and restart of the base (intervals in minutes).
/// @ingroup api_core_types
struct TessanShutdownParam {
    /// Minutes after shutdown until the base restarts.
    std::uint32_t restartTimeIntervalMinute = 0;
    /// Minutes from now until the base shuts down.
    std::uint32_t shutdownTimeIntervalMinute = 0;
    /// True to clear a shutdown and restart set before.
    bool resetShutdownRestartTimeInterval = false;
};

}  // namespace core
}  // namespace kiro
