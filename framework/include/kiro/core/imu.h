#pragma once

#include <Eigen/Core>
#include <cstdint>

#include "kiro/core/quaternion.h"

namespace kiro {
namespace core {

/// One reading of the inertial measurement unit. The default reading holds the identity
/// quaternion (0, 0, 0, 1), unlike a default Quaternion.
struct Imu {
    Imu()
        : timestamp_(0),
          availibilityBitMap_(0),
          quaternion_(0, 0, 0, 1),
          euler_angle_(Eigen::Vector3f::Zero()),
          acc_(Eigen::Vector3f::Zero()),
          gyro_(Eigen::Vector3f::Zero()),
          compass_(Eigen::Vector3f::Zero()),
          raw_acc_(Eigen::Vector3f::Zero()),
          raw_gyro_(Eigen::Vector3f::Zero()),
          raw_compass_(Eigen::Vector3f::Zero()) {}

    Imu(std::uint32_t timestamp, std::uint32_t availibilityBitMap, Quaternion quaternion,
        Eigen::Vector3f euler_angle, Eigen::Vector3f acc, Eigen::Vector3f gyro, Eigen::Vector3f compass,
        Eigen::Vector3f raw_acc, Eigen::Vector3f raw_gyro, Eigen::Vector3f raw_compass)
        : timestamp_(timestamp),
          availibilityBitMap_(availibilityBitMap),
          quaternion_(quaternion),
          euler_angle_(euler_angle),
          acc_(acc),
          gyro_(gyro),
          compass_(compass),
          raw_acc_(raw_acc),
          raw_gyro_(raw_gyro),
          raw_compass_(raw_compass) {}

    std::uint32_t& timestamp() { return timestamp_; }
    std::uint32_t timestamp() const { return timestamp_; }
    /// Availability bits (the name is spelled as on the wire).
    std::uint32_t& availibilityBitMap() { return availibilityBitMap_; }
    std::uint32_t availibilityBitMap() const { return availibilityBitMap_; }
    Quaternion& quaternion() { return quaternion_; }
    Quaternion quaternion() const { return quaternion_; }
    /// (roll, pitch, yaw) in radians.
    Eigen::Vector3f& euler_angle() { return euler_angle_; }
    Eigen::Vector3f euler_angle() const { return euler_angle_; }
    Eigen::Vector3f& acc() { return acc_; }
    Eigen::Vector3f acc() const { return acc_; }
    Eigen::Vector3f& gyro() { return gyro_; }
    Eigen::Vector3f gyro() const { return gyro_; }
    Eigen::Vector3f& compass() { return compass_; }
    Eigen::Vector3f compass() const { return compass_; }
    Eigen::Vector3f& raw_acc() { return raw_acc_; }
    Eigen::Vector3f raw_acc() const { return raw_acc_; }
    Eigen::Vector3f& raw_gyro() { return raw_gyro_; }
    Eigen::Vector3f raw_gyro() const { return raw_gyro_; }
    Eigen::Vector3f& raw_compass() { return raw_compass_; }
    Eigen::Vector3f raw_compass() const { return raw_compass_; }

private:
    std::uint32_t timestamp_;
    std::uint32_t availibilityBitMap_;
    Quaternion quaternion_;
    Eigen::Vector3f euler_angle_;
    Eigen::Vector3f acc_;
    Eigen::Vector3f gyro_;
    Eigen::Vector3f compass_;
    Eigen::Vector3f raw_acc_;
    Eigen::Vector3f raw_gyro_;
    Eigen::Vector3f raw_compass_;
};

}  // namespace core
}  // namespace kiro
