#pragma once

#include <string>

#include <boost/system/error_code.hpp>

namespace kiro {
namespace robot_platforms {
namespace teravine {

/// Values of the SDK's own error category "teravine". 0 means success.
/// The connection also produces -1 for a controller status word it does not know.
enum teravine_errors {
    connection_timeout = 1,
    already_connected = 2,
    connection_lost = 3,
    unauthorized_request = 4,
    request_timeout = 5,
    path_find_fail = 6,
    unsupported_command = 7,
    connection_fail = 8,
    parse_invalid = 9,
    invalid_arguments = 10,
    out_of_resource = 11,
    operation_fail = 12,
    bad_request = 400,
    unauthorized = 401,
    forbidden = 403,
    not_found = 404,
    internal_server_error = 500,
    gateway_timeout = 504
};

/// The category of every SDK-detected failure and controller status word. Stateless and immutable;
/// safe to use from any thread.
class teravine_error_category : public boost::system::error_category {
public:
    const char* name() const noexcept override;
    std::string message(int value) const override;
};

/// The single instance; codes are built as error_code(value, teravine_category()).
const boost::system::error_category& teravine_category();

/// Shorthand for error_code(value, teravine_category()).
inline boost::system::error_code make_teravine_error(int value) {
    return boost::system::error_code(value, teravine_category());
}

}  // namespace teravine
}  // namespace robot_platforms
}  // namespace kiro
