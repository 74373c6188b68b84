#pragma once

#include <cstddef>
#include <string>

namespace kiro {
namespace system {
namespace util {
namespace this_thread {

/// Longest thread name in bytes; longer names are cut after a warning.
/// @ingroup api_util
constexpr std::size_t kMaxThreadNameLength = 16;

/// Names the calling thread. A name longer than kMaxThreadNameLength bytes is logged as a
/// warning on "kiro.system.this_thread" and cut to that length; the operating system's thread
/// name (shown by debuggers) receives as much of it as the system allows (15 bytes on Linux).
/// Never throws.
/// @param name The name, in bytes (UTF-8); at most kMaxThreadNameLength bytes are kept.
/// @ingroup api_util
void setName(const std::string& name);

}  // namespace this_thread
}  // namespace util
}  // namespace system
}  // namespace kiro
