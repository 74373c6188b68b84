#pragma once

#include <string>

#include <json/value.h>

namespace kiro {
namespace features {

/// A channel for diagnosis commands to the robot's controller (not a feature: no feature id).
///
/// Threads: diagnosis() blocks the calling thread and runs no user callback; not for a completion
/// callback of the platform's client.
/// @ingroup api_diagnosis
class DiagnosisProvider {
public:
    /// Releases the provider.
    virtual ~DiagnosisProvider() {}

    /// Sends `command` with `args`, blocks until the reply, and returns the reply's "response" (null
    /// when a success carries none). Throws std::runtime_error with the controller's message for an
    /// error reply, and the implementation's exceptions for malformed replies, timeouts and lost
    /// connections.
    /// @param command The diagnosis command name (the controller's word).
    /// @param args Its arguments as JSON (null for none).
    /// @return The reply's "response"; null when a success carries none.
    /// @throws std::runtime_error (not an SDK exception) with the controller's message when it answers
    ///     {"result": "error", "error": {"code": text, "message": text}}.
    /// @throws kiro::robot_platforms::ParseInvalidException when the reply is no such envelope: not an
    /// object,
    ///     "result" neither "success" nor "error", or an error without text "code" and "message".
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (kiro/robot_platforms/exceptions.h) pass unchanged.
    /// @blocks Up to 30000 ms (one request).
    virtual Json::Value diagnosis(const std::string& command, const Json::Value& args) = 0;
};

}  // namespace features
}  // namespace kiro
