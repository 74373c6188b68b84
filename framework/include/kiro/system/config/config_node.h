#pragma once

// Typed reading and writing of JSON configuration documents.
//
// Readers (readConfigNode, readConfigChild) never throw: they return false and report each failure
// as a warning on the channel "kiro.system.config": first the failure's message, then
// "Config path: <path> (<kind>)", where <path> locates the node from the document's root, for
// example "files[1].filename", and <kind> is its JSON type. Every enclosing record adds its own
// "Field: <key>" report. Values are never shown, so configuration text (which may come from an
// encrypted file) does not reach the log. The JSON type tests keep the old rules: null passes as an
// empty object and as an empty array. On failure an output may be partly written.
//
// Writers (writeConfigNode, writeConfigChild) build JSON from typed values; they throw only where
// stated. Every function keeps no state beyond the current thread's path and may run on any thread.

#include <cstdarg>
#include <string>
#include <vector>

#include <json/value.h>

#include "kiro/core/rectangle.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/log_appender.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace core {
class Pose;
}
namespace system {
namespace util {
struct FileLogAppenderConfig;
struct DiagnosisPublisherLogAppenderConfig;
struct LogConfig;
}  // namespace util

namespace config {

/// Logs the printf-formatted message as a warning, then the path and kind of `node`. Returns false.
bool reportConfigError(const Json::Value& node, const char* format, ...) KIRO_PRINTF_FORMAT(2, 3);

namespace detail {
bool reportConfigMessage(const char* format, ...) KIRO_PRINTF_FORMAT(1, 2);
}  // namespace detail

/// Logs only the formatted message (printf arguments). Returns false. (A template, so that a call
/// with a text argument is not mistaken for the node form above.)
template <class... Args>
bool reportConfigError(const char* format, Args... args) {
    return detail::reportConfigMessage(format, args...);
}

/// The path of the node being read on this thread ("" at the root), as shown in the reports.
std::string currentConfigPath();

namespace detail {
/// Marks, for the reports, that a reader descends into a member or an element.
class ConfigPathScope {
public:
    explicit ConfigPathScope(const std::string& key);
    explicit ConfigPathScope(std::size_t index);
    ~ConfigPathScope();
    ConfigPathScope(const ConfigPathScope&) = delete;
    ConfigPathScope& operator=(const ConfigPathScope&) = delete;
};
inline bool isObjectNode(const Json::Value& node) {
    return serialization::json::isObject(node);
}
inline bool isArrayNode(const Json::Value& node) {
    return serialization::json::isArray(node);
}
}  // namespace detail

// ---- node readers ----

/// A string node.
bool readConfigNode(const Json::Value& node, std::string& out);
/// A boolean node.
bool readConfigNode(const Json::Value& node, bool& out);
/// A number (taken as it is, in base units) or a text of a number with units such as "5cm",
/// "90deg" or "0.3 m/s", converted to the base unit (metre, radian, second...; precision of a
/// float). Blank text and unknown units fail with "Failed to parse number value: config node is not
/// a number or a value with unit".
bool readConfigNode(const Json::Value& node, double& out);
bool readConfigNode(const Json::Value& node, float& out);
/// An array of strings (null reads as empty). `out` is cleared first; on a bad element the elements
/// before it stay.
bool readConfigNode(const Json::Value& node, std::vector<std::string>& out);

/// A level name: "debug", "info", "warn", "error" or "fatal". Fails without a message of its own.
bool readConfigNode(const Json::Value& node, util::LogLevel& out);
/// Records of the log configuration (see log_config.h).
bool readConfigNode(const Json::Value& node, util::LogAppenderConfig& out);
bool readConfigNode(const Json::Value& node, util::FileLogAppenderConfig& out);
bool readConfigNode(const Json::Value& node, util::DiagnosisPublisherLogAppenderConfig& out);
bool readConfigNode(const Json::Value& node, util::LogConfig& out);
/// "x", "y" (numbers or unit texts, 0 when absent), "width" and "height" (required).
bool readConfigNode(const Json::Value& node, core::RectangleF& out);
/// "x", "y", "z", "yaw", "pitch", "roll" (numbers or unit texts, 0 when absent).
bool readConfigNode(const Json::Value& node, core::Pose& out);

/// An array of records, each read with its reader.
template <class R>
bool readConfigNode(const Json::Value& node, std::vector<R>& out) {
    if (!detail::isArrayNode(node)) {
        return reportConfigError(node, "Failed to parse array: config node is not a JSON array");
    }
    out.clear();
    const std::size_t count = serialization::json::size(node);
    for (std::size_t i = 0; i < count; ++i) {
        R element;
        detail::ConfigPathScope scope(i);
        if (!readConfigNode(serialization::json::element(node, i), element)) return false;
        out.push_back(element);
    }
    return true;
}

// ---- child readers ----

/// A required member `key` of the object `parent`. A member whose value is null counts as present.
/// An absent member is read from a null node, which succeeds for arrays and for records whose members
/// all have defaults; otherwise "Child `<key>' not found" is reported.
template <class T>
bool readConfigChild(const Json::Value& parent, const std::string& key, T& out) {
    if (!detail::isObjectNode(parent)) {
        return reportConfigError(parent, "Failed to parse child `%s': config node is not a JSON object",
                                 key.c_str());
    }
    {
        detail::ConfigPathScope scope(key);
        if (serialization::json::hasMember(parent, key.c_str())) {
            return readConfigNode(serialization::json::member(parent, key), out);
        }
        if (readConfigNode(Json::Value::null, out)) return true;
    }
    return reportConfigError(parent, "Child `%s' not found", key.c_str());
}

/// An optional member: when absent `out` receives `defaultValue`.
template <class T>
bool readConfigChild(const Json::Value& parent, const std::string& key, T& out, const T& defaultValue) {
    if (!detail::isObjectNode(parent)) {
        return reportConfigError(parent, "Failed to parse child `%s': config node is not a JSON object",
                                 key.c_str());
    }
    if (serialization::json::hasMember(parent, key.c_str())) {
        detail::ConfigPathScope scope(key);
        return readConfigNode(serialization::json::member(parent, key), out);
    }
    out = defaultValue;
    return true;
}

// ---- writers ----

Json::Value writeConfigNode(float value);
Json::Value writeConfigNode(double value);
Json::Value writeConfigNode(const std::string& value);
Json::Value writeConfigNode(const char* value);
Json::Value writeConfigNode(bool value);
Json::Value writeConfigNode(const std::vector<std::string>& value);
/// An integer when the value fits 32 signed bits, else a string of its decimal digits.
Json::Value writeConfigNode(long long value);
/// An integer when the value fits 32 unsigned bits, else a string of its decimal digits.
Json::Value writeConfigNode(unsigned long long value);
/// The level's name. Throws std::invalid_argument "invalid log level" outside 0..4.
Json::Value writeConfigNode(util::LogLevel value);
/// Records; a level outside 0..4 throws as above.
Json::Value writeConfigNode(const util::LogAppenderConfig& value);
Json::Value writeConfigNode(const util::FileLogAppenderConfig& value);
Json::Value writeConfigNode(const util::DiagnosisPublisherLogAppenderConfig& value);
Json::Value writeConfigNode(const util::LogConfig& value);
Json::Value writeConfigNode(const core::RectangleF& value);
Json::Value writeConfigNode(const core::Pose& value);

template <class R>
Json::Value writeConfigNode(const std::vector<R>& value) {
    Json::Value array(Json::arrayValue);
    for (const R& element : value) array.append(writeConfigNode(element));
    return array;
}

/// parent[key] = writeConfigNode(value), replacing an existing member.
template <class T>
void writeConfigChild(const T& value, Json::Value& parent, const std::string& key) {
    parent[key] = writeConfigNode(value);
}

// ---- comments ----

/// At least two bytes, the first "/" and the second "/" or "*".
bool isConfigComment(const std::string& text);
/// Prepares `text`, in place, as a comment of a configuration document. singleLine: "// " goes before
/// a text that is neither empty nor a comment already. Otherwise a text already starting with "//\n"
/// stays; any other gets "// " in front when its left-trimmed form is neither empty nor a comment,
/// and then "//\n" in front of that.
void makeConfigComment(std::string& text, bool singleLine);

}  // namespace config
}  // namespace system
}  // namespace kiro
