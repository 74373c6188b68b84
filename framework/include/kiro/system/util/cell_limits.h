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
/// @ingroup api_util
constexpr std::uint64_t C_DEFAULT_MAX_GRID_CELLS = 16384ull * 16384ull;
/// Default cap on the cells of the grid a points map is rendered into: 8192 x 8192 (about 400 m
/// square at the default 5 cm resolution).
/// @ingroup api_util
constexpr std::uint64_t C_DEFAULT_MAX_RENDER_CELLS = 8192ull * 8192ull;
/// Rendering a points map also visits cells per point: its work is capped at this many cell visits per
/// cell that maxRenderCells() allows, plus 1,048,576 visits (so that a low cap limits cells alone).
/// Past that cap, or past maxRenderCells(), the render throws std::runtime_error.
/// @ingroup api_util
constexpr std::uint64_t C_RENDER_WORK_PER_CELL = 4;

/// The cap on the cells of a grid read from a controller's reply, a map file or a map stream.
/// @return The largest number of cells (width x height) such a grid may have; C_DEFAULT_MAX_GRID_CELLS
///     unless setMaxGridCells changed it.
/// @blocks No.
/// @threadsafety Any thread, at any time.
/// @ingroup api_util
std::uint64_t maxGridCells();
/// Sets the cap that maxGridCells() returns, for every check that follows, on every thread.
/// @param cells The largest number of cells a grid read from outside may have; 0 counts as 1.
/// @blocks No.
/// @threadsafety Any thread, at any time.
/// @ingroup api_util
void setMaxGridCells(std::uint64_t cells);

/// The cap on the grid a points map is rendered into.
/// @return The largest number of cells the rendered grid may have; C_DEFAULT_MAX_RENDER_CELLS unless
///     setMaxRenderCells changed it.
/// @blocks No.
/// @threadsafety Any thread, at any time.
/// @ingroup api_util
std::uint64_t maxRenderCells();
/// Sets the cap that maxRenderCells() returns, for every render that follows, on every thread.
/// @param cells The largest number of cells a rendered points map may have; 0 counts as 1.
/// @blocks No.
/// @threadsafety Any thread, at any time.
/// @ingroup api_util
void setMaxRenderCells(std::uint64_t cells);

/// Checks a grid's announced size against maxGridCells() before anything is allocated for it.
/// @param width Width in cells, as announced by the input.
/// @param height Height in cells, as announced by the input.
/// @param what What is being read, the start of the error text (e.g. "grid map").
/// @throws std::length_error "<what>: <width> x <height> cells exceed the limit of <max>" when the
///     grid is larger than maxGridCells(), or "... cells is not a grid" when either side is negative.
/// @blocks No.
/// @threadsafety Any thread, at any time.
/// @ingroup api_util
void checkGridCells(std::int64_t width, std::int64_t height, const char* what);

}  // namespace util
}  // namespace system
}  // namespace kiro
