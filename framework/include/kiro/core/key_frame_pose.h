#pragma once

#include <cstdint>

#include "kiro/core/pose.h"

namespace kiro {
namespace core {

/// A pose of the localization's key frame map, identified by its id alone.
/// @ingroup api_core_types
class KeyFramePose {
public:
    /// Key frame 0 at the origin pose.
    KeyFramePose() : id_(0) {}
    /// A key frame pose.
    /// @param id The key frame's id (travels as its low 32 bits on the wire).
    /// @param pose The key frame's pose, in the map frame.
    KeyFramePose(std::uint64_t id, Pose pose) : id_(id), pose_(pose) {}

    /// @return A writable reference to the key frame's id.
    std::uint64_t& id() { return id_; }
    /// @return The key frame's id.
    std::uint64_t id() const { return id_; }
    /// @return A writable reference to the key frame's pose, in the map frame.
    Pose& pose() { return pose_; }
    /// @return The key frame's pose, in the map frame.
    Pose pose() const { return pose_; }

    /// Equal ids make equal key frames; the pose plays no part.
    /// @param other The key frame to compare with.
    /// @return True when the ids are equal.
    bool operator==(const KeyFramePose& other) const { return id_ == other.id_; }
    /// Compares ids only.
    /// @param other The key frame to compare with.
    /// @return True when the ids differ.
    bool operator!=(const KeyFramePose& other) const { return id_ != other.id_; }
    /// Orders by id.
    /// @param other The key frame to compare with.
    /// @return True when this id is smaller.
    bool operator<(const KeyFramePose& other) const { return id_ < other.id_; }
    /// Orders by id.
    /// @param other The key frame to compare with.
    /// @return True when this id is larger.
    bool operator>(const KeyFramePose& other) const { return id_ > other.id_; }

private:
    std::uint64_t id_;
    Pose pose_;
};

}  // namespace core
}  // namespace kiro
