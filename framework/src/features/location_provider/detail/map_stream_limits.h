#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kiro {
namespace features {
namespace location_provider {
namespace detail {

/// How many elements a reader reserves up front for a count it read from a stream. Counts are
/// first checked against the bytes that remain; beyond this, lists grow only with elements that
/// actually arrived, so a stream that cannot tell its size still cannot force a large allocation.
inline std::size_t initialReserve(std::uint64_t count) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(count, 4096));
}

}  // namespace detail
}  // namespace location_provider
}  // namespace features
}  // namespace kiro
