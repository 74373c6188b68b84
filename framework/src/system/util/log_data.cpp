/*
 * Holds one log record as either plain text or a JSON value. Text records all point at one shared
 * empty JSON value. Each JSON setter first checks that the value is an object or null, stores it
 * as shared const data and then renders it into compact text, so the text is always current.
 * Setting text again turns the record back into a text record.
 */
#include "kiro/system/util/log_data.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include <boost/make_shared.hpp>
#include "kiro/system/serialization/json_helper.h"

namespace kiro {
namespace system {
namespace util {

namespace {

// The JSON of every text record. Made on first use and never destroyed, so records built during
// static initialisation or destruction of other units still find it.
const boost::shared_ptr<const Json::Value>& sharedNullJson() {
    static const boost::shared_ptr<const Json::Value>* const value =
        new boost::shared_ptr<const Json::Value>(boost::make_shared<const Json::Value>());
    return *value;
}

// What a structured record may hold: an object, or null, which the object test also lets through.
bool isObjectOrNull(const Json::Value& value) {
    return kiro::system::serialization::json::isObject(value);
}

}  // namespace

// Delegates with an empty source and the debug level.
LogData::LogData() : LogData(std::string(), LogLevelDebug) {}

LogData::LogData(const std::string& source, LogLevel level)
    : logSource_(source), logLevel_(level), isJsonLog_(false), jsonOfLog_(sharedNullJson()) {}

LogData::LogData(const std::string& source, LogLevel level, const std::string& text)
    : LogData(source, level) {
    stringOfLog_ = text;
}

LogData::LogData(const std::string& source, LogLevel level, const char* text) : LogData(source, level) {
    // A null pointer leaves the text empty rather than failing.
    if (text) stringOfLog_.assign(text);
}

LogData::LogData(const std::string& source, LogLevel level, const char* text, std::size_t length)
    : LogData(source, level) {
    // Exactly length bytes are copied, so embedded zero bytes are kept.
    if (text) stringOfLog_.assign(text, length);
}

LogData::LogData(const std::string& source, LogLevel level, std::unique_ptr<Json::Value> json)
    : LogData(source, level) {
    setJsonLog(std::move(json));
}

void LogData::setJsonLog(std::unique_ptr<Json::Value> upJsnLog) {
    // The check runs before any state changes, so a refused value leaves the record as it was.
    if (!upJsnLog || !isObjectOrNull(*upJsnLog)) throw std::invalid_argument("upJsnLog");
    isJsonLog_ = true;
    jsonOfLog_ = boost::shared_ptr<const Json::Value>(upJsnLog.release());
    renderJson_();
}

void LogData::setJsonLog(const Json::Value& json) {
    if (!isObjectOrNull(json)) throw std::invalid_argument("jsonOfLog_");
    // The copy is made before the flag is set, so a failing allocation also leaves the record
    // unchanged.
    boost::shared_ptr<const Json::Value> copy = boost::make_shared<const Json::Value>(json);
    isJsonLog_ = true;
    jsonOfLog_.swap(copy);
    renderJson_();
}

void LogData::setJsonLogByStringOfJson(const char* pcStrOfJson, std::size_t length) {
    if (!pcStrOfJson) throw std::invalid_argument("nullptr != pcStrOfJson");
    boost::shared_ptr<Json::Value> parsed = boost::make_shared<Json::Value>();
    std::string error;
    // Parses the range [pcStrOfJson, pcStrOfJson + length), so the text needs no terminating zero.
    if (!kiro::system::serialization::json::parse(pcStrOfJson, pcStrOfJson + length, *parsed, &error)) {
        throw std::runtime_error("LogData::setJsonLogByStringOfJson(), parse failed: " + error);
    }
    // A structured record holds an object; anything else is refused like a parse failure.
    if (!isObjectOrNull(*parsed)) {
        throw std::runtime_error("LogData::setJsonLogByStringOfJson(), parse failed: not a JSON object");
    }
    isJsonLog_ = true;
    jsonOfLog_ = parsed;
    renderJson_();
}

void LogData::setJsonLogByStringOfJson(const char* pcStrOfJson) {
    if (!pcStrOfJson) throw std::invalid_argument("nullptr != pcStrOfJson");
    setJsonLogByStringOfJson(pcStrOfJson, std::strlen(pcStrOfJson));
}

void LogData::setJsonLogByStringOfJson(const std::string& text) {
    setJsonLogByStringOfJson(text.data(), text.size());
}

void LogData::setStringLog(const char* text, std::size_t length) {
    isJsonLog_ = false;
    // Resets to the shared empty value, so the record no longer carries a stale JSON value beside
    // its text.
    jsonOfLog_ = sharedNullJson();
    if (text) {
        stringOfLog_.assign(text, length);
    } else {
        stringOfLog_.clear();
    }
}

void LogData::setStringLog(const char* text) {
    // A null pointer gives length 0 and clears the text.
    setStringLog(text, text ? std::strlen(text) : 0);
}

void LogData::setStringLog(const std::string& text) {
    setStringLog(text.data(), text.size());
}

void LogData::renderJson_() {
    std::string text = kiro::system::serialization::json::writeCompact(*jsonOfLog_);
    // Drops one trailing newline if the writer adds one, so {"a":1} followed by a newline is
    // stored as {"a":1}.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    stringOfLog_.swap(text);
}

boost::shared_ptr<Json::Value> newJsonLogObject() {
    // Creates an empty object that setJsonLog accepts.
    std::unique_ptr<Json::Value> object(new Json::Value(Json::objectValue));
    return boost::shared_ptr<Json::Value>(std::move(object));
}

}  // namespace util
}  // namespace system
}  // namespace kiro
