/*
 * Converts motion-planner values to and from JSON: move options, localization-recovery options,
 * go-home flags, action info and status, paths, remote path-finder results, regions, eyeshot maps,
 * sparse costmaps and trajectory data. Bit flags and several enums travel as names from fixed
 * tables, where a name's position in its table is the bit or integer value it is cast to or from.
 * On reading, unknown names are ignored or fall back to the Unknown value, except go-home flags,
 * which throw. Optional members are written only when set and read only when present with an
 * accepted JSON type.
 */
#include "kiro/robot_platforms/detail/objects/motion_objects_json.h"

#include <limits>
#include <stdexcept>

namespace kiro {
namespace system {
namespace serialization {

using json::member;
namespace mp = kiro::features::motion_planner;
namespace objs = kiro::robot_platforms::detail::objects;
typedef kiro::robot_platforms::objects::detail::SparseGridMap2D<unsigned char> Costmap;

namespace {

// Position i names bit i of MoveOptions::flags; kMoveFlagCount must equal the number of entries.
const char* const kMoveFlagNames[] = {"appending",
                                      "milestone",
                                      "no_smooth",
                                      "key_points",
                                      "precise",
                                      "with_yaw",
                                      "return_unreachable_directly",
                                      "key_points_with_oa",
                                      "disable_go_unknown_space",
                                      "fail_retry_count",
                                      "only_use_global_costmap"};
const int kMoveFlagCount = 11;

// Index 0 is the fallback on writing and is never matched on reading.
const char* const kMovementTypeNames[] = {"Unknown", "NoMove", "RotateOnly", "Any"};

// The index is the RemotePathFinderResultType value, and names are matched exactly as spelled
// here.
const char* const kResultTypeNames[] = {"RemotePathFinderResultTypeUnknown",
                                        "RemotePathFinderResultTypeSuccess", "RemotePathFinderResultTypeFail",
                                        "RemotePathFinderResultTypeCancled"};

// Bools count as numbers here, so a true or false speed ratio or recover time is accepted and
// converted.
bool isNumeric(const Json::Value& value) {
    return value.isNumeric() || value.isBool();
}

}  // namespace

template <>
Json::Value convertToJson<mp::MoveOptions>(const mp::MoveOptions& object) {
    Json::Value value;
    Json::Value flags(Json::arrayValue);
    // For example, flags 0b101 becomes ["appending", "no_smooth"]; bits at index 11 and above are
    // not written.
    for (int bit = 0; bit < kMoveFlagCount; ++bit) {
        if (object.flags() & (1u << bit)) flags.append(kMoveFlagNames[bit]);
    }
    value["flags"] = flags;
    if (object.speedRatio()) value["speed_ratio"] = *object.speedRatio();
    if (object.failRetryCount()) value["fail_retry_count"] = *object.failRetryCount();
    return value;
}

template <>
mp::MoveOptions convertFromJson<mp::MoveOptions>(const Json::Value& value) {
    mp::MoveOptions object;
    if (json::hasMember(value, "flags")) {
        const Json::Value& flags = member(value, "flags");
        if (json::isArray(flags)) {
            for (std::size_t i = 0; i < json::size(flags); ++i) {
                const Json::Value& name = json::element(flags, i);
                // Non-string entries and unknown names are skipped without error, and a repeated
                // name just sets its bit again.
                if (!name.isString()) continue;
                const std::string text = name.asString();
                for (int bit = 0; bit < kMoveFlagCount; ++bit) {
                    if (text == kMoveFlagNames[bit]) {
                        object.flags() |= 1u << bit;
                        break;
                    }
                }
            }
        }
    }
    if (json::hasMember(value, "speed_ratio")) {
        const Json::Value& ratio = member(value, "speed_ratio");
        if (isNumeric(ratio)) object.speedRatio() = json::asDouble(ratio);
    }
    if (json::hasMember(value, "fail_retry_count")) {
        const Json::Value& count = member(value, "fail_retry_count");
        // Only a JSON integer that fits an int is taken: 3.0, "3" or true leaves the count unset,
        // while a missing member sets it to 0.
        if (count.type() == Json::intValue && count.isInt()) object.failRetryCount() = count.asInt();
    } else {
        object.failRetryCount() = 0;
    }
    return object;
}

template <>
Json::Value convertToJson<mp::RecoverMovementType>(const mp::RecoverMovementType& object) {
    const int index = static_cast<int>(object);
    // A value outside 1 to 3 is written as "Unknown".
    return Json::Value(index >= 1 && index <= 3 ? kMovementTypeNames[index] : kMovementTypeNames[0]);
}

template <>
mp::RecoverMovementType convertFromJson<mp::RecoverMovementType>(const Json::Value& value) {
    if (!value.isString()) return mp::RecoverMovementTypeUnknown;
    const std::string name = value.asString();
    // Matching starts at 1, so an input of "Unknown" falls through to the same result as any
    // unrecognised name.
    for (int i = 1; i <= 3; ++i) {
        if (name == kMovementTypeNames[i]) return static_cast<mp::RecoverMovementType>(i);
    }
    return mp::RecoverMovementTypeUnknown;
}

template <>
Json::Value convertToJson<mp::RecoverLocalizationOptions>(const mp::RecoverLocalizationOptions& object) {
    Json::Value value;
    if (object.maxRecoverTime()) value["max_recover_time"] = *object.maxRecoverTime();
    if (object.recoverMovementType()) value["recover_movement_type"] = toJson(*object.recoverMovementType());
    return value;
}

template <>
mp::RecoverLocalizationOptions convertFromJson<mp::RecoverLocalizationOptions>(const Json::Value& value) {
    mp::RecoverLocalizationOptions object;
    if (json::hasMember(value, "max_recover_time")) {
        const Json::Value& time = member(value, "max_recover_time");
        if (isNumeric(time)) object.maxRecoverTime() = json::asInt(time);
    }
    // The movement type is read by its converter, which never throws; a non-string or unknown name
    // gives Unknown.
    if (json::hasMember(value, "recover_movement_type"))
        object.recoverMovementType() =
            fromJson<mp::RecoverMovementType>(member(value, "recover_movement_type"));
    return object;
}

template <>
Json::Value convertToJson<mp::GoHomeFlag>(const mp::GoHomeFlag& object) {
    switch (object) {
        case mp::GoHomeFlagDock:
            return Json::Value("dock");
        case mp::GoHomeFlagNoDock:
            return Json::Value("no_dock");
    }
    // A value that is neither case throws rather than writing anything.
    throw std::invalid_argument("value");
}

template <>
mp::GoHomeFlag convertFromJson<mp::GoHomeFlag>(const Json::Value& value) {
    if (value.isString()) {
        const std::string name = value.asString();
        if (name == "dock") return mp::GoHomeFlagDock;
        if (name == "no_dock") return mp::GoHomeFlagNoDock;
    }
    throw std::invalid_argument("value");
}

template <>
Json::Value convertToJson<objs::MoveActionInfo>(const objs::MoveActionInfo& object) {
    Json::Value value;
    // Only the low 32 bits of the timestamp are written.
    value["timestamp"] = Json::Value(static_cast<Json::UInt>(object.timestamp & 0xFFFFFFFFu));
    value["id"] = Json::Value(static_cast<Json::UInt>(object.actionId));
    value["action_name"] = object.actionName;
    value["action_type"] = object.actionType;
    return value;
}

template <>
objs::MoveActionInfo convertFromJson<objs::MoveActionInfo>(const Json::Value& value) {
    objs::MoveActionInfo object;
    object.timestamp = json::asUInt(member(value, "timestamp"));
    object.actionId = json::asUInt(member(value, "id"));
    object.actionName = json::asString(member(value, "action_name"));
    object.actionType = json::asInt(member(value, "action_type"));
    return object;
}

template <>
Json::Value convertToJson<kiro::core::ActionStatus>(const kiro::core::ActionStatus& object) {
    Json::Value value;
    // The status is wrapped in an object under "code", not written as a bare number.
    value["code"] = static_cast<int>(object);
    return value;
}

template <>
kiro::core::ActionStatus convertFromJson<kiro::core::ActionStatus>(const Json::Value& value) {
    return static_cast<kiro::core::ActionStatus>(json::asInt(member(value, "code")));
}

template <>
Json::Value convertToJson<mp::Path>(const mp::Path& object) {
    Json::Value value;
    value["path_points"] = toJson(object.getPoints());
    return value;
}

template <>
mp::Path convertFromJson<mp::Path>(const Json::Value& value) {
    return mp::Path(fromJson<std::vector<kiro::core::Location>>(member(value, "path_points")));
}

template <>
Json::Value convertToJson<mp::RemotePathFinderResult>(const mp::RemotePathFinderResult& object) {
    Json::Value value;
    value["path_points"] = toJson(object.path.getPoints());
    const int index = static_cast<int>(object.resultType);
    // An out-of-range result type is written under the Unknown name.
    value["result_type"] = index >= 0 && index <= 3 ? kResultTypeNames[index] : kResultTypeNames[0];
    return value;
}

template <>
mp::RemotePathFinderResult convertFromJson<mp::RemotePathFinderResult>(const Json::Value& value) {
    mp::RemotePathFinderResult object;
    object.path = mp::Path(fromJson<std::vector<kiro::core::Location>>(member(value, "path_points")));
    const std::string name = json::asString(member(value, "result_type"));
    // An unrecognised result_type name leaves resultType at its default-constructed value.
    for (int i = 0; i <= 3; ++i) {
        if (name == kResultTypeNames[i]) {
            object.resultType = static_cast<mp::RemotePathFinderResultType>(i);
            break;
        }
    }
    return object;
}

template <>
Json::Value convertToJson<kiro::features::Region>(const kiro::features::Region& object) {
    Json::Value value;
    value["id"] = Json::Value(static_cast<Json::UInt>(object.id));
    value["label"] = object.label;
    Json::Value points(Json::arrayValue);
    for (const Eigen::Vector2f& point : object.points) points.append(toJson(point));
    value["points"] = points;
    value["rad"] = static_cast<double>(object.rad);
    value["type"] = object.type;
    value["number"] = Json::Value(static_cast<Json::UInt>(object.number));
    return value;
}

template <>
kiro::features::Region convertFromJson<kiro::features::Region>(const Json::Value& value) {
    kiro::features::Region object;
    object.id = json::asUInt(member(value, "id"));
    object.label = json::asString(member(value, "label"));
    const std::vector<Eigen::Vector2f> points =
        fromJson<std::vector<Eigen::Vector2f>>(member(value, "points"));
    // At most four points are copied. Missing ones keep their default values, and any beyond four
    // are dropped.
    for (std::size_t i = 0; i < 4 && i < points.size(); ++i) object.points[i] = points[i];
    object.rad = json::asFloat(member(value, "rad"));
    object.type = json::asInt(member(value, "type"));
    // Written unsigned, so numbers above 2^31 - 1 must read back; a negative number, as older readers
    // accepted it, keeps its 32-bit pattern.
    const Json::Value& number = member(value, "number");
    // For example, -1 reads back as 4294967295, while 4294967295 written unsigned also reads back
    // unchanged.
    object.number = number.isInt() && number.asInt() < 0 ? static_cast<std::uint32_t>(json::asInt(number))
                                                         : json::asUInt(number);
    return object;
}

template <>
Json::Value convertToJson<objs::EyeshotMapData>(const objs::EyeshotMapData& object) {
    Json::Value value;
    value["eyeshot_map"] = toJson(object.eyeshotMap);
    value["map_pose"] = toJson(object.mapPose);
    // The same pose is written under both names. Reading prefers map_pose, then map_robot_pose,
    // and otherwise leaves the default pose.
    value["map_robot_pose"] = value["map_pose"];
    return value;
}

template <>
objs::EyeshotMapData convertFromJson<objs::EyeshotMapData>(const Json::Value& value) {
    objs::EyeshotMapData object;
    object.eyeshotMap = fromJson<kiro::features::location_provider::BitmapMap>(member(value, "eyeshot_map"));
    if (json::hasMember(value, "map_pose"))
        object.mapPose = fromJson<kiro::core::Pose>(member(value, "map_pose"));
    else if (json::hasMember(value, "map_robot_pose"))
        object.mapPose = fromJson<kiro::core::Pose>(member(value, "map_robot_pose"));
    return object;
}

template <>
Json::Value convertToJson<Costmap>(const Costmap& object) {
    Json::Value value;
    Json::Value tiles(Json::arrayValue);
    // Each tile becomes an object with its x and y key and its cell bytes.
    for (const auto& tile : object.tiles()) {
        Json::Value entry;
        entry["x"] = tile.first.x();
        entry["y"] = tile.first.y();
        entry["tile"] = toJson(tile.second);
        tiles.append(entry);
    }
    value["tiles"] = tiles;
    value["resolution"] = static_cast<double>(object.resolution());
    return value;
}

template <>
Costmap convertFromJson<Costmap>(const Json::Value& value) {
    // The grid's constructor refuses a resolution at or below the float epsilon.
    Costmap object(json::asFloat(member(value, "resolution")), 0);
    const Json::Value& tiles = member(value, "tiles");
    if (tiles.isArray()) {
        for (std::size_t i = 0; i < json::size(tiles); ++i) {
            const Json::Value& tile = json::element(tiles, i);
            // Each tile is placed by setTile at its x and y. A tiles member that is not an array
            // gives an empty costmap with the given resolution.
            object.setTile(json::asInt(member(tile, "x")), json::asInt(member(tile, "y")),
                           fromJson<std::vector<unsigned char>>(member(tile, "tile")));
        }
    }
    return object;
}

template <>
Json::Value convertToJson<objs::CostmapData>(const objs::CostmapData& object) {
    Json::Value value;
    value["costmap"] = toJson(object.costmap);
    value["pose"] = toJson(object.pose);
    value["valid_boundary"] = toJson(object.validBoundary);
    return value;
}

template <>
objs::CostmapData convertFromJson<objs::CostmapData>(const Json::Value& value) {
    objs::CostmapData object;
    object.costmap = fromJson<Costmap>(member(value, "costmap"));
    object.pose = fromJson<kiro::core::Pose>(member(value, "pose"));
    object.validBoundary = fromJson<kiro::core::RectangleI>(member(value, "valid_boundary"));
    return object;
}

template <>
Json::Value convertToJson<objs::TrajectoryData>(const objs::TrajectoryData& object) {
    Json::Value value;
    // The key "trajectorys" is written and read with this exact spelling, so both sides must use
    // it.
    value["trajectorys"] = toJson(object.trajectories);
    value["best_trajectory"] = toJson(object.bestTrajectory);
    return value;
}

template <>
objs::TrajectoryData convertFromJson<objs::TrajectoryData>(const Json::Value& value) {
    objs::TrajectoryData object;
    object.trajectories = fromJson<std::vector<kiro::core::Location>>(member(value, "trajectorys"));
    object.bestTrajectory = fromJson<std::vector<kiro::core::Location>>(member(value, "best_trajectory"));
    return object;
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
