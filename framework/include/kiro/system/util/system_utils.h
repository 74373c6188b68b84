#pragma once

// Random UUIDs and clock readings. Every function may be called from any thread; none blocks
// beyond a short internal lock (generateUuid).

#include <string>

#include <boost/uuid/uuid.hpp>

namespace kiro {
namespace system {
namespace util {

/// A new random (version 4) UUID from the one process-wide generator.
boost::uuids::uuid generateUuid();
/// generateUuid() as 36 lower-case characters, 8-4-4-4-12 hex digits.
std::string generateUuidString();

/// The monotonic clock in microseconds since its fixed origin (never decreases).
long long getSteadyTimeUs();
/// getSteadyTimeUs() / 1000.
long long getSteadyTimeMs();
/// getSteadyTimeUs() / 1000000.
long long getSteadyTimeSec();

/// Processor time (user plus system) used by the calling thread, in microseconds.
long long getThreadTimeUs();
/// getThreadTimeUs() / 1000.
long long getThreadTimeMs();
/// getThreadTimeUs() / 1000000.
long long getThreadTimeSec();

}  // namespace util
}  // namespace system
}  // namespace kiro
