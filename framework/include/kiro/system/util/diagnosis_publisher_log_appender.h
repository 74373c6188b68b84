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
///
/// The constructor (any thread) creates the topic and registers it with the default diagnosis manager;
/// neither is undone by the destructor. It does not log. It throws kiro::message::TopicTypeMismatchError,
/// changing nothing, when the name is taken by a topic of another payload type. log() runs on the log
/// manager's writer thread and never waits for readers.
class DiagnosisPublisherLogAppender : public LogAppender {
public:
    DiagnosisPublisherLogAppender(const std::string& topic, LogLevel level);
    ~DiagnosisPublisherLogAppender() override;

    void log(const boost::shared_ptr<const LogData>& record) override;

    const std::string& getTopic() const { return topic_; }

    /// Throws kiro::message::TopicTypeMismatchError when a publisher on `topic` could not be made (the
    /// name is taken by a topic of another payload type); changes nothing.
    static void checkTopic(const std::string& topic);

private:
    std::string topic_;
};

}  // namespace util
}  // namespace system
}  // namespace kiro
