#pragma once

#include <string>

#include <boost/system/error_code.hpp>

namespace kiro {
namespace robot_platforms {
namespace detail {

/// Turns the error code of a finished asynchronous operation into the platform's exception
/// (kiro/robot_platforms/exceptions.h). Stateless; runs on the calling thread.
struct TeravineErrorHandler {
    /// Returns for a code of value 0 (any category); otherwise throws:
    /// - "teravine" codes 1..12, 400, 401, 403, 404, 500, 504: their own exception class;
    ///   any other value of the category (e.g. -1): ConnectionFailException("connection failure");
    /// - other categories: ConnectionLostException("connection lost") for a reset or aborted connection,
    ///   else ConnectionFailException with the code's own message, after a warning that names the
    ///   failure: a REST reply over the size limit, a TCP message over the size limit, else
    ///   "Unknown error".
    static void handle(const boost::system::error_code& error);

    /// Always throws ConnectionTimeOutException("connection timeout").
    [[noreturn]] static void throwConnectionTimeOut();
    /// Always throws RequestTimeOutException("request timeout").
    [[noreturn]] static void throwRequestTimeOut();
    /// Always throws HttpBadRequestException("bad request").
    [[noreturn]] static void throwHttpBadRequest();
    /// Always throws ParseInvalidException("parse invalid").
    [[noreturn]] static void throwParseInvalid();
    /// Always throws std::runtime_error(message); `code` is not used.
    [[noreturn]] static void throwRuntimeError(int code, const std::string& message);
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
