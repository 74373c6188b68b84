#pragma once
// Small sensor, motion and task records that exist only through their JSON forms.

#include <cstdint>
#include <string>
#include <vector>

#include <Eigen/Core>

#include "kiro/core/pose.h"
#include "kiro/core/rectangle.h"

namespace kiro {
namespace core {

/// The vectors of an IMU reading, as the controller reports them (no unit conversion by the SDK).
/// @ingroup api_core_types
struct ImuVectorsData {
    /// The acceleration.
    Eigen::Vector3f acc = Eigen::Vector3f::Zero();
    /// The angular rate.
    Eigen::Vector3f gyro = Eigen::Vector3f::Zero();
    /// The integrated angular rate.
    Eigen::Vector3f gyroIntegral = Eigen::Vector3f::Zero();
    /// The magnetic field.
    Eigen::Vector3f compass = Eigen::Vector3f::Zero();
};

/// One distance reading of a range sensor.
/// @ingroup api_core_types
struct SensorDistanceData {
    /// The sensor's id.
    std::uint32_t sensor_id = 0;
    /// The sensor's kind as the controller names it (e.g. "sonar").
    std::string sensor_type;
    /// The sensor's installation pose on the robot (robot frame, metres and radians).
    Pose pose;
    /// The measured distance, in metres.
    float dist = 0.0f;
    /// Whether the sensor measured something (false: dist is meaningless).
    bool valid = false;
};

/// The robot's speed.
/// @ingroup api_core_types
struct MovementSpeed {
    /// The linear velocity (x, y), in m/s.
    Eigen::Vector2f linearSpeed = Eigen::Vector2f::Zero();
    /// The turn rate, in rad/s.
    float angularSpeed = 0.0f;
};

/// A pose on a path with the path length up to it.
/// @ingroup api_core_types
struct PoseWithLength {
    /// The pose, in the map frame.
    Pose pose;
    /// The length, in metres.
    double length = 0.0;
};

/// A segment with a type code the controller defines.
/// @ingroup api_core_types
struct TypedSegmentData {
    /// One end, in metres (map frame).
    Eigen::Vector2f start = Eigen::Vector2f::Zero();
    /// The other end, in metres (map frame).
    Eigen::Vector2f end = Eigen::Vector2f::Zero();
    /// The controller's type code, passed through.
    std::int32_t type = 0;
};

/// The areas of a task, with the grid indexes of the areas.
/// @ingroup api_core_types
struct TaskAreasData {
    /// Grid indexes (column, row) of the areas, in cells.
    std::vector<Eigen::Vector2i> indexes;
    /// The areas, in metres (map frame).
    std::vector<RectangleF> areas;
    /// The task's name.
    std::string task;
};

}  // namespace core
}  // namespace kiro
