#pragma once

// Random UUIDs and clock readings. Every function may be called from any thread; none blocks
// beyond a short internal lock (generateUuid).

#include <string>

#include <boost/uuid/uuid.hpp>

namespace kiro {
namespace system {
namespace util {

/// A new random (version 4) UUID from the one process-wide generator. Thread-safe (short lock).
/// @return The UUID.
/// @ingroup api_util
boost::uuids::uuid generateUuid();
/// generateUuid() as text.
/// @return 36 lower-case characters, 8-4-4-4-12 hex digits.
/// @ingroup api_util
std::string generateUuidString();

/// The monotonic clock (never decreases; unaffected by clock changes).
/// @return Microseconds since the clock's fixed origin.
/// @ingroup api_util
long long getSteadyTimeUs();
/// The monotonic clock in milliseconds.
/// @return getSteadyTimeUs() / 1000.
/// @ingroup api_util
long long getSteadyTimeMs();
/// The monotonic clock in seconds.
/// @return getSteadyTimeUs() / 1000000.
/// @ingroup api_util
long long getSteadyTimeSec();

/// Processor time (user plus system) used by the calling thread.
/// @return Microseconds.
/// @ingroup api_util
long long getThreadTimeUs();
/// The calling thread's processor time in milliseconds.
/// @return getThreadTimeUs() / 1000.
/// @ingroup api_util
long long getThreadTimeMs();
/// The calling thread's processor time in seconds.
/// @return getThreadTimeUs() / 1000000.
/// @ingroup api_util
long long getThreadTimeSec();

}  // namespace util
}  // namespace system
}  // namespace kiro
