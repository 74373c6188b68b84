#include "kiro/system/util/this_thread.h"

#include <pthread.h>

#include "kiro/system/util/logger.h"

namespace kiro {
namespace system {
namespace util {
namespace this_thread {

namespace {
Logger& logger() {
    static Logger instance("kiro.system.this_thread");
    return instance;
}
const Logger& kStartupLogger = logger();

// Linux keeps 15 bytes of a thread name plus its terminator.
constexpr std::size_t kSystemNameLength = 15;
}  // namespace

void setName(const std::string& name) {
    std::string trimmed = name;
    if (trimmed.size() > kMaxThreadNameLength) {
        logger().warn("Setting thread name to %s, but exceed the length limit (16 bytes), trimming",
                      name.c_str());
        trimmed.resize(kMaxThreadNameLength);
    }
    const std::string systemName = trimmed.substr(0, kSystemNameLength);
    ::pthread_setname_np(::pthread_self(), systemName.c_str());
}

}  // namespace this_thread
}  // namespace util
}  // namespace system
}  // namespace kiro
