/*
 * Reads and writes JSON config values of basic types, and keeps per thread the path of the node
 * being read so failures can say where they happened. ConfigPathScope pushes a key or index onto a
 * thread-local stack and pops it on destruction. reportConfigError logs the message, then the
 * rendered path and the node's JSON kind. Readers fail by returning its false. Writers build
 * Json::Value, turning integers beyond the JSON int range into strings.
 */
#include "kiro/system/config/config_node.h"

#include <cstdio>
#include <limits>

#include "kiro/system/util/logger.h"
#include "kiro/system/util/string_utils.h"
#include "kiro/system/util/units.h"

namespace kiro {
namespace system {
namespace config {

namespace json = serialization::json;

namespace {

util::Logger& configLogger() {
    static util::Logger logger("kiro.system.config");
    return logger;
}

// One path step: a member key when isIndex is false, otherwise an array index; the unused field
// stays empty or 0.
struct PathSegment {
    bool isIndex;
    std::string key;
    std::size_t index;
};

std::vector<PathSegment>& pathStack() {
    // thread_local so that readers on different threads never mix their paths.
    thread_local std::vector<PathSegment> stack;
    return stack;
}

const char* kindOf(const Json::Value& node) {
    switch (node.type()) {
        case Json::nullValue:
            return "null";
        case Json::intValue:
        case Json::uintValue:
            return "integer";
        case Json::realValue:
            return "number";
        case Json::stringValue:
            return "string";
        case Json::booleanValue:
            return "boolean";
        case Json::arrayValue:
            return "array";
        case Json::objectValue:
            return "object";
    }
    return "unknown";
}

}  // namespace

// Keys are joined by dots and indexes appended in brackets with no dot. Key "a", key "b", index 2,
// key "c" give "a.b[2].c", and a leading index gives "[0]".
std::string currentConfigPath() {
    std::string path;
    for (const PathSegment& segment : pathStack()) {
        if (segment.isIndex) {
            path += '[';
            path += util::toString(static_cast<unsigned long long>(segment.index));
            path += ']';
        } else {
            if (!path.empty()) path += '.';
            path += segment.key;
        }
    }
    return path;
}

namespace detail {

ConfigPathScope::ConfigPathScope(const std::string& key) {
    pathStack().push_back(PathSegment{false, key, 0});
}

ConfigPathScope::ConfigPathScope(std::size_t index) {
    pathStack().push_back(PathSegment{true, std::string(), index});
}

// Pops the top entry whatever was pushed, so scopes must end in reverse order of creation, which
// block-scoped locals guarantee.
ConfigPathScope::~ConfigPathScope() {
    pathStack().pop_back();
}

}  // namespace detail

// Always returns false so callers can return its result directly; an empty path is logged as
// "<root>".
bool reportConfigError(const Json::Value& node, const char* format, ...) {
    va_list args;
    va_start(args, format);
    configLogger().vwarn(format, args);
    va_end(args);
    const std::string path = currentConfigPath();
    configLogger().warn("Config path: %s (%s)", path.empty() ? "<root>" : path.c_str(), kindOf(node));
    return false;
}

bool detail::reportConfigMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    configLogger().vwarn(format, args);
    va_end(args);
    return false;
}

// ---- node readers ----

bool readConfigNode(const Json::Value& node, std::string& out) {
    if (!node.isString()) {
        return reportConfigError(node, "Failed to parse string value: config node is not a string");
    }
    out = node.asString();
    return true;
}

bool readConfigNode(const Json::Value& node, bool& out) {
    if (!node.isBool()) {
        return reportConfigError(node, "Failed to parse boolean value: config node is not a bool");
    }
    out = node.asBool();
    return true;
}

// Numbers are taken as they are. Otherwise a non-blank string is parsed by the units helper into a
// float, so string values carry only float precision. Blank strings and any other kind fail.
bool readConfigNode(const Json::Value& node, double& out) {
    if (node.isNumeric()) {
        out = json::asDouble(node);
        return true;
    }
    float value = 0.0f;
    if (node.isString() && !util::isBlank(node.asString()) &&
        util::units::parseValueInBaseUnit(node.asString(), value)) {
        out = value;
        return true;
    }
    return reportConfigError(
        node, "Failed to parse number value: config node is not a number or a value with unit");
}

bool readConfigNode(const Json::Value& node, float& out) {
    double value = 0.0;
    if (!readConfigNode(node, value)) return false;
    out = static_cast<float>(value);
    return true;
}

// out is cleared first, so when element i fails, out keeps elements 0 to i-1. ["a", 3] fails at
// index 1 with out == {"a"}, and the logged path ends in "[1]".
bool readConfigNode(const Json::Value& node, std::vector<std::string>& out) {
    if (!json::isArray(node)) {
        return reportConfigError(node, "Failed to parse array: config node is not a JSON array");
    }
    out.clear();
    const std::size_t count = json::size(node);
    for (std::size_t i = 0; i < count; ++i) {
        std::string element;
        detail::ConfigPathScope scope(i);
        if (!readConfigNode(json::element(node, i), element)) return false;
        out.push_back(element);
    }
    return true;
}

// ---- writers ----

Json::Value writeConfigNode(float value) {
    return Json::Value(static_cast<double>(value));
}

Json::Value writeConfigNode(double value) {
    return Json::Value(value);
}

Json::Value writeConfigNode(const std::string& value) {
    return Json::Value(value);
}

Json::Value writeConfigNode(const char* value) {
    return Json::Value(value == nullptr ? "" : value);
}

Json::Value writeConfigNode(bool value) {
    return Json::Value(value);
}

Json::Value writeConfigNode(const std::vector<std::string>& value) {
    Json::Value array(Json::arrayValue);
    for (const std::string& element : value) array.append(Json::Value(element));
    return array;
}

// Values that fit Json::Int stay numbers; larger ones become text from util::toString, so the node
// then holds a string rather than a number.
Json::Value writeConfigNode(long long value) {
    if (value >= std::numeric_limits<Json::Int>::min() && value <= std::numeric_limits<Json::Int>::max()) {
        return Json::Value(static_cast<Json::Int>(value));
    }
    return Json::Value(util::toString(value));
}

Json::Value writeConfigNode(unsigned long long value) {
    if (value <= std::numeric_limits<Json::UInt>::max()) return Json::Value(static_cast<Json::UInt>(value));
    return Json::Value(util::toString(value));
}

// ---- comments ----

bool isConfigComment(const std::string& text) {
    return text.size() >= 2 && text[0] == '/' && (text[1] == '/' || text[1] == '*');
}

// In the single-line form, "// " is prefixed only to non-empty text that is not already a comment.
// The multi-line form starts the text with "//\n" and also prefixes "// " when the left-trimmed
// text is neither empty nor a comment. So "note" becomes "//\n// note" and "" becomes "//\n", and
// a second call leaves either result unchanged.
void makeConfigComment(std::string& text, bool singleLine) {
    if (singleLine) {
        if (!text.empty() && !isConfigComment(text)) text = "// " + text;
        return;
    }
    if (util::startsWith(text, "//\n")) return;
    const std::string trimmed = util::trimLeft(text);
    if (!trimmed.empty() && !isConfigComment(trimmed)) text = "// " + text;
    text = "//\n" + text;
}

}  // namespace config
}  // namespace system
}  // namespace kiro
