#pragma once

// The log configuration: a JSON document with a "global" filter, a "console" appender, a list of
// "files" and a list of "diagnosis_publishers", and the records it is read into. Read and write the
// records with readConfigNode / writeConfigNode (kiro/system/config/config_node.h); apply one with
// LogManager::configure.
//
//   {
//     "global":  {"logLevel": "info", "excludeLogSources": [...], "includeLogSources": [...]},
//     "console": {same keys},
//     "files": [{same keys, "filename": "...", "append": true, "backup": false, "encrypt": false,
//                "publicKeyFile": "..."}],
//     "diagnosis_publishers": [{same keys, "topic": "..."}]
//   }
//
// Every section may be left out (it reads as its defaults or an empty list). "logLevel" defaults to
// "info", the source lists to empty, "append" to true, "backup" and "encrypt" to false; "filename"
// and "topic" are required. "publicKeyFile" (optional) names the PEM public key of an encrypted
// file; when absent the process-wide setting applies (setLogEncryptionPublicKeyFile).
//
// LogManager::configure(config, topicPrefix) replaces the global filter and every appender with one
// console appender, the configured files (opened on the calling thread before the switch) and the
// diagnosis publishers: the configured ones, or, when there is none and topicPrefix is not empty, one on
// "<topicPrefix>/log_message" at LogLevelInfo. LogManager::updateDiagnosisPublishers(configs,
// topicsToKeep, topicPrefix) removes the publishers whose topic is not in topicsToKeep and adds
// publishers by the same rule. Both switch under the manager's appender lock, so a log call sees the
// old or the new settings; they do not log. They throw kiro::message::TopicTypeMismatchError, changing
// nothing, when a publisher's topic name is taken by another payload type. A file that cannot be opened
// is reported by the file appender and the configuration goes on without it.

#include <string>
#include <vector>

#include "kiro/system/util/log_appender.h"

namespace kiro {
namespace system {
namespace util {

/// A file appender's settings.
struct FileLogAppenderConfig : LogAppenderConfig {
    std::string filename;
    bool append = true;
    bool backup = false;
    bool encrypt = false;
    /// The PEM public key of an encrypted file; empty: the process-wide setting.
    std::string publicKeyFile;
};

/// A diagnosis-publishing appender's settings.
struct DiagnosisPublisherLogAppenderConfig : LogAppenderConfig {
    std::string topic;
};

/// A whole log configuration.
struct LogConfig {
    LogAppenderConfig global;
    LogAppenderConfig console;
    std::vector<FileLogAppenderConfig> files;
    std::vector<DiagnosisPublisherLogAppenderConfig> diagnosisPublishers;
};

/// The configuration name of a level ("debug" .. "fatal"); null for a value outside 0..4.
const char* logLevelConfigName(LogLevel level);

}  // namespace util
}  // namespace system
}  // namespace kiro
