#pragma once

// A map reply read only to learn whether it converts.

#include <json/value.h>

#include "kiro/system/serialization/json_serialization.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {

/// A map reply whose map is not wanted: fromJson<MapReadBack> throws exactly where fromJson<Map> does,
/// but a bitmap's cells are decoded into a buffer the calling thread keeps instead of into a new map (up to
/// 8 MiB, given back 10 s after its last use; a larger one at once).
struct MapReadBack {};

}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms

namespace system {
namespace serialization {

template <>
kiro::robot_platforms::detail::objects::MapReadBack
convertFromJson<kiro::robot_platforms::detail::objects::MapReadBack>(const Json::Value& value);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
