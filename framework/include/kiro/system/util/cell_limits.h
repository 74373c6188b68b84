#pragma once

// Caps on the map cells that outside input (a controller's reply, a map file or stream) can make the
// SDK allocate. A few bytes can describe a huge grid: a points map of one wide circle at a fine
// resolution, or a grid whose dimensions announce billions of cells. Each such size is checked
// against its cap before anything is allocated, and refused with an error that names both numbers.
//
// The caps are process-wide; any thread may read or set them at any time (a change applies to the
// checks that follow it). Neither blocks.

#include <cstdint>

namespace kiro {
namespace system {
namespace util {

/// Default cap on the cells of a grid read from outside: 16384 x 16384, well above the largest
/// real map.
constexpr std::uint64_t C_DEFAULT_MAX_GRID_CELLS = 16384ull * 16384ull;
/// Default cap on the cells of the grid a points map is rendered into: 8192 x 8192 (about 400 m
/// square at the default 5 cm resolution). Rendering also visits cells per point, so its cost is
/// capped at C_RENDER_WORK_PER_CELL visits per allowed cell.
constexpr std::uint64_t C_DEFAULT_MAX_RENDER_CELLS = 8192ull * 8192ull;
constexpr std::uint64_t C_RENDER_WORK_PER_CELL = 4;

/// The cap on a grid read from a reply, a map file or a map stream.
std::uint64_t maxGridCells();
/// Sets it (at least 1).
void setMaxGridCells(std::uint64_t cells);

/// The cap on a points map's rendered grid.
std::uint64_t maxRenderCells();
/// Sets it (at least 1).
void setMaxRenderCells(std::uint64_t cells);

/// Throws std::length_error "<what>: <width> x <height> cells exceed the limit of <max>" when the
/// grid is larger than maxGridCells() (or either side is negative).
void checkGridCells(std::int64_t width, std::int64_t height, const char* what);

}  // namespace util
}  // namespace system
}  // namespace kiro
