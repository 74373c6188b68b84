/*
 * Builds and installs the LogManager's appenders from a LogConfig, and reads and writes the log
 * configuration types as JSON nodes. configure constructs the console, file and
 * diagnosis-publisher appenders outside the manager's lock, then replaces the global filter and
 * the whole list in one editAppenders step; updateDiagnosisPublishers drops publishers whose
 * topics are not kept and appends new ones. Readers fill a struct field by field and stop at the
 * first failing field, reporting its name; writers emit the same keys so a written node reads
 * back. Levels are stored as lowercase names indexed by LogLevel value.
 */
#include "kiro/system/util/log_config.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include "kiro/system/config/config_node.h"
#include "kiro/system/util/console_log_appender.h"
#include "kiro/system/util/diagnosis_publisher_log_appender.h"
#include "kiro/system/util/file_log_appender.h"
#include "kiro/system/util/log_manager.h"

namespace kiro {
namespace system {

namespace util {

namespace {

// Indexed by LogLevel value, 0 debug to 4 fatal; logLevelConfigName and the level reader both
// depend on this order and on exactly five entries.
const char* const kLevelNames[] = {"debug", "info", "warn", "error", "fatal"};

// Works for any config type carrying these two lists, the base appender config and its derived
// file and publisher configs alike.
template <class Config>
void copySourceLists(const Config& config, LogAppender& appender) {
    appender.excludeLogSources() = config.excludeLogSources;
    appender.includeLogSources() = config.includeLogSources;
}

// The publishers a configuration asks for: its entries, or, with no entry and a topic prefix, one
// publisher on "<prefix>/log_message" at LogLevelInfo.
LogManager::AppenderList makePublishers(const std::vector<DiagnosisPublisherLogAppenderConfig>& configs,
                                        const std::string& topicPrefix) {
    LogManager::AppenderList publishers;
    // Configured entries win; the default publisher is made only with no entries and a non-empty
    // prefix. Example: no entries and prefix "robot" give one publisher on "robot/log_message"; no
    // entries and an empty prefix give none.
    if (!configs.empty() || topicPrefix.empty()) {
        // Every name is checked before any publisher creates or registers its topic.
        for (const DiagnosisPublisherLogAppenderConfig& config : configs) {
            DiagnosisPublisherLogAppender::checkTopic(config.topic);
        }
        for (const DiagnosisPublisherLogAppenderConfig& config : configs) {
            boost::shared_ptr<DiagnosisPublisherLogAppender> publisher =
                boost::make_shared<DiagnosisPublisherLogAppender>(config.topic, config.logLevel);
            copySourceLists(config, *publisher);
            publishers.push_back(publisher);
        }
    } else {
        publishers.push_back(
            boost::make_shared<DiagnosisPublisherLogAppender>(topicPrefix + "/log_message", LogLevelInfo));
    }
    return publishers;
}

}  // namespace

// Returns nullptr for any value outside 0..4; the level writer turns that into an exception.
const char* logLevelConfigName(LogLevel level) {
    const int index = static_cast<int>(level);
    return index >= 0 && index <= 4 ? kLevelNames[index] : nullptr;
}

void LogManager::configure(const LogConfig& config, std::string topicPrefix) {
    // Every appender is built (and its file opened) before the lock is taken; the lock only swaps.
    // Publishers first: a topic name taken by another payload type throws before any file is touched.
    AppenderList publishers = makePublishers(config.diagnosisPublishers, topicPrefix);
    // Anything thrown while building appenders happens before editAppenders runs, so the manager
    // keeps its previous appenders and global filter unchanged.
    AppenderList fresh;
    boost::shared_ptr<LogAppender> console(new ConsoleLogAppender(config.console.logLevel));
    copySourceLists(config.console, *console);
    fresh.push_back(console);
    for (const FileLogAppenderConfig& file : config.files) {
        boost::shared_ptr<LogAppender> appender(new FileLogAppender(
            file.filename, file.logLevel, file.append, file.backup, file.encrypt, file.publicKeyFile));
        copySourceLists(file, *appender);
        fresh.push_back(appender);
    }
    // Final order is console, then files in configuration order, then publishers; splice moves the
    // nodes without copying appenders.
    fresh.splice(fresh.end(), publishers);

    // Receives the old list inside the edit and is destroyed only when this function returns,
    // after the lock.
    AppenderList previous;
    editAppenders([&](LogAppenderConfig& globalFilter, AppenderList& appenders) {
        globalFilter = config.global;
        previous.swap(appenders);
        appenders.swap(fresh);
    });
    // The previous appenders are released here, outside the lock (files close with their last owner).
}

void LogManager::updateDiagnosisPublishers(const std::vector<DiagnosisPublisherLogAppenderConfig>& configs,
                                           const std::vector<std::string>& topicsToKeep,
                                           std::string topicPrefix) {
    AppenderList added = makePublishers(configs, topicPrefix);
    // Removed publishers are parked here and released after editAppenders returns. Non-publisher
    // appenders and publishers on a kept topic stay in place; the new publishers go at the end.
    AppenderList removed;
    editAppenders([&](LogAppenderConfig&, AppenderList& appenders) {
        for (AppenderList::iterator it = appenders.begin(); it != appenders.end();) {
            const DiagnosisPublisherLogAppender* publisher =
                dynamic_cast<const DiagnosisPublisherLogAppender*>(it->get());
            if (publisher != nullptr && std::find(topicsToKeep.begin(), topicsToKeep.end(),
                                                  publisher->getTopic()) == topicsToKeep.end()) {
                // The successor is taken first because the splice moves it into removed, where
                // incrementing it would walk the wrong list.
                AppenderList::iterator next = std::next(it);
                removed.splice(removed.end(), appenders, it);
                it = next;
            } else {
                ++it;
            }
        }
        appenders.splice(appenders.end(), added);
    });
}

}  // namespace util

namespace config {

namespace {

bool fieldFailed(const Json::Value& node, const char* key) {
    // Names the failing field; the reader returns whatever reportConfigError returns.
    return reportConfigError(node, "Field: %s", key);
}

void writeBase(const util::LogAppenderConfig& value, Json::Value& node) {
    writeConfigChild(value.logLevel, node, "logLevel");
    writeConfigChild(value.excludeLogSources, node, "excludeLogSources");
    writeConfigChild(value.includeLogSources, node, "includeLogSources");
}

}  // namespace

// Exact, case-sensitive match against the five names: "Info" or "INFO" is rejected, as is any
// non-string node.
bool readConfigNode(const Json::Value& node, util::LogLevel& out) {
    if (!node.isString()) return false;
    const std::string name = node.asString();
    for (int level = 0; level <= 4; ++level) {
        if (name == util::logLevelConfigName(static_cast<util::LogLevel>(level))) {
            out = static_cast<util::LogLevel>(level);
            return true;
        }
    }
    return false;
}

bool readConfigNode(const Json::Value& node, util::LogAppenderConfig& out) {
    // logLevel falls back to info and both source lists to empty; the first field that fails to
    // read ends the read with its name.
    if (!readConfigChild(node, "logLevel", out.logLevel, util::LogLevelInfo))
        return fieldFailed(node, "logLevel");
    if (!readConfigChild(node, "excludeLogSources", out.excludeLogSources, std::vector<std::string>())) {
        return fieldFailed(node, "excludeLogSources");
    }
    if (!readConfigChild(node, "includeLogSources", out.includeLogSources, std::vector<std::string>())) {
        return fieldFailed(node, "includeLogSources");
    }
    return true;
}

bool readConfigNode(const Json::Value& node, util::FileLogAppenderConfig& out) {
    // Base fields first. filename has no fallback; append falls back to true, backup and encrypt
    // to false, publicKeyFile to empty.
    if (!readConfigNode(node, static_cast<util::LogAppenderConfig&>(out))) return false;
    if (!readConfigChild(node, "filename", out.filename)) return fieldFailed(node, "filename");
    if (!readConfigChild(node, "append", out.append, true)) return fieldFailed(node, "append");
    if (!readConfigChild(node, "backup", out.backup, false)) return fieldFailed(node, "backup");
    if (!readConfigChild(node, "encrypt", out.encrypt, false)) return fieldFailed(node, "encrypt");
    if (!readConfigChild(node, "publicKeyFile", out.publicKeyFile, std::string())) {
        return fieldFailed(node, "publicKeyFile");
    }
    return true;
}

bool readConfigNode(const Json::Value& node, util::DiagnosisPublisherLogAppenderConfig& out) {
    if (!readConfigNode(node, static_cast<util::LogAppenderConfig&>(out))) return false;
    if (!readConfigChild(node, "topic", out.topic)) return fieldFailed(node, "topic");
    return true;
}

bool readConfigNode(const Json::Value& node, util::LogConfig& out) {
    // None of the four sections has a fallback. The publishers' key is spelled
    // "diagnosis_publishers", which the writer below also uses.
    if (!readConfigChild(node, "global", out.global)) return fieldFailed(node, "global");
    if (!readConfigChild(node, "console", out.console)) return fieldFailed(node, "console");
    if (!readConfigChild(node, "files", out.files)) return fieldFailed(node, "files");
    if (!readConfigChild(node, "diagnosis_publishers", out.diagnosisPublishers)) {
        return fieldFailed(node, "diagnosis_publishers");
    }
    return true;
}

Json::Value writeConfigNode(util::LogLevel value) {
    const char* name = util::logLevelConfigName(value);
    // Throws instead of writing a node the level reader would reject.
    if (name == nullptr) throw std::invalid_argument("invalid log level");
    return Json::Value(name);
}

Json::Value writeConfigNode(const util::LogAppenderConfig& value) {
    Json::Value node(Json::objectValue);
    writeBase(value, node);
    return node;
}

Json::Value writeConfigNode(const util::FileLogAppenderConfig& value) {
    Json::Value node(Json::objectValue);
    writeBase(value, node);
    writeConfigChild(value.filename, node, "filename");
    writeConfigChild(value.append, node, "append");
    writeConfigChild(value.backup, node, "backup");
    writeConfigChild(value.encrypt, node, "encrypt");
    // Omitted when empty; on reading back it falls back to the empty string, so the value survives
    // a round trip.
    if (!value.publicKeyFile.empty()) writeConfigChild(value.publicKeyFile, node, "publicKeyFile");
    return node;
}

Json::Value writeConfigNode(const util::DiagnosisPublisherLogAppenderConfig& value) {
    Json::Value node(Json::objectValue);
    writeBase(value, node);
    writeConfigChild(value.topic, node, "topic");
    return node;
}

Json::Value writeConfigNode(const util::LogConfig& value) {
    Json::Value node(Json::objectValue);
    writeConfigChild(value.global, node, "global");
    writeConfigChild(value.console, node, "console");
    writeConfigChild(value.files, node, "files");
    writeConfigChild(value.diagnosisPublishers, node, "diagnosis_publishers");
    return node;
}

}  // namespace config
}  // namespace system
}  // namespace kiro
