#include "kiro/system/util/system_utils.h"

#include <time.h>

#include <chrono>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace kiro {
namespace system {
namespace util {

namespace {
struct UuidSource {
    boost::mutex mutex;
    boost::uuids::random_generator generator;
};

// Built on first use, so a call from another unit's start-up code finds it ready.
UuidSource& uuidSource() {
    static UuidSource source;
    return source;
}
// Made before main like the other process-wide objects of the SDK.
const UuidSource& kStartupUuidSource = uuidSource();
}  // namespace

boost::uuids::uuid generateUuid() {
    UuidSource& source = uuidSource();
    boost::lock_guard<boost::mutex> lock(source.mutex);
    return source.generator();
}

std::string generateUuidString() {
    return boost::uuids::to_string(generateUuid());
}

long long getSteadyTimeUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long getSteadyTimeMs() {
    return getSteadyTimeUs() / 1000;
}
long long getSteadyTimeSec() {
    return getSteadyTimeUs() / 1000000;
}

long long getThreadTimeUs() {
    struct timespec ts;
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0;
    return static_cast<long long>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000;
}

long long getThreadTimeMs() {
    return getThreadTimeUs() / 1000;
}
long long getThreadTimeSec() {
    return getThreadTimeUs() / 1000000;
}

}  // namespace util
}  // namespace system
}  // namespace kiro
