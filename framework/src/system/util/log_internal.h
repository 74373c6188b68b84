#pragma once

#include "kiro/system/util/log_manager.h"

namespace kiro {
namespace system {
namespace util {
namespace detail {

/// The default manager without touching its reference count (it is never destroyed once made).
LogManager& defaultLogManager();

}  // namespace detail
}  // namespace util
}  // namespace system
}  // namespace kiro
