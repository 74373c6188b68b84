/*
 * Sends customer-log commands over the Teravine async client and waits for each reply.
 * sendCommand_ does the exchange: it blocks on the reply, checks the envelope, reads resultCode
 * and hands back the response payload. The public calls build the request and convert that payload
 * into their result types.
 */
#include "kiro/robot_platforms/teravine_customer_log_provider.h"

#include <stdexcept>

#include "kiro/robot_platforms/customer_log_command_utils.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/teravine_diagnosis_provider.h"

namespace kiro {
namespace robot_platforms {

using detail::TeravineAsyncClient;
namespace ser = kiro::system::serialization;

// A null client is rejected here, so later calls use client_ without checking.
TeravineCustomerLogProvider::TeravineCustomerLogProvider(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client) {
    if (!client_) throw std::invalid_argument("client_");
}

int TeravineCustomerLogProvider::sendCommand_(const std::string& command, const Json::Value& args,
                                              Json::Value& response) {
    // The lambda captures this copy, which keeps the client alive for the whole request.
    const boost::shared_ptr<TeravineAsyncClient> client = client_;
    Json::Value reply = detail::teravineBlockingCall<Json::Value>(
        detail::kTeravineRequestTimeoutMs,
        [client, command, args](TeravineAsyncClient::Callback<Json::Value> cb) {
            client->customerLog(command, args, cb);
        });
    // An error envelope throws here, so a code is returned only for a "success" reply.
    checkTeravineReplyEnvelope(reply);
    const int code = ser::fromJson<CustomerLogResultCode>(reply.get("resultCode", Json::Value()));
    Json::Value payload;
    // Swapping moves the payload out without a copy; a reply without "response" leaves it null.
    if (reply.isMember("response")) payload.swap(reply["response"]);
    // Whatever response held before is discarded.
    response.swap(payload);
    return code;
}

int TeravineCustomerLogProvider::getStatus(CustomerLogServerStatus& out) {
    Json::Value response;
    const int code = sendCommand_("log_data/status", Json::Value(), response);
    // out is overwritten whatever the returned code says, so callers should check the code first.
    out = fromJsonOrDefault<CustomerLogServerStatus>(response);
    return code;
}

int TeravineCustomerLogProvider::read(std::int64_t startSeqNum, CustomerLogReadResponse& destRes,
                                      int maxCntToRead) {
    CustomerLogReadRequest request;
    request.startSeqNum = startSeqNum;
    request.maxCntToRead = maxCntToRead;
    Json::Value response;
    const int code = sendCommand_("log_data/read", ser::toJson(request), response);
    destRes = fromJsonOrDefault<CustomerLogReadResponse>(response);
    return code;
}

}  // namespace robot_platforms
}  // namespace kiro
