#include "kiro/robot_platforms/detail/https/teravine_https_client.h"

#include "kiro/robot_platforms/detail/objects/map_package.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/https_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace https_reply {

namespace {

// HTTP error statuses become error codes; the ones without a code of their own count as a server error.
boost::system::error_code errorOfStatus(int status) {
    switch (status) {
        case teravine::bad_request:
        case teravine::unauthorized:
        case teravine::forbidden:
        case teravine::not_found:
        case teravine::internal_server_error:
        case teravine::gateway_timeout:
            return teravine::make_teravine_error(status);
        default:
            return teravine::make_teravine_error(teravine::internal_server_error);
    }
}

}  // namespace

// The one status rule of every reply. A status line that is missing or malformed, and a final 1xx or 3xx
// (an interim reply with nothing after it, a redirect that was not followed) mean that no usable reply
// arrived: connection_fail, so that such a request still completes once and never counts as success.
bool bodyDecides(const boost::system::error_code& ec, const TeravineHttpsResponse& response,
                 bool notFoundFails, boost::system::error_code& outcome) {
    if (ec) {
        outcome = ec;
        return false;
    }
    const int status = kiro::system::util::parseHttpStatusCode(response.statusLine());
    if (status >= 200 && status <= 299) {
        outcome = ec;
        return true;
    }
    if (status == teravine::not_found && !notFoundFails) {
        outcome = ec;
    } else if (status >= 400) {
        outcome = errorOfStatus(status);
    } else {
        outcome = teravine::make_teravine_error(teravine::connection_fail);
    }
    return false;
}

bool parseJsonBody(const std::vector<unsigned char>& body, Json::Value& value) {
    if (body.empty()) return false;
    const char* begin = reinterpret_cast<const char*>(body.data());
    return kiro::system::serialization::json::parse(begin, begin + body.size(), value);
}

}  // namespace https_reply

template <>
void TeravineHttpsClient::onResponse<bool>(Callback<bool> callback, const boost::system::error_code& ec,
                                           const TeravineHttpsRequest&,
                                           const TeravineHttpsResponse& response) {
    boost::system::error_code outcome;
    if (!https_reply::bodyDecides(ec, response, true, outcome)) {
        callback(outcome, false);
        return;
    }
    Json::Value value;
    bool result = false;
    bool converted = https_reply::parseJsonBody(response.body(), value);
    if (converted) {
        try {
            result = kiro::system::serialization::rest::fromJson<int>(value) != 0;
        } catch (const std::exception&) {
            converted = false;
        }
    }
    if (converted) {
        callback(ec, result);
    } else {
        callback(teravine::make_teravine_error(teravine::parse_invalid), false);
    }
}

template <>
void TeravineHttpsClient::onResponse<kiro::features::location_provider::Map>(
    Callback<kiro::features::location_provider::Map> callback, const boost::system::error_code& ec,
    const TeravineHttpsRequest&, const TeravineHttpsResponse& response) {
    using kiro::features::location_provider::Map;
    boost::system::error_code outcome;
    if (!https_reply::bodyDecides(ec, response, true, outcome)) {
        callback(outcome, Map());
        return;
    }
    std::vector<unsigned char> bytes(response.body());
    kiro::system::serialization::BufferStreamAdaptor adaptor(bytes);
    objects::MapPackage package;
    if (!package.readFrom(adaptor)) {
        callback(teravine::make_teravine_error(teravine::parse_invalid), Map());
        return;
    }
    callback(ec, package.map);
}

// Operations without a result: the body is never read.
void TeravineHttpsClient::onResponse(ErrorCallback callback, const boost::system::error_code& ec,
                                     const TeravineHttpsRequest&, const TeravineHttpsResponse& response) {
    boost::system::error_code outcome;
    https_reply::bodyDecides(ec, response, false, outcome);
    callback(outcome);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
