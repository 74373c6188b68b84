/*
 * Checks the common Teravine reply envelope and provides the diagnosis and movement-enable calls
 * over the async client. Each call copies the client pointer into a lambda and blocks on it with
 * the shared request timeout. Diagnosis replies go through the envelope check, while movement
 * calls return the client's boolean as is.
 */
#include "kiro/robot_platforms/teravine_diagnosis_provider.h"

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_async_client.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"

namespace kiro {
namespace robot_platforms {

using detail::TeravineAsyncClient;
using detail::TeravineErrorHandler;

// A reply must be an object with a string "result". With "error", the "error" member must hold
// string "code" and "message"; then it throws a runtime error with code 0 and only the message.
// For example, an error reply whose message is "busy" throws with 0 and "busy", and its code
// string is dropped. With "success" it returns, and any other result is a parse error.
void checkTeravineReplyEnvelope(const Json::Value& reply) {
    if (!reply.isObject() || !reply.isMember("result") || !reply["result"].isString()) {
        TeravineErrorHandler::throwParseInvalid();
    }
    const std::string result = reply["result"].asString();
    if (result == "error") {
        const Json::Value& error = reply["error"];
        if (!error.isObject() || !error["code"].isString() || !error["message"].isString()) {
            TeravineErrorHandler::throwParseInvalid();
        }
        TeravineErrorHandler::throwRuntimeError(0, error["message"].asString());
    }
    if (result != "success") TeravineErrorHandler::throwParseInvalid();
}

TeravineDiagnosisProvider::TeravineDiagnosisProvider(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client) {}

TeravineDiagnosisProvider::~TeravineDiagnosisProvider() {}

Json::Value TeravineDiagnosisProvider::diagnosis(const std::string& command, const Json::Value& args) {
    const boost::shared_ptr<TeravineAsyncClient> client = client_;
    const Json::Value reply = detail::teravineBlockingCall<Json::Value>(
        detail::kTeravineRequestTimeoutMs,
        [client, command, args](TeravineAsyncClient::Callback<Json::Value> callback) {
            client->diagnosis(command, args, callback);
        });
    checkTeravineReplyEnvelope(reply);
    // Returns a copy of "response", or a null value when the success reply has none.
    return reply.isMember("response") ? reply["response"] : Json::Value();
}

TeravineMovementController::TeravineMovementController(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client) {}

TeravineMovementController::~TeravineMovementController() {}

// The reply boolean is returned directly; no envelope check applies here.
bool TeravineMovementController::setMovementEnable(bool enable) {
    const boost::shared_ptr<TeravineAsyncClient> client = client_;
    return detail::teravineBlockingCall<bool>(detail::kTeravineRequestTimeoutMs,
                                              [client, enable](TeravineAsyncClient::Callback<bool> callback) {
                                                  client->setMovementEnable(enable, callback);
                                              });
}

bool TeravineMovementController::getMovementEnable() {
    const boost::shared_ptr<TeravineAsyncClient> client = client_;
    return detail::teravineBlockingCall<bool>(
        detail::kTeravineRequestTimeoutMs,
        [client](TeravineAsyncClient::Callback<bool> callback) { client->getMovementEnable(callback); });
}

}  // namespace robot_platforms
}  // namespace kiro
