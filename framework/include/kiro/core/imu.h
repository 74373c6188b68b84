#pragma once

#include <Eigen/Core>
#include <cstdint>

#include "kiro/core/quaternion.h"

namespace kiro {
namespace core {

/// One reading of the inertial measurement unit, as the controller reports it. The default reading
/// holds the identity quaternion (0, 0, 0, 1), unlike a default Quaternion.
/// @ingroup api_core_types
struct Imu {
    /// An empty reading: timestamp 0, no availability bits, identity quaternion, zero vectors.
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

    /// A reading from all its values.
    /// @param timestamp The controller's timestamp of the reading (its clock, low 32 bits).
    /// @param availibilityBitMap Bits telling which of the values the unit delivered.
    /// @param quaternion The orientation.
    /// @param euler_angle The orientation as (roll, pitch, yaw), in radians.
    /// @param acc The acceleration, as the controller reports it.
    /// @param gyro The angular rate, as the controller reports it.
    /// @param compass The magnetic field, as the controller reports it.
    /// @param raw_acc The unfiltered acceleration.
    /// @param raw_gyro The unfiltered angular rate.
    /// @param raw_compass The unfiltered magnetic field.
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

    /// @return A writable reference to the controller's timestamp of the reading.
    std::uint32_t& timestamp() { return timestamp_; }
    /// @return The controller's timestamp of the reading.
    std::uint32_t timestamp() const { return timestamp_; }
    /// @return A writable reference to the availability bits (the name is spelled as on the wire).
    std::uint32_t& availibilityBitMap() { return availibilityBitMap_; }
    /// @return The availability bits (the name is spelled as on the wire).
    std::uint32_t availibilityBitMap() const { return availibilityBitMap_; }
    /// @return A writable reference to the orientation.
    Quaternion& quaternion() { return quaternion_; }
    /// @return The orientation.
    Quaternion quaternion() const { return quaternion_; }
    /// @return A writable reference to the orientation as (roll, pitch, yaw), in radians.
    Eigen::Vector3f& euler_angle() { return euler_angle_; }
    /// @return The orientation as (roll, pitch, yaw), in radians.
    Eigen::Vector3f euler_angle() const { return euler_angle_; }
    /// @return A writable reference to the acceleration.
    Eigen::Vector3f& acc() { return acc_; }
    /// @return The acceleration.
    Eigen::Vector3f acc() const { return acc_; }
    /// @return A writable reference to the angular rate.
    Eigen::Vector3f& gyro() { return gyro_; }
    /// @return The angular rate.
    Eigen::Vector3f gyro() const { return gyro_; }
    /// @return A writable reference to the magnetic field.
    Eigen::Vector3f& compass() { return compass_; }
    /// @return The magnetic field.
    Eigen::Vector3f compass() const { return compass_; }
    /// @return A writable reference to the unfiltered acceleration.
    Eigen::Vector3f& raw_acc() { return raw_acc_; }
    /// @return The unfiltered acceleration.
    Eigen::Vector3f raw_acc() const { return raw_acc_; }
    /// @return A writable reference to the unfiltered angular rate.
    Eigen::Vector3f& raw_gyro() { return raw_gyro_; }
    /// @return The unfiltered angular rate.
    Eigen::Vector3f raw_gyro() const { return raw_gyro_; }
    /// @return A writable reference to the unfiltered magnetic field.
    Eigen::Vector3f& raw_compass() { return raw_compass_; }
    /// @return The unfiltered magnetic field.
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
