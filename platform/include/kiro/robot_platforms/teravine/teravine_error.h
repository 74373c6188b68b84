#pragma once

#include <string>

#include <boost/system/error_code.hpp>

namespace kiro {
namespace robot_platforms {
namespace teravine {

/// Values of the SDK's own error category "teravine". 0 means success.
/// The connection also produces -1 for a controller status word it does not know.
/// @ingroup api_errors
enum teravine_errors {
    connection_timeout = 1,    ///< no connection or reply within the wait (ConnectionTimeOutException)
    already_connected = 2,     ///< AlreadyConnectedException
    connection_lost = 3,       ///< the connection was lost (ConnectionLostException)
    unauthorized_request = 4,  ///< "unauthorized" (UnauthorizedRequestException)
    request_timeout = 5,       ///< the request ran out of time (RequestTimeOutException)
    path_find_fail = 6,        ///< "path_find_fail" (PathFindFailException)
    unsupported_command = 7,   ///< "unsupported_command" (UnsupportedCommandException)
    connection_fail = 8,       ///< the connection failed (ConnectionFailException)
    parse_invalid = 9,         ///< the reply could not be read (ParseInvalidException)
    invalid_arguments = 10,    ///< "invalid_arguments" (InvalidArgumentsException)
    out_of_resource = 11,      ///< "out_of_resource" (OutOfResourceException)
    operation_fail = 12,       ///< "operation_fail" (OperationFailException)
    bad_request = 400,         ///< HTTP 400 (HttpBadRequestException)
    unauthorized = 401,        ///< HTTP 401 (HttpUnauthorizedException)
    forbidden = 403,           ///< HTTP 403 (HttpForbiddenException)
    not_found = 404,           ///< HTTP 404 (HttpNotFoundException)
    /// HTTP 500 and other error statuses (HttpInternalServerErrorException)
    internal_server_error = 500,
    gateway_timeout = 504  ///< HTTP 504 (HttpGatewayTimeoutException)
};

/// The category of every SDK-detected failure and controller status word. Stateless and immutable;
/// safe to use from any thread.
/// @ingroup api_errors
class teravine_error_category : public boost::system::error_category {
public:
    /// @return "teravine".
    const char* name() const noexcept override;
    /// @param value A teravine_errors value (or -1).
    /// @return A short English description of the value.
    std::string message(int value) const override;
};

/// The single instance; codes are built as error_code(value, teravine_category()).
/// @return The category.
/// @ingroup api_errors
const boost::system::error_category& teravine_category();

/// Shorthand for error_code(value, teravine_category()).
/// @param value A teravine_errors value.
/// @return The error code.
/// @ingroup api_errors
inline boost::system::error_code make_teravine_error(int value) {
    return boost::system::error_code(value, teravine_category());
}

}  // namespace teravine
}  // namespace robot_platforms
}  // namespace kiro
