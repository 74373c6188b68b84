#pragma once

#include "kiro/system/util/logger.h"

namespace kiro {
namespace system {
namespace util {
namespace detail {

/// Reports a log file problem as a warning on "kiro.system.util.log" when the default log manager
/// takes such a record, else on standard error, so that it is never silently lost. Not for the
/// writer thread (see reportLogWriteProblem).
void reportLogFileProblem(const char* fmt, ...) KIRO_PRINTF_FORMAT(1, 2);

/// Writes a problem of the writer thread straight to standard error.
void reportLogWriteProblem(const char* fmt, ...) KIRO_PRINTF_FORMAT(1, 2);

}  // namespace detail
}  // namespace util
}  // namespace system
}  // namespace kiro
