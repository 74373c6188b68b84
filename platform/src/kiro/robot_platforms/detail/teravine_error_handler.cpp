/*
 * Turns boost::system error codes from the clients into the SDK's exception types. handle is the
 * entry point: a zero value returns, and codes in the SDK's own category map one-to-one to
 * exceptions in throwOwn. Connection reset or abort become ConnectionLostException, and any other
 * code is logged with a short description and thrown as ConnectionFailException. The throw helpers
 * build an own-category code and route it through handle, so the mapping lives in one place.
 */
#include "kiro/robot_platforms/detail/teravine_error_handler.h"

#include <cstring>
#include <stdexcept>

#include <boost/asio/error.hpp>
#include <boost/system/error_code.hpp>

#include "kiro/robot_platforms/detail/https/teravine_https_connection.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/teravine/teravine_error.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

kiro::system::util::Logger& logger() {
    // Function-local static, built on first use and shared by all later calls.
    static kiro::system::util::Logger instance("kiro.robot_platforms.detail.TeravineErrorHandler");
    return instance;
}

bool isOwnCategory(const boost::system::error_category& category) {
    const boost::system::error_category& own = teravine::teravine_category();
    // The address test covers the usual case; the name comparison also accepts a second category
    // instance that reports the same name, and a null name never matches.
    if (&category == &own) return true;
    const char* name = category.name();
    const char* ownName = own.name();
    return name != nullptr && ownName != nullptr && std::strcmp(name, ownName) == 0;
}

[[noreturn]] void throwOwn(int value) {
    namespace t = teravine;
    switch (value) {
        case t::connection_timeout:
            throw ConnectionTimeOutException("connection timeout");
        case t::already_connected:
            throw AlreadyConnectedException("already connected");
        case t::connection_lost:
            throw ConnectionLostException("connection lost");
        case t::unauthorized_request:
            throw UnauthorizedRequestException("unauthorized request");
        case t::request_timeout:
            throw RequestTimeOutException("request timeout");
        case t::path_find_fail:
            throw PathFindFailException("path find fail");
        case t::unsupported_command:
            throw UnsupportedCommandException("unsupported command");
        case t::connection_fail:
            throw ConnectionFailException("connection fail");
        case t::parse_invalid:
            throw ParseInvalidException("parse invalid");
        case t::invalid_arguments:
            throw InvalidArgumentsException("invalid arguments");
        case t::out_of_resource:
            throw OutOfResourceException("out of resource");
        case t::operation_fail:
            throw OperationFailException("operation fail");
        case t::bad_request:
            throw HttpBadRequestException("bad request");
        case t::unauthorized:
            throw HttpUnauthorizedException("unauthorized");
        case t::forbidden:
            throw HttpForbiddenException("forbidden");
        case t::not_found:
            throw HttpNotFoundException("not found");
        case t::internal_server_error:
            throw HttpInternalServerErrorException("internal server error");
        case t::gateway_timeout:
            throw HttpGatewayTimeoutException("gateway timeout");
        // A value without a case of its own falls back to a generic ConnectionFailException.
        default:
            throw ConnectionFailException("connection failure");
    }
}

// What a foreign code stands for in the log, for the failures the SDK itself reports in another
// category; "Unknown error" for the rest.
const char* foreignKind(const boost::system::error_code& error) {
    // Only the HTTPS reply-limit category and asio's message_size get their own label; the label
    // appears only in the log line, since handle throws ConnectionFailException for all of them.
    if (&error.category() == &httpsReplyLimitCategory()) return "REST reply over the size limit";
    // The TCP connection ends with this code when a message outgrows its limit.
    if (error == boost::asio::error::message_size) return "TCP message over the size limit";
    return "Unknown error";
}

}  // namespace

void TeravineErrorHandler::handle(const boost::system::error_code& error) {
    if (error.value() == 0) return;
    if (isOwnCategory(error.category())) throwOwn(error.value());

    // Compared by error condition, so the portable errc values also match the platform-specific
    // codes a socket reports.
    if (error == boost::system::errc::connection_reset || error == boost::system::errc::connection_aborted) {
        throw ConnectionLostException("connection lost");
    }
    const std::string text = error.message();
    // Only foreign codes are logged here; own-category codes and lost connections are thrown
    // without a log line.
    logger().warn("%s, value:%d, message: %s", foreignKind(error), error.value(), text.c_str());
    // The exception carries the category's message text, such as the operating system's
    // description of a socket error.
    throw ConnectionFailException(text);
}

void TeravineErrorHandler::throwConnectionTimeOut() {
    // handle maps the own-category code through throwOwn; the throw after it is there so the
    // function cannot return without throwing.
    handle(teravine::make_teravine_error(teravine::connection_timeout));
    throw ConnectionTimeOutException("connection timeout");  // not reached
}

void TeravineErrorHandler::throwRequestTimeOut() {
    handle(teravine::make_teravine_error(teravine::request_timeout));
    throw RequestTimeOutException("request timeout");  // not reached
}

void TeravineErrorHandler::throwHttpBadRequest() {
    handle(teravine::make_teravine_error(teravine::bad_request));
    throw HttpBadRequestException("bad request");  // not reached
}

void TeravineErrorHandler::throwParseInvalid() {
    handle(teravine::make_teravine_error(teravine::parse_invalid));
    throw ParseInvalidException("parse invalid");  // not reached
}

// The numeric code is ignored; only the message reaches the caller, as a std::runtime_error.
void TeravineErrorHandler::throwRuntimeError(int /*code*/, const std::string& message) {
    throw std::runtime_error(message);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
