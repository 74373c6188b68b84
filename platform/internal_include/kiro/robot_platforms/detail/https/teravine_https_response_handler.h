#pragma once

// Reply handling of the REST client: TeravineHttpsClient::onResponse<T> and its helpers. Included at
// the end of teravine_https_client.h; include that header instead.

#include <exception>
#include <string>
#include <vector>

#include <json/value.h>
#include <boost/system/error_code.hpp>

#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/robot_platforms/detail/https/teravine_https_request.h"
#include "kiro/robot_platforms/detail/https/teravine_https_response.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/teravine/teravine_error.h"
#include "kiro/system/serialization/rest_json.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace https_reply {

/// What a reply means before its body is read: true when the status is 2xx (the body decides); false
/// with `outcome` set otherwise (the status parsed with kiro::system::util::parseHttpStatusCode).
/// `notFoundFails` selects whether 404 is the not_found error (bool and map results) or success (every other
/// result).
bool bodyDecides(const boost::system::error_code& ec, const TeravineHttpsResponse& response,
                 bool notFoundFails, boost::system::error_code& outcome);

/// The body's bytes parsed as one JSON value (comments allowed, any value as the root). False for an
/// empty body or invalid text.
bool parseJsonBody(const std::vector<unsigned char>& body, Json::Value& value);

}  // namespace https_reply

template <class T>
void TeravineHttpsClient::onResponse(Callback<T> callback, const boost::system::error_code& ec,
                                     const TeravineHttpsRequest& request,
                                     const TeravineHttpsResponse& response) {
    (void)request;
    boost::system::error_code outcome;
    if (!https_reply::bodyDecides(ec, response, false, outcome)) {
        callback(outcome, T());
        return;
    }
    Json::Value value;
    T result = T();
    bool converted = https_reply::parseJsonBody(response.body(), value);
    if (converted) {
        try {
            result = kiro::system::serialization::rest::fromJson<T>(value);
        } catch (const std::exception&) {
            converted = false;
        }
    }
    // The callback runs outside the try block: its own exceptions are not conversion failures.
    if (converted) {
        callback(ec, result);
    } else {
        callback(teravine::make_teravine_error(teravine::parse_invalid), T());
    }
}

/// True when the body's integer is not 0; 404 is the not_found error.
template <>
void TeravineHttpsClient::onResponse<bool>(Callback<bool> callback, const boost::system::error_code& ec,
                                           const TeravineHttpsRequest& request,
                                           const TeravineHttpsResponse& response);

/// The body is a binary map package; its map is the result. 404 is the not_found error.
template <>
void TeravineHttpsClient::onResponse<kiro::features::location_provider::Map>(
    Callback<kiro::features::location_provider::Map> callback, const boost::system::error_code& ec,
    const TeravineHttpsRequest& request, const TeravineHttpsResponse& response);

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
