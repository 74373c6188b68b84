#include "kiro/system/util/diagnosis_publisher_log_appender.h"

#include "kiro/message/topic_manager.h"
#include "kiro/system/util/diagnosis_manager.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/system_utils.h"

namespace kiro {
namespace system {
namespace util {

namespace {

typedef message::Topic<diagnosis::LogData> LogTopic;

LogTopic& diagnosisLogTopic(const std::string& name) {
    // Managers and topics live for the rest of the process, so the reference stays valid.
    return message::TopicManager::getManager("diagnosis")->getTopic<diagnosis::LogData>(name);
}

}  // namespace

DiagnosisPublisherLogAppender::DiagnosisPublisherLogAppender(const std::string& topic, LogLevel level)
    : LogAppender(level), topic_(topic) {
    // The topic first: a name taken by another payload type throws before the registration below
    // could replace the subscription factory of that other topic.
    diagnosisLogTopic(topic_);
    // Registered so that remote diagnosis clients can subscribe to it.
    DiagnosisManager::defaultManager()->registerTopic<diagnosis::LogData>(topic_);
}

void DiagnosisPublisherLogAppender::checkTopic(const std::string& topic) {
    message::TopicManager::getManager("diagnosis")->checkTopicType<diagnosis::LogData>(topic);
}

DiagnosisPublisherLogAppender::~DiagnosisPublisherLogAppender() {}

void DiagnosisPublisherLogAppender::log(const boost::shared_ptr<const LogData>& record) {
    if (!record) return;
    LogTopic& topic = diagnosisLogTopic(topic_);
    if (!topic.hasSubscription()) return;
    diagnosis::LogData payload;
    payload.logSource = record->getLogSource();
    payload.logLevel = static_cast<int>(record->getLogLevel());
    payload.logMessage = record->getStringOfLog();
    topic.publish(
        message::Message<diagnosis::LogData>(static_cast<std::uint64_t>(getSteadyTimeMs()), payload));
}

}  // namespace util
}  // namespace system
}  // namespace kiro
