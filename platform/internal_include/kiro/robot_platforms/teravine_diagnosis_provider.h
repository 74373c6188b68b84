#pragma once

#include <string>

#include <json/value.h>
#include <boost/shared_ptr.hpp>

#include "kiro/features/diagnosis_provider.h"
#include "kiro/features/movement_controller.h"

namespace kiro {
namespace robot_platforms {

namespace detail {
class TeravineAsyncClient;
}

/// The diagnosis channel over the platform's client: TCP command "diagnosis" with
/// {"command": command, "args": args}, waited for up to 30000 ms.
///
/// diagnosis() checks the reply envelope: an object whose "result" is a string, else
/// ParseInvalidException; "error" needs an object "error" with string "code" and "message" (else
/// ParseInvalidException) and throws std::runtime_error(message); any other "result" than "success"
/// throws ParseInvalidException; "success" returns "response" or null. A wait that expires throws
/// ConnectionTimeOutException; a failed request the exception mapped from its error code.
/// No state besides the client; any thread may call (not the client's IO thread).
class TeravineDiagnosisProvider : public kiro::features::DiagnosisProvider {
public:
    explicit TeravineDiagnosisProvider(boost::shared_ptr<detail::TeravineAsyncClient> client);
    ~TeravineDiagnosisProvider() override;

    Json::Value diagnosis(const std::string& command, const Json::Value& args) override;

private:
    boost::shared_ptr<detail::TeravineAsyncClient> client_;
};

/// The movement switch over the platform's client ("setmovementenable", "getmovementenable"), each
/// waited for up to 30000 ms; throws as every feature call.
class TeravineMovementController : public kiro::features::MovementController {
public:
    explicit TeravineMovementController(boost::shared_ptr<detail::TeravineAsyncClient> client);
    ~TeravineMovementController() override;

    bool setMovementEnable(bool enable) override;
    bool getMovementEnable() override;

private:
    boost::shared_ptr<detail::TeravineAsyncClient> client_;
};

/// Checks a reply envelope {"result": "success"|"error", ...} of the diagnosis and customer-log
/// channels as TeravineDiagnosisProvider::diagnosis describes; returns when it is a success, else
/// throws ParseInvalidException or std::runtime_error.
void checkTeravineReplyEnvelope(const Json::Value& reply);

}  // namespace robot_platforms
}  // namespace kiro
