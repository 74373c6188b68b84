/*
 * Holds two process-wide cell limits, one for grids and one for rendering, that any thread may
 * read or set, and checks a grid's size against the first. The limits use relaxed atomics, so
 * reads and writes need no lock but order no other memory.
 */
#include "kiro/system/util/cell_limits.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace kiro {
namespace system {
namespace util {

namespace {

// Start at the header's defaults and change only through the setters.
std::atomic<std::uint64_t> gridCells{C_DEFAULT_MAX_GRID_CELLS};
std::atomic<std::uint64_t> renderCells{C_DEFAULT_MAX_RENDER_CELLS};

}  // namespace

std::uint64_t maxGridCells() {
    return gridCells.load(std::memory_order_relaxed);
}

void setMaxGridCells(std::uint64_t cells) {
    // Clamped to at least 1, so a limit of 0 cannot be stored.
    gridCells.store(std::max<std::uint64_t>(cells, 1), std::memory_order_relaxed);
}

std::uint64_t maxRenderCells() {
    return renderCells.load(std::memory_order_relaxed);
}

void setMaxRenderCells(std::uint64_t cells) {
    renderCells.store(std::max<std::uint64_t>(cells, 1), std::memory_order_relaxed);
}

// Returns quietly when width x height is within the limit; e.g. 4096 x 4096 = 16777216 passes a
// limit of that value. Otherwise it throws std::length_error naming what and both sides.
void checkGridCells(std::int64_t width, std::int64_t height, const char* what) {
    const std::uint64_t limit = maxGridCells();
    // Sides beyond 32 bits do not occur (dimensions are 32-bit); the product of two such fits.
    const bool negative = width < 0 || height < 0;
    if (!negative && static_cast<std::uint64_t>(width) <= 0xFFFFFFFFull &&
        static_cast<std::uint64_t>(height) <= 0xFFFFFFFFull &&
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= limit)
        return;
    const std::string size =
        std::string(what) + ": " + std::to_string(width) + " x " + std::to_string(height);
    // Negative sides get their own message, since the limit is not what they break.
    if (negative) throw std::length_error(size + " cells is not a grid");
    throw std::length_error(size + " cells exceed the limit of " + std::to_string(limit));
}

}  // namespace util
}  // namespace system
}  // namespace kiro
