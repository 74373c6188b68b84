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

/// No connection or no reply within the wait: connect did not finish within its timeout, or a blocking call
/// got no reply within its wait (30000 ms for most calls; each call says its own). The controller may
/// still carry the request out.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(ConnectionTimeOutException);
/// A connection was asked to connect a second time; a platform made by connect() never does this.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(AlreadyConnectedException);
/// The connection was reset or aborted, or the agent platform was disconnected; there is no reconnect:
/// connect again.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(ConnectionLostException);
/// The controller answered "unauthorized", a sweep call was made on a platform without a sweep motion
/// planner ("Unauthorized request", nothing sent), or the agent platform was asked for a calibration or
/// heartbeat, which its REST service does not offer (empty message, nothing sent).
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(UnauthorizedRequestException);
/// A request's transport deadline passed. On the TCP connection it is 60000 ms, longer than a blocking
/// call's wait, so a core platform call throws ConnectionTimeOutException instead. On the agent platform it
/// is the transfer's own limit (no connection within 10000 ms, or no whole reply within 25000 ms), which
/// ends before the 30000 ms wait: there a controller that does not answer gives this exception.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(RequestTimeOutException);
/// The controller answered "path_find_fail": it found no path for the motion.
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(PathFindFailException);
/// The controller answered "unsupported_command": it does not know the command (also raised at once, without
/// a request, for some operations the transport does not offer; see UnauthorizedRequestException for the
/// others).
/// @ingroup api_errors
KIRO_DECLARE_PLATFORM_EXCEPTION(UnsupportedCommandException);
/// The connection could not be made, failed or was closed (with the system's text, e.g. connection refused
/// or end of file; on the core platform a controller that closes the connection and a call after
/// disconnect() give this class), the controller answered an unknown status word, or an HTTP(S) transfer
/// got no usable reply.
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
/// The agent platform's controller answered HTTP 404 to an operation whose reply is a bool or a grid map
/// (kiro::features::location_provider::Map). Other operations take a 404 as their default result, or
/// as success when they have none.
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
