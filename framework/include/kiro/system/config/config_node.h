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

/// Logs the printf-formatted message as a warning on "kiro.system.config", then the path and kind
/// of `node`.
/// @param node The node the failure is about.
/// @param format printf format of the message; must not contain configuration values.
/// @param ... Its arguments.
/// @return False, so a reader can `return reportConfigError(...)`.
/// @ingroup api_config
bool reportConfigError(const Json::Value& node, const char* format, ...) KIRO_PRINTF_FORMAT(2, 3);

namespace detail {
/// Logs only the formatted message as a warning.
/// @param format printf format.
/// @param ... Its arguments.
/// @return False.
bool reportConfigMessage(const char* format, ...) KIRO_PRINTF_FORMAT(1, 2);
}  // namespace detail

/// Logs only the formatted message (printf arguments). Returns false. (A template, so that a call
/// with a text argument is not mistaken for the node form above.)
template <class... Args>
/// Logs only the formatted message (printf arguments) as a warning. (A template, so that a call with
/// a text argument is not mistaken for the node form above.)
/// @param format printf format; must not contain configuration values.
/// @param args Its arguments.
/// @return False.
/// @ingroup api_config
bool reportConfigError(const char* format, Args... args) {
    return detail::reportConfigMessage(format, args...);
}

/// The path of the node being read on this thread, as shown in the reports.
/// @return E.g. "files[1].filename"; "" at the root.
/// @ingroup api_config
std::string currentConfigPath();

namespace detail {
/// Marks, for the reports, that a reader descends into a member or an element; the destructor
/// steps back out. Per thread.
class ConfigPathScope {
public:
    /// Descends into a member.
    /// @param key The member's name.
    explicit ConfigPathScope(const std::string& key);
    /// Descends into an array element.
    /// @param index The element's index.
    explicit ConfigPathScope(std::size_t index);
    /// Steps back out.
    ~ConfigPathScope();
    /// Not copyable: a scope steps out exactly once.
    ConfigPathScope(const ConfigPathScope&) = delete;
    /// Not copyable.
    ConfigPathScope& operator=(const ConfigPathScope&) = delete;
};
/// Object test with the old rules (null passes).
/// @param node The node.
/// @return True for null or an object.
inline bool isObjectNode(const Json::Value& node) {
    return serialization::json::isObject(node);
}
/// Array test with the old rules (null passes).
/// @param node The node.
/// @return True for null or an array.
inline bool isArrayNode(const Json::Value& node) {
    return serialization::json::isArray(node);
}
}  // namespace detail

// ---- node readers ----

/// Reads a string node.
/// @param node The node.
/// @param[out] out The string.
/// @return False (with a warning logged) when the node is not a string.
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, std::string& out);
/// Reads a boolean node.
/// @param node The node.
/// @param[out] out The flag.
/// @return False (with a warning logged) when the node is not a bool.
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, bool& out);
/// Reads a number (taken as it is, in base units) or a text of a number with units such as "5cm",
/// "90deg" or "0.3 m/s", converted to the base unit (metre, radian, second...; precision of a
/// float; see units::parseValueInBaseUnit).
/// @param node The node.
/// @param[out] out The value in base units.
/// @return False (with a warning "Failed to parse number value: config node is not a number or a
/// value with unit") for blank text, unknown units or another kind of node.
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, double& out);
/// As the double reader, narrowed to float.
/// @param node The node.
/// @param[out] out The value in base units.
/// @return False (with a warning logged) as the double reader.
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, float& out);
/// Reads an array of strings (null reads as empty).
/// @param node The node.
/// @param[out] out Cleared first; on a bad element the elements before it stay.
/// @return False (with a warning logged) when the node is not an array or an element not a string.
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, std::vector<std::string>& out);

/// Reads a level name: "debug", "info", "warn", "error" or "fatal".
/// @param node The node.
/// @param[out] out The level.
/// @return False, without a message of its own, for anything else.
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, util::LogLevel& out);
/// Reads the common appender settings (see log_config.h).
/// @param node The node.
/// @param[out] out The settings.
/// @return False (with warnings logged) on a bad member.
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, util::LogAppenderConfig& out);
/// Reads a file appender's settings (see log_config.h).
/// @param node The node.
/// @param[out] out The settings.
/// @return False (with warnings logged) on a bad member.
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, util::FileLogAppenderConfig& out);
/// Reads a diagnosis publisher's settings (see log_config.h).
/// @param node The node.
/// @param[out] out The settings.
/// @return False (with warnings logged) on a bad member.
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, util::DiagnosisPublisherLogAppenderConfig& out);
/// Reads a whole log configuration (see log_config.h).
/// @param node The node.
/// @param[out] out The configuration.
/// @return False (with warnings logged) on a bad member.
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, util::LogConfig& out);
/// Reads a rectangle: "x", "y" (numbers or unit texts, 0 when absent), "width" and "height"
/// (required).
/// @param node The node.
/// @param[out] out The rectangle, in base units (metres).
/// @return False on a bad member (with warnings logged), and on a missing "width" or "height" (without
/// a message of its own).
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, core::RectangleF& out);
/// Reads a pose: "x", "y", "z", "yaw", "pitch", "roll" (numbers or unit texts, 0 when absent).
/// @param node The node.
/// @param[out] out The pose, in metres and radians.
/// @return False (with warnings logged) on a bad member.
/// @ingroup api_config
bool readConfigNode(const Json::Value& node, core::Pose& out);

/// An array of records, each read with its reader.
template <class R>
/// Reads an array of records, each with its reader.
/// @tparam R The record type.
/// @param node The node (null reads as empty).
/// @param[out] out Cleared first; on a bad element the elements before it stay.
/// @return False (with warnings logged) when the node is not an array or an element fails.
/// @ingroup api_config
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
/// Reads a required member `key` of the object `parent`. A member whose value is null counts as
/// present. An absent member is read from a null node, which succeeds for arrays and for records
/// whose members all have defaults; otherwise the reader's own reports on that null node are
/// followed by "Child `<key>' not found".
/// @tparam T The value type (any type with a readConfigNode).
/// @param parent The object.
/// @param key The member's name.
/// @param[out] out The value.
/// @return False (with warnings logged) when parent is not an object, or the member is missing or
/// bad.
/// @ingroup api_config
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
/// Reads an optional member: when absent `out` receives `defaultValue`.
/// @tparam T The value type (any type with a readConfigNode).
/// @param parent The object.
/// @param key The member's name.
/// @param[out] out The value.
/// @param defaultValue The value when the member is absent.
/// @return False (with warnings logged) when parent is not an object or the member is bad.
/// @ingroup api_config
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

/// A JSON real.
/// @param value The value.
/// @return The node.
/// @ingroup api_config
Json::Value writeConfigNode(float value);
/// A JSON real.
/// @param value The value.
/// @return The node.
/// @ingroup api_config
Json::Value writeConfigNode(double value);
/// A JSON string.
/// @param value The value.
/// @return The node.
/// @ingroup api_config
Json::Value writeConfigNode(const std::string& value);
/// A JSON string.
/// @param value The value; null gives "".
/// @return The node.
/// @ingroup api_config
Json::Value writeConfigNode(const char* value);
/// A JSON bool.
/// @param value The value.
/// @return The node.
/// @ingroup api_config
Json::Value writeConfigNode(bool value);
/// A JSON array of strings.
/// @param value The strings.
/// @return The node.
/// @ingroup api_config
Json::Value writeConfigNode(const std::vector<std::string>& value);
/// An integer when the value fits 32 signed bits, else a string of its decimal digits.
/// @param value The value.
/// @return The node.
/// @ingroup api_config
Json::Value writeConfigNode(long long value);
/// An integer when the value fits 32 unsigned bits, else a string of its decimal digits.
/// @param value The value.
/// @return The node.
/// @ingroup api_config
Json::Value writeConfigNode(unsigned long long value);
/// The level's name ("debug" ... "fatal").
/// @param value The level (0 to 4).
/// @return The node.
/// @throws std::invalid_argument "invalid log level" outside 0..4.
/// @ingroup api_config
Json::Value writeConfigNode(util::LogLevel value);
/// The common appender settings as an object.
/// @param value The settings.
/// @return The node.
/// @throws std::invalid_argument for a level outside 0..4.
/// @ingroup api_config
Json::Value writeConfigNode(const util::LogAppenderConfig& value);
/// A file appender's settings as an object.
/// @param value The settings.
/// @return The node.
/// @throws std::invalid_argument for a level outside 0..4.
/// @ingroup api_config
Json::Value writeConfigNode(const util::FileLogAppenderConfig& value);
/// A diagnosis publisher's settings as an object.
/// @param value The settings.
/// @return The node.
/// @throws std::invalid_argument for a level outside 0..4.
/// @ingroup api_config
Json::Value writeConfigNode(const util::DiagnosisPublisherLogAppenderConfig& value);
/// A whole log configuration as an object.
/// @param value The configuration.
/// @return The node.
/// @throws std::invalid_argument for a level outside 0..4.
/// @ingroup api_config
Json::Value writeConfigNode(const util::LogConfig& value);
/// A rectangle as {"x", "y", "width", "height"} in metres.
/// @param value The rectangle.
/// @return The node.
/// @ingroup api_config
Json::Value writeConfigNode(const core::RectangleF& value);
/// A pose as {"x", "y", "z", "yaw", "pitch", "roll"} in metres and radians.
/// @param value The pose.
/// @return The node.
/// @ingroup api_config
Json::Value writeConfigNode(const core::Pose& value);

template <class R>
/// An array of records, each written with its writer.
/// @tparam R The record type.
/// @param value The records.
/// @return The node.
/// @ingroup api_config
Json::Value writeConfigNode(const std::vector<R>& value) {
    Json::Value array(Json::arrayValue);
    for (const R& element : value) array.append(writeConfigNode(element));
    return array;
}

/// parent[key] = writeConfigNode(value), replacing an existing member.
template <class T>
/// Sets parent[key] = writeConfigNode(value), replacing an existing member.
/// @tparam T The value type.
/// @param value The value.
/// @param[in,out] parent The object.
/// @param key The member's name.
/// @ingroup api_config
void writeConfigChild(const T& value, Json::Value& parent, const std::string& key) {
    parent[key] = writeConfigNode(value);
}

// ---- comments ----

/// Whether a text is a comment of a configuration document.
/// @param text The text.
/// @return True for at least two bytes, the first "/" and the second "/" or "*".
/// @ingroup api_config
bool isConfigComment(const std::string& text);
/// Prepares `text`, in place, as a comment of a configuration document.
/// @param[in,out] text The text.
/// @param singleLine When true, "// " goes before a text that is neither empty nor a comment
/// already. Otherwise a text already starting with "//\n" stays; any other gets "// " in front when
/// its left-trimmed form is neither empty nor a comment, and then "//\n" in front of that.
/// @ingroup api_config
void makeConfigComment(std::string& text, bool singleLine);

}  // namespace config
}  // namespace system
}  // namespace kiro
