// Feeds arbitrary requests to the diagnosis manager (first byte: which command; the rest: JSON text),
// and the same JSON to the readers of the diagnosis and customer-log replies the robot side parses.
// Every failure must be an error reply or a std::exception, never a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "kiro/message/topic_manager.h"
#include "kiro/robot_platforms/customer_log_command_utils.h"
#include "kiro/system/serialization/diagnosis_message_json.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/diagnosis_manager.h"

namespace ser = kiro::system::serialization;
using LogRecord = kiro::system::util::diagnosis::LogData;

namespace {

const char* const kCommands[] = {
    "topic/subscribe",          "subscription/unsubscribe",   "subscription/read",
    "topic/resumableSubscribe", "subscription/resumableRead", "subscription/resumableAck",
    "unknown/command"};

kiro::system::util::DiagnosisManager& manager() {
    static kiro::system::util::DiagnosisManager* instance = [] {
        auto* m = new kiro::system::util::DiagnosisManager();
        m->registerTopic<LogRecord>("fuzz/topic");
        m->setSubscriptionLimit(64);
        return m;
    }();
    return *instance;
}

template <class T>
void tryRead(const Json::Value& value) {
    try {
        (void)ser::fromJson<T>(value);
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string command = kCommands[data[0] % (sizeof(kCommands) / sizeof(kCommands[0]))];
    Json::Value request;
    if (!ser::json::parse(std::string(reinterpret_cast<const char*>(data + 1), size - 1), request)) return 0;

    // Reads must not wait here: a timeout the request asks for is capped, but keep runs fast.
    if (request.isObject() && request.isMember("timeoutInMs")) request["timeoutInMs"] = 0;
    if (!request.isObject() && !request.isNull()) request = Json::Value();
    if (request.isObject() && !request.isMember("timeoutInMs")) request["timeoutInMs"] = 0;

    const Json::Value reply = manager().handleCommand(command, request);
    if (!reply.isObject() || !reply["result"].isString()) std::abort();

    kiro::message::TopicManager::getManager("diagnosis")
        ->getTopic<LogRecord>("fuzz/topic")
        .publish(kiro::message::Message<LogRecord>(1, LogRecord()));

    tryRead<kiro::robot_platforms::CustomerLogReadResponse>(request);
    tryRead<kiro::robot_platforms::CustomerLogServerStatus>(request);
    tryRead<kiro::system::util::diagnosis_message::TopicResumableSubscribeResponse>(request);
    try {
        (void)ser::messagesFromJson<kiro::core::DiagnosisInfoInternalSystemEvent>(request);
    } catch (const std::exception&) {
    }
    return 0;
}
