#pragma once

#include <cstdint>

#include "kiro/core/pose.h"

namespace kiro {
namespace core {

/// A pose of the localization's key frame map, identified by its id alone.
class KeyFramePose {
public:
    KeyFramePose() : id_(0) {}
    KeyFramePose(std::uint64_t id, Pose pose) : id_(id), pose_(pose) {}

    std::uint64_t& id() { return id_; }
    std::uint64_t id() const { return id_; }
    Pose& pose() { return pose_; }
    Pose pose() const { return pose_; }

    /// Equal ids make equal key frames; the pose plays no part.
    bool operator==(const KeyFramePose& other) const { return id_ == other.id_; }
    bool operator!=(const KeyFramePose& other) const { return id_ != other.id_; }
    bool operator<(const KeyFramePose& other) const { return id_ < other.id_; }
    bool operator>(const KeyFramePose& other) const { return id_ > other.id_; }

private:
    std::uint64_t id_;
    Pose pose_;
};

}  // namespace core
}  // namespace kiro
