#pragma once
// Cleaning of a grid map along a set of lines: cells near a line take a filtered value, cells
// very near it the value 127.

#include <vector>

#include "kiro/algorithm/grid_cell_utils.h"
#include "kiro/core/line.h"
#include "kiro/features/location_provider/map.h"

namespace kiro {
namespace algorithm {

struct OperationalMapFilterParameters {
    /// Half size of the filter window (the window is 2 * windowSize + 1 cells wide); odd, > 0.
    int windowSize = 0;
    /// Cells whose centre lies within this distance of a line take the filtered value.
    float expandRadius = 0.0f;
    /// Cells within this distance of the same line become 127; <= 0 turns this off.
    float forcePurgeRadius = 0.0f;
    /// 0 median filter, 1 opening, any other value the conditional median filter.
    int mode = 0;
};

/// One capsule of the given radius around each line, in line order.
std::vector<GridCellHelper::OrientedCircleEndsBoundingArea> buildLineBoundingAreas(
    const std::vector<kiro::core::Line>& lines, float radius);

/// Filters the grid map in place along `lines`. The whole map is filtered with the mode's filter
/// (cells read as signed bytes); then each cell whose centre lies in a line's expand capsule takes
/// the filtered value, or 127 when the purge capsule of the first such line also holds it. Other
/// cells keep their value. The map is rewritten through its bitmap view with timestamp 0.
///
/// A window the image filter cannot use (not odd and positive, or wider than the map) leaves the
/// cells unfiltered, but the lines still act: cells in an expand capsule keep their value, cells
/// in its purge capsule become 127, and the map is rewritten.
///
/// Returns true without touching the map when there are no lines. Returns false and leaves the
/// map unchanged when the handle is empty or not a grid map, its dimensions are negative or do not
/// match its cell count, the expand radius is negative or not finite, or the purge radius is not
/// finite. Never throws except std::bad_alloc; runs on the caller's thread.
bool filterOperationalMap(const std::vector<kiro::core::Line>& lines,
                          kiro::features::location_provider::Map& map,
                          OperationalMapFilterParameters parameters);

}  // namespace algorithm
}  // namespace kiro
