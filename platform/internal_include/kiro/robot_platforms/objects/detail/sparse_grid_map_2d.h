#pragma once

#include <algorithm>
#include <boost/functional/hash.hpp>
#include <boost/unordered_map.hpp>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <vector>

#include <Eigen/Core>

namespace kiro {
namespace robot_platforms {
namespace objects {
namespace detail {

/// Hash of a tile index: x, then y, combined from 0.
struct TileIndexHash {
    std::size_t operator()(const Eigen::Vector2i& index) const {
        std::size_t seed = 0;
        boost::hash_combine(seed, index.x());
        boost::hash_combine(seed, index.y());
        return seed;
    }
};

/// A 2-D grid stored as a sparse set of tiles of exactly C_TILE_CELLS cells; only tiles that were
/// set exist. Copies are deep. No lock.
template <class T>
class SparseGridMap2D {
public:
    static const std::size_t C_TILE_CELLS = 1024;
    typedef boost::unordered_map<Eigen::Vector2i, std::vector<T>, TileIndexHash> TileMap;

    /// An empty grid. The resolution must be above the float epsilon; anything else (zero,
    /// negative, NaN, for example from a reply without "resolution") throws
    /// std::invalid_argument with the invariant's text instead of building a broken grid.
    SparseGridMap2D(float resolution, T defaultValue) : resolution_(resolution), defaultValue_(defaultValue) {
        if (!(std::numeric_limits<float>::epsilon() < resolution_))
            throw std::invalid_argument("std::numeric_limits<float>::epsilon() < resolution_");
    }

    /// Stores a copy of `cells` as the tile at (x, y), replacing any earlier one, padded with
    /// the default value or cut to C_TILE_CELLS cells.
    void setTile(int x, int y, const std::vector<T>& cells) {
        std::vector<T>& tile = tiles_[Eigen::Vector2i(x, y)];
        tile.assign(cells.begin(),
                    cells.begin() + static_cast<std::ptrdiff_t>(std::min(cells.size(), C_TILE_CELLS)));
        tile.resize(C_TILE_CELLS, defaultValue_);
    }

    float resolution() const { return resolution_; }
    T defaultValue() const { return defaultValue_; }
    const TileMap& tiles() const { return tiles_; }

private:
    float resolution_;
    TileMap tiles_;
    T defaultValue_;
};

template <class T>
const std::size_t SparseGridMap2D<T>::C_TILE_CELLS;

}  // namespace detail
}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
