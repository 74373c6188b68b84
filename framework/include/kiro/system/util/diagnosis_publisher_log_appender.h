#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "kiro/system/util/log_appender.h"

namespace kiro {
namespace system {
namespace util {

/// Publishes each record as a diagnosis log message (source, level, text, steady-clock timestamp in
/// ms) on a topic of the "diagnosis" topic registry, so that remote diagnosis clients can read the
/// log. A record is converted only while the topic has a subscription.
/// @thread log() runs on the log manager's writer thread and never waits for readers.
/// @ingroup api_logging
class DiagnosisPublisherLogAppender : public LogAppender {
public:
    /// Creates the topic and registers it with the default diagnosis manager (any thread); neither is
    /// undone by the destructor. Does not log.
    /// @param topic The topic's name.
    /// @param level The threshold.
    /// @throws kiro::message::TopicTypeMismatchError, changing nothing, when the name is taken by a
    /// topic of another payload type.
    DiagnosisPublisherLogAppender(const std::string& topic, LogLevel level);
    /// Stops publishing; the topic stays registered.
    ~DiagnosisPublisherLogAppender() override;

    /// Publishes the record when the topic has a subscription.
    /// @param record The record.
    /// @thread The log manager's writer thread.
    void log(const boost::shared_ptr<const LogData>& record) override;

    /// The topic's name.
    /// @return The name given to the constructor.
    const std::string& getTopic() const { return topic_; }

    /// Checks that a publisher on `topic` can be made; changes nothing.
    /// @param topic The topic's name.
    /// @throws kiro::message::TopicTypeMismatchError when the name is taken by a topic of another
    /// payload type.
    static void checkTopic(const std::string& topic);

private:
    std::string topic_;
};

}  // namespace util
}  // namespace system
}  // namespace kiro
