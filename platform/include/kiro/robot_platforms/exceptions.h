#pragma once

#include <string>

#include "kiro/system/detail/exception_base.h"

namespace kiro {
namespace robot_platforms {

// The exceptions of the robot platform API, one class per kind of failure. They carry no error code:
// callers tell failures apart by class. Each getName() returns the class's own name.
#define KIRO_DECLARE_PLATFORM_EXCEPTION(Name)                                 \
    class Name : public kiro::system::detail::ExceptionBase {                 \
    public:                                                                   \
        explicit Name(const std::string& message) : ExceptionBase(message) {} \
        Name(const Name&) = default;                                          \
        ~Name() override;                                                     \
        std::string getName() const override;                                 \
    }

KIRO_DECLARE_PLATFORM_EXCEPTION(ConnectionTimeOutException);
KIRO_DECLARE_PLATFORM_EXCEPTION(AlreadyConnectedException);
KIRO_DECLARE_PLATFORM_EXCEPTION(ConnectionLostException);
KIRO_DECLARE_PLATFORM_EXCEPTION(UnauthorizedRequestException);
KIRO_DECLARE_PLATFORM_EXCEPTION(RequestTimeOutException);
KIRO_DECLARE_PLATFORM_EXCEPTION(PathFindFailException);
KIRO_DECLARE_PLATFORM_EXCEPTION(UnsupportedCommandException);
KIRO_DECLARE_PLATFORM_EXCEPTION(ConnectionFailException);
KIRO_DECLARE_PLATFORM_EXCEPTION(ParseInvalidException);
KIRO_DECLARE_PLATFORM_EXCEPTION(InvalidArgumentsException);
KIRO_DECLARE_PLATFORM_EXCEPTION(OutOfResourceException);
KIRO_DECLARE_PLATFORM_EXCEPTION(OperationFailException);
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpBadRequestException);
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpUnauthorizedException);
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpForbiddenException);
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpNotFoundException);
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpInternalServerErrorException);
KIRO_DECLARE_PLATFORM_EXCEPTION(HttpGatewayTimeoutException);

#undef KIRO_DECLARE_PLATFORM_EXCEPTION

}  // namespace robot_platforms
}  // namespace kiro
