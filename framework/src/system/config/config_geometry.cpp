// Configuration nodes of the rectangle and the pose.

#include "kiro/core/pose.h"
#include "kiro/system/config/config_node.h"

namespace kiro {
namespace system {
namespace config {

namespace {

namespace json = serialization::json;

// A member read as a number (or a number with units) when present, else 0.
bool readNumberOrZero(const Json::Value& node, const char* key, double& out) {
    // reportConfigError always returns false, so a bad value fails the whole read after logging
    // the offending key.
    if (!readConfigChild(node, key, out, 0.0)) return reportConfigError(node, "Field: %s", key);
    return true;
}

}  // namespace

bool readConfigNode(const Json::Value& node, core::RectangleF& out) {
    if (!json::isObject(node))
        return reportConfigError(node, "Failed to parse rectangle: config node is not a JSON object");
    // width and height are required, and missing either returns false without a report. x and y
    // default to 0, so {"width": 2, "height": 1} gives RectangleF(0, 0, 2, 1).
    if (!json::hasMember(node, "width") || !json::hasMember(node, "height")) return false;
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    if (!readNumberOrZero(node, "x", x) || !readNumberOrZero(node, "y", y) ||
        !readNumberOrZero(node, "width", width) || !readNumberOrZero(node, "height", height)) {
        return false;
    }
    // Values are read as double and narrowed to float only here, after all four reads succeeded,
    // so out is untouched on any failure.
    out = core::RectangleF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                           static_cast<float>(height));
    return true;
}

bool readConfigNode(const Json::Value& node, core::Pose& out) {
    if (!json::isObject(node))
        return reportConfigError(node, "Failed to parse pose: config node is not a JSON object");
    // Every pose member is optional: {} yields location (0, 0, 0) with yaw, pitch and roll all 0,
    // taken in the key order below.
    double values[6] = {};
    static const char* const keys[6] = {"x", "y", "z", "yaw", "pitch", "roll"};
    for (int i = 0; i < 6; ++i) {
        if (!readNumberOrZero(node, keys[i], values[i])) return false;
    }
    out = core::Pose(core::Location(values[0], values[1], values[2]),
                     core::Rotation(values[3], values[4], values[5]));
    return true;
}

// Writers emit every member, zeros included, so the matching reader finds all the fields it looks
// for.
Json::Value writeConfigNode(const core::RectangleF& value) {
    Json::Value node(Json::objectValue);
    writeConfigChild(value.x(), node, "x");
    writeConfigChild(value.y(), node, "y");
    writeConfigChild(value.width(), node, "width");
    writeConfigChild(value.height(), node, "height");
    return node;
}

Json::Value writeConfigNode(const core::Pose& value) {
    Json::Value node(Json::objectValue);
    writeConfigChild(value.x(), node, "x");
    writeConfigChild(value.y(), node, "y");
    writeConfigChild(value.z(), node, "z");
    writeConfigChild(value.yaw(), node, "yaw");
    writeConfigChild(value.pitch(), node, "pitch");
    writeConfigChild(value.roll(), node, "roll");
    return node;
}

}  // namespace config
}  // namespace system
}  // namespace kiro
