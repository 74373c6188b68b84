#pragma once

#include <string>

#include "kiro/system/detail/exception_base.h"

namespace kiro {
namespace robot_platforms {

// The exceptions of the robot platform API, one class per kind of failure. They carry no error code:
// callers tell failures apart by class. Each getName() returns the class's own name.
#define KIRO_DECLARE_PLATFORM_EXCEPTION(Name)                                                 \
    class Name : public kiro::system::detail::ExceptionBase {                                 \
    public:                                                                                   \
        /** Makes the exception. @param message Text shown after the class name by what(). */ \
        explicit Name(const std::string& message) : ExceptionBase(message) {}                 \
        /** Copies the exception. */                                                          \
        Name(const Name&) = default;                                                          \
        /** Destroys the exception. */                                                        \
        ~Name() override;                                                                     \
        /** The class's own name. @return The name, e.g. "ConnectionTimeOutException". */     \
        std::string getName() const override;                                                 \
    }

/// No connection or no reply within the wait: connect did not finish within its timeout, or a request got no
/// reply within 30000 ms (the controller may still carry the request out).
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(ConnectionTimeOutException);
/// A connection was asked to connect a second time; a platform made by connect() never does this.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(AlreadyConnectedException);
/// The connection was reset or aborted, or the agent platform was disconnected; there is no reconnect:
/// connect again.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(ConnectionLostException);
/// The controller answered "unauthorized", or a sweep call was made on a platform without a sweep motion
/// planner ("Unauthorized request", nothing sent).
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(UnauthorizedRequestException);
/// A request's transport deadline passed: 60000 ms on the TCP connection, or the HTTP(S) transfer's own
/// timeout. Blocking calls give up after 30000 ms, so they usually throw ConnectionTimeOutException first.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(RequestTimeOutException);
/// The controller answered "path_find_fail": it found no path for the motion.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(PathFindFailException);
/// The controller answered "unsupported_command": it does not know the command (also raised at once, without
/// a request, for operations the transport does not offer).
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(UnsupportedCommandException);
/// The connection could not be made or failed (with the system's text, e.g. connection refused), the
/// controller answered an unknown status word, or an HTTP(S) transfer got no usable reply.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(ConnectionFailException);
/// The reply arrived but could not be read as the expected result.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(ParseInvalidException);
/// The controller answered "invalid_arguments", or the SDK refused an argument before sending (e.g. a null
/// bus payload or an unreadable firmware file).
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(InvalidArgumentsException);
/// The controller answered "out_of_resource": it lacks the memory or capacity for the request.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(OutOfResourceException);
/// The controller answered "operation_fail": it could not carry the request out.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(OperationFailException);
/// The agent platform's controller answered HTTP 400 (bad request).
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpBadRequestException);
/// The agent platform's controller answered HTTP 401 (not authenticated).
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpUnauthorizedException);
/// The agent platform's controller answered HTTP 403 (forbidden).
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpForbiddenException);
/// The agent platform's controller answered HTTP 404 to an operation with a bool or map result (other
/// operations take a 404 as an empty result).
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpNotFoundException);
/// The agent platform's controller answered HTTP 500, or an error status without a class of its own.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpInternalServerErrorException);
/// The agent platform's controller answered HTTP 504 (gateway timeout).
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpGatewayTimeoutException);

#undef KIRO_DECLARE_PLATFORM_EXCEPTION

}  // namespace robot_platforms
}  // namespace kiro
