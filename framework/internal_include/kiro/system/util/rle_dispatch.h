#pragma once

// Choice of the run-length encoder's vector loop. The encoder picks the widest loop the processor
// runs (AVX2, else SSE2) on first use; tests turn AVX2 off to check the other loop gives the same
// bytes. Every loop's output is identical, so this never changes a result.

namespace kiro {
namespace system {
namespace util {
namespace detail {

/// Allows (the default) or forbids the AVX2 loop for later encodes. Thread-safe; does nothing on
/// processors without these loops.
void rleAllowAvx2(bool allow);

}  // namespace detail
}  // namespace util
}  // namespace system
}  // namespace kiro
