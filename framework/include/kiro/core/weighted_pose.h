#pragma once

#include "kiro/core/pose.h"

namespace kiro {
namespace core {

/// A pose with a weight (a candidate of a pose estimate).
struct WeightedPose {
    WeightedPose() : weight_(0) {}
    WeightedPose(float weight, Pose pose) : weight_(weight), pose_(pose) {}

    float& weight() { return weight_; }
    float weight() const { return weight_; }
    Pose& pose() { return pose_; }
    Pose pose() const { return pose_; }

    bool operator==(const WeightedPose& other) const {
        return weight_ == other.weight_ && pose_ == other.pose_;
    }
    bool operator!=(const WeightedPose& other) const { return !(*this == other); }
    /// Orders by pose (Pose::operator<); the weight plays no part.
    bool operator<(const WeightedPose& other) const { return pose_ < other.pose_; }

private:
    float weight_;
    Pose pose_;
};

}  // namespace core
}  // namespace kiro
