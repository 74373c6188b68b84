// Sparse tiled grid: tile storage, padding and the resolution invariant.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "kiro/robot_platforms/objects/detail/sparse_grid_map_2d.h"

namespace {

using kiro::robot_platforms::objects::detail::SparseGridMap2D;
// Byte cells, so each padded cell can be compared directly with the small integer default given to
// the constructor.
typedef SparseGridMap2D<unsigned char> Grid;

TEST(SparseGridMap2D, TilesArePaddedWithTheDefaultOrCutTo1024Cells) {
    // Resolution 0.05 and default cell value 7; no tile exists until the first setTile.
    Grid grid(0.05f, 7);
    EXPECT_TRUE(grid.tiles().empty());
    EXPECT_EQ(grid.resolution(), 0.05f);

    struct Row {
        const char* name;
        std::size_t given;
        std::size_t keptFromInput;
    };
    // Each row gives how many input cells survive: 0 and 10 are kept whole and the rest is padded
    // with 7, while 1500 is cut to its first 1024.
    for (const Row& row : {Row{"none", 0, 0}, Row{"ten", 10, 10}, Row{"1500", 1500, 1024}}) {
        SCOPED_TRACE(row.name);
        // Every row writes index (0,0), so each call replaces the one stored tile.
        grid.setTile(0, 0, std::vector<unsigned char>(row.given, 1));
        const std::vector<unsigned char>& tile = grid.tiles().at(Eigen::Vector2i(0, 0));
        ASSERT_EQ(tile.size(), 1024u);
        for (std::size_t i = 0; i < tile.size(); ++i) ASSERT_EQ(tile[i], i < row.keptFromInput ? 1 : 7) << i;
    }
    EXPECT_EQ(grid.tiles().size(), 1u);
}

TEST(SparseGridMap2D, SameIndexReplacesAndNegativeIndexesAreKeys) {
    Grid grid(0.05f, 0);
    // Negative coordinates are ordinary keys: (-3,2) and (2,-3) are two distinct tiles.
    grid.setTile(-3, 2, {1});
    grid.setTile(-3, 2, {2});
    grid.setTile(2, -3, {3});
    ASSERT_EQ(grid.tiles().size(), 2u);
    EXPECT_EQ(grid.tiles().at(Eigen::Vector2i(-3, 2))[0], 2);
    EXPECT_EQ(grid.tiles().at(Eigen::Vector2i(2, -3))[0], 3);

    Grid copy = grid;  // deep
    copy.setTile(-3, 2, {9});
    // Writing the copy leaves the original's tile at 2, so the copy holds its own tiles.
    EXPECT_EQ(grid.tiles().at(Eigen::Vector2i(-3, 2))[0], 2);
}

TEST(SparseGridMap2D, ResolutionAtOrBelowEpsilonIsRefused) {
    for (float resolution :
         {0.0f, -1.0f, std::numeric_limits<float>::epsilon(), std::numeric_limits<float>::quiet_NaN()}) {
        // Epsilon itself is refused, not only smaller values, and NaN is refused as well.
        SCOPED_TRACE(resolution);
        EXPECT_THROW(Grid(resolution, 0), std::invalid_argument);
    }
}

}  // namespace
