#pragma once

#include "kiro/core/pose.h"

namespace kiro {
namespace core {

/// A pose with a weight: one candidate of a pose estimate (e.g. a relocalization result).
/// @ingroup api_core_types
struct WeightedPose {
    /// Weight 0 at the origin pose.
    WeightedPose() : weight_(0) {}
    /// A weighted pose.
    /// @param weight The candidate's weight, as the controller rates it (higher is more likely).
    /// @param pose The candidate pose, in the map frame (metres, radians).
    WeightedPose(float weight, Pose pose) : weight_(weight), pose_(pose) {}

    /// @return A writable reference to the weight.
    float& weight() { return weight_; }
    /// @return The weight.
    float weight() const { return weight_; }
    /// @return A writable reference to the pose, in the map frame.
    Pose& pose() { return pose_; }
    /// @return The pose, in the map frame.
    Pose pose() const { return pose_; }

    /// Exact comparison of weight and pose.
    /// @param other The pose to compare with.
    /// @return True when weight and pose are equal.
    bool operator==(const WeightedPose& other) const {
        return weight_ == other.weight_ && pose_ == other.pose_;
    }
    /// The negation of operator==.
    /// @param other The pose to compare with.
    /// @return True when weight or pose differ.
    bool operator!=(const WeightedPose& other) const { return !(*this == other); }
    /// Orders by pose (Pose::operator<); the weight plays no part.
    /// @param other The pose to compare with.
    /// @return True when this pose orders before the other's.
    bool operator<(const WeightedPose& other) const { return pose_ < other.pose_; }

private:
    float weight_;
    Pose pose_;
};

}  // namespace core
}  // namespace kiro
