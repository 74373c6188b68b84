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

struct ImuVectorsData {
    Eigen::Vector3f acc = Eigen::Vector3f::Zero();
    Eigen::Vector3f gyro = Eigen::Vector3f::Zero();
    Eigen::Vector3f gyroIntegral = Eigen::Vector3f::Zero();
    Eigen::Vector3f compass = Eigen::Vector3f::Zero();
};

struct SensorDistanceData {
    std::uint32_t sensor_id = 0;
    std::string sensor_type;
    Pose pose;
    float dist = 0.0f;
    bool valid = false;
};

struct MovementSpeed {
    Eigen::Vector2f linearSpeed = Eigen::Vector2f::Zero();
    float angularSpeed = 0.0f;
};

struct PoseWithLength {
    Pose pose;
    double length = 0.0;
};

struct TypedSegmentData {
    Eigen::Vector2f start = Eigen::Vector2f::Zero();
    Eigen::Vector2f end = Eigen::Vector2f::Zero();
    std::int32_t type = 0;
};

struct TaskAreasData {
    std::vector<Eigen::Vector2i> indexes;
    std::vector<RectangleF> areas;
    std::string task;
};

}  // namespace core
}  // namespace kiro
