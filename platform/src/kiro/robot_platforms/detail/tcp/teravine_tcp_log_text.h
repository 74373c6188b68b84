#pragma once

#include <cstddef>
#include <string>

#include <json/value.h>

namespace kiro {
namespace robot_platforms {
namespace detail {

/// Short, safe text of a protocol message for the log: values of keys named like password, passphrase,
/// key or token are replaced, long strings (byte payloads) and long arrays are summarised, and the
/// result is cut to a short prefix followed by the total wire length. Build it only when the log level
/// is enabled.
/// `resultText`, when given, is the message's "result", a string taken out of it (TakenString).
std::string describeMessageForLog(const Json::Value& message, std::size_t wireLength,
                                  const std::string* resultText = nullptr);

/// The same for raw bytes that did not parse: a printable prefix (nothing when the text mentions a secret
/// key name) and the total length.
std::string describeRawForLog(const char* data, std::size_t length);

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
