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
// old or the new settings; they log nothing themselves. They throw kiro::message::TopicTypeMismatchError,
// changing nothing, when a publisher's topic name is taken by another payload type. A file that cannot
// be opened is reported by the file appender (through the default manager, as it was before the
// switch) and the configuration goes on without it.

#include <string>
#include <vector>

#include "kiro/system/util/log_appender.h"

namespace kiro {
namespace system {
namespace util {

/// A file appender's settings ("files" entries).
/// @ingroup api_logging
struct FileLogAppenderConfig : LogAppenderConfig {
    /// The file's path (UTF-8); required.
    std::string filename;
    /// Append to an existing file (true) or start it anew.
    bool append = true;
    /// Before starting anew, move an existing file to "<filename>.<N>".
    bool backup = false;
    /// Encrypt the file (AES-256 with a per-file key sealed by the RSA public key).
    bool encrypt = false;
    /// The PEM public key of an encrypted file; empty: the process-wide setting.
    std::string publicKeyFile;
};

/// A diagnosis-publishing appender's settings ("diagnosis_publishers" entries).
/// @ingroup api_logging
struct DiagnosisPublisherLogAppenderConfig : LogAppenderConfig {
    /// The topic the records are published on; required.
    std::string topic;
};

/// A whole log configuration.
/// @ingroup api_logging
struct LogConfig {
    /// The manager's global filter ("global").
    LogAppenderConfig global;
    /// The console appender ("console").
    LogAppenderConfig console;
    /// The file appenders ("files").
    std::vector<FileLogAppenderConfig> files;
    /// The diagnosis publishers ("diagnosis_publishers").
    std::vector<DiagnosisPublisherLogAppenderConfig> diagnosisPublishers;
};

/// The configuration name of a level.
/// @param level The level.
/// @return "debug" .. "fatal" (static text); null for a value outside 0..4.
/// @ingroup api_logging
const char* logLevelConfigName(LogLevel level);

}  // namespace util
}  // namespace system
}  // namespace kiro
