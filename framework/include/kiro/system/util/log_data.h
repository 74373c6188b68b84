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
class LogData {
public:
    LogData();
    LogData(const std::string& source, LogLevel level);
    LogData(const std::string& source, LogLevel level, const std::string& text);
    /// A null `text` gives an empty text.
    LogData(const std::string& source, LogLevel level, const char* text);
    /// Holds exactly `length` bytes of `text` (any bytes); a null `text` gives an empty text.
    LogData(const std::string& source, LogLevel level, const char* text, std::size_t length);
    /// Takes `json`, which must be a JSON object or null; throws std::invalid_argument ("upJsnLog")
    /// for an empty pointer or another kind of value.
    LogData(const std::string& source, LogLevel level, std::unique_ptr<Json::Value> json);

    /// Structured setters; each replaces the message, keeps source and level, and throws
    /// std::invalid_argument when the value is not a JSON object or null (the record is then unchanged).
    void setJsonLog(std::unique_ptr<Json::Value> upJsnLog);
    void setJsonLog(const Json::Value& json);
    /// Parses `length` bytes. Throws std::runtime_error "LogData::setJsonLogByStringOfJson(), parse
    /// failed: " + the parser's messages when the text is not JSON or not an object (record unchanged);
    /// std::invalid_argument for a null pointer.
    void setJsonLogByStringOfJson(const char* pcStrOfJson, std::size_t length);
    void setJsonLogByStringOfJson(const char* pcStrOfJson);
    void setJsonLogByStringOfJson(const std::string& text);

    /// Text setters; a null `text` gives an empty text. Never throw (beyond std::bad_alloc).
    void setStringLog(const char* text, std::size_t length);
    void setStringLog(const char* text);
    void setStringLog(const std::string& text);

    const std::string& getLogSource() const { return logSource_; }
    LogLevel getLogLevel() const { return logLevel_; }
    bool isJsonLog() const { return isJsonLog_; }
    /// Never empty: the record's object, or the shared null value for a text record.
    const boost::shared_ptr<const Json::Value>& getJsonOfLog() const { return jsonOfLog_; }
    /// The text, or the compact JSON text (without a final newline) of a structured record.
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
boost::shared_ptr<Json::Value> newJsonLogObject();

namespace diagnosis {

/// The payload the diagnosis-publishing appender puts on a topic.
struct LogData {
    std::string logSource;
    int logLevel = 0;
    std::string logMessage;
};

}  // namespace diagnosis

}  // namespace util
}  // namespace system
}  // namespace kiro
