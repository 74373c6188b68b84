#pragma once

#include <string>

#include <json/value.h>

namespace kiro {
namespace features {

/// A channel for diagnosis commands to the robot's controller (not a feature: no feature id).
///
/// Threads: diagnosis() blocks the calling thread and runs no user callback; not for a completion
/// callback of the platform's client.
class DiagnosisProvider {
public:
    virtual ~DiagnosisProvider() {}

    /// Sends `command` with `args`, blocks until the reply, and returns the reply's "response" (null
    /// when a success carries none). Throws std::runtime_error with the controller's message for an
    /// error reply, and the implementation's exceptions for malformed replies, timeouts and lost
    /// connections.
    virtual Json::Value diagnosis(const std::string& command, const Json::Value& args) = 0;
};

}  // namespace features
}  // namespace kiro
