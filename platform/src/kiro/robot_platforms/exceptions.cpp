/*
 * Defines, for every platform exception class listed, an out-of-line empty destructor and a
 * getName that returns the class's own name as a string.
 */
#include "kiro/robot_platforms/exceptions.h"

namespace kiro {
namespace robot_platforms {

// #Name stringizes the macro argument, so for example ConnectionLostException::getName returns
// "ConnectionLostException".
#define KIRO_DEFINE_PLATFORM_EXCEPTION(Name) \
    Name::~Name() {}                         \
    std::string Name::getName() const {      \
        return #Name;                        \
    }

// Each line expands to both member definitions for one class. The classes themselves and their
// base come from exceptions.h.
KIRO_DEFINE_PLATFORM_EXCEPTION(ConnectionTimeOutException)
KIRO_DEFINE_PLATFORM_EXCEPTION(AlreadyConnectedException)
KIRO_DEFINE_PLATFORM_EXCEPTION(ConnectionLostException)
KIRO_DEFINE_PLATFORM_EXCEPTION(UnauthorizedRequestException)
KIRO_DEFINE_PLATFORM_EXCEPTION(RequestTimeOutException)
KIRO_DEFINE_PLATFORM_EXCEPTION(PathFindFailException)
KIRO_DEFINE_PLATFORM_EXCEPTION(UnsupportedCommandException)
KIRO_DEFINE_PLATFORM_EXCEPTION(ConnectionFailException)
KIRO_DEFINE_PLATFORM_EXCEPTION(ParseInvalidException)
KIRO_DEFINE_PLATFORM_EXCEPTION(InvalidArgumentsException)
KIRO_DEFINE_PLATFORM_EXCEPTION(OutOfResourceException)
KIRO_DEFINE_PLATFORM_EXCEPTION(OperationFailException)
KIRO_DEFINE_PLATFORM_EXCEPTION(HttpBadRequestException)
KIRO_DEFINE_PLATFORM_EXCEPTION(HttpUnauthorizedException)
KIRO_DEFINE_PLATFORM_EXCEPTION(HttpForbiddenException)
KIRO_DEFINE_PLATFORM_EXCEPTION(HttpNotFoundException)
KIRO_DEFINE_PLATFORM_EXCEPTION(HttpInternalServerErrorException)
KIRO_DEFINE_PLATFORM_EXCEPTION(HttpGatewayTimeoutException)

#undef KIRO_DEFINE_PLATFORM_EXCEPTION

}  // namespace robot_platforms
}  // namespace kiro
