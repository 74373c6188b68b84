#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <json/value.h>
#include <boost/shared_ptr.hpp>

#include "kiro/system/util/log_level.h"

namespace kiro {
namespace system {
namespace util {

/// One log record: a channel, a level and a message that is either plain text or a JSON object.
///
/// A structured record also carries its JSON rendered as compact text (getStringOfLog), so appenders
/// only ever read the text. A text record's JSON is a shared null value, never empty. The log manager
/// shares records read-only (boost::shared_ptr<const LogData>). Copyable; copies share the JSON value.
/// @threadsafety A record being changed belongs to one thread; shared const records may be read by
/// any number.
/// @ingroup api_logging
class LogData {
public:
    /// An empty text record: channel "", level debug.
    LogData();
    /// An empty text record.
    /// @param source The channel.
    /// @param level The level.
    LogData(const std::string& source, LogLevel level);
    /// A text record.
    /// @param source The channel.
    /// @param level The level.
    /// @param text The message.
    LogData(const std::string& source, LogLevel level, const std::string& text);
    /// A text record.
    /// @param source The channel.
    /// @param level The level.
    /// @param text The message, NUL-terminated; null gives an empty text.
    LogData(const std::string& source, LogLevel level, const char* text);
    /// A text record of exactly `length` bytes of `text` (any bytes).
    /// @param source The channel.
    /// @param level The level.
    /// @param text The message; null gives an empty text.
    /// @param length Its length, in bytes.
    LogData(const std::string& source, LogLevel level, const char* text, std::size_t length);
    /// A structured record.
    /// @param source The channel.
    /// @param level The level.
    /// @param json A JSON object or null; taken over.
    /// @throws std::invalid_argument "upJsnLog" for an empty pointer or another kind of value.
    LogData(const std::string& source, LogLevel level, std::unique_ptr<Json::Value> json);

    /// Replaces the message with a JSON object; keeps source and level.
    /// @param upJsnLog A JSON object or null; taken over.
    /// @throws std::invalid_argument for an empty pointer or another kind of value (record unchanged).
    void setJsonLog(std::unique_ptr<Json::Value> upJsnLog);
    /// Replaces the message with a copy of a JSON object; keeps source and level.
    /// @param json A JSON object or null.
    /// @throws std::invalid_argument for another kind of value (record unchanged).
    void setJsonLog(const Json::Value& json);
    /// Replaces the message with the JSON object parsed from `length` bytes.
    /// @param pcStrOfJson The text.
    /// @param length Its length, in bytes.
    /// @throws std::runtime_error "LogData::setJsonLogByStringOfJson(), parse failed: " + the parser's
    /// messages when the text is not JSON or not an object (record unchanged).
    /// @throws std::invalid_argument for a null pointer.
    void setJsonLogByStringOfJson(const char* pcStrOfJson, std::size_t length);
    /// As above, over a NUL-terminated text.
    /// @param pcStrOfJson The text.
    /// @throws std::runtime_error when the text is not a JSON object (record unchanged).
    /// @throws std::invalid_argument for a null pointer.
    void setJsonLogByStringOfJson(const char* pcStrOfJson);
    /// As above, over a string.
    /// @param text The text.
    /// @throws std::runtime_error when the text is not a JSON object (record unchanged).
    void setJsonLogByStringOfJson(const std::string& text);

    /// Replaces the message with `length` bytes of text. Never throws (beyond std::bad_alloc).
    /// @param text The text; null gives an empty text.
    /// @param length Its length, in bytes.
    void setStringLog(const char* text, std::size_t length);
    /// Replaces the message with a NUL-terminated text. Never throws (beyond std::bad_alloc).
    /// @param text The text; null gives an empty text.
    void setStringLog(const char* text);
    /// Replaces the message with a text. Never throws (beyond std::bad_alloc).
    /// @param text The text.
    void setStringLog(const std::string& text);

    /// The channel.
    /// @return The channel name.
    const std::string& getLogSource() const { return logSource_; }
    /// The level.
    /// @return The level, as given (any value).
    LogLevel getLogLevel() const { return logLevel_; }
    /// Whether the message is a JSON object.
    /// @return True for a structured record.
    bool isJsonLog() const { return isJsonLog_; }
    /// The record's JSON.
    /// @return Never empty: the record's object, or the shared null value for a text record.
    const boost::shared_ptr<const Json::Value>& getJsonOfLog() const { return jsonOfLog_; }
    /// The message as text.
    /// @return The text, or the compact JSON text (without a final newline) of a structured record.
    const std::string& getStringOfLog() const { return stringOfLog_; }

private:
    void renderJson_();

    std::string logSource_;
    LogLevel logLevel_;
    bool isJsonLog_;
    boost::shared_ptr<const Json::Value> jsonOfLog_;
    std::string stringOfLog_;
};

/// A new, empty JSON object for building a structured record.
/// @return The object.
/// @ingroup api_logging
boost::shared_ptr<Json::Value> newJsonLogObject();

namespace diagnosis {

/// The payload the diagnosis-publishing appender puts on a topic.
/// @ingroup api_logging
struct LogData {
    /// The record's channel.
    std::string logSource;
    /// The record's level (0 to 4, see LogLevel).
    int logLevel = 0;
    /// The record's text (compact JSON text for a structured record).
    std::string logMessage;
};

}  // namespace diagnosis

}  // namespace util
}  // namespace system
}  // namespace kiro
