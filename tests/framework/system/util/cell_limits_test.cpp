// The cap on grids read from outside: the product of two announced sides must not wrap, however large
// the sides are, and a refusal names both sides and the cap.

#include <cstdint>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "kiro/system/util/cell_limits.h"

namespace util = kiro::system::util;

namespace {

// The cases compare 64-bit sides against a cap of 268435456, which is 16384 squared. So 16384 x
// 16384 passes and one more row fails. 65536 x 65536 is 2^32, which is 0 in 32 bits, and 65537 x
// 65536 would wrap to 65536, yet both are refused. A side of zero passes however large the other
// side is.
TEST(CellLimits, GridsAboveTheCapAreRefusedWithBothSidesEvenWhereA32BitProductWraps) {
    // The cap is process-wide, so this checks that the default is in force before the table relies
    // on it.
    ASSERT_EQ(util::C_DEFAULT_MAX_GRID_CELLS, util::maxGridCells());
    struct Case {
        const char* name;
        std::int64_t width;
        std::int64_t height;
        const char* error;  // null: accepted
    };
    const Case cases[] = {
        {"empty", 0, 0, nullptr},
        {"no rows, however wide", 4294967295ll, 0, nullptr},
        {"exactly the cap", 16384, 16384, nullptr},
        {"one row over the cap", 16384, 16385, "grid: 16384 x 16385 cells exceed the limit of 268435456"},
        {"2^32 cells (0 in 32 bits)", 65536, 65536,
         "grid: 65536 x 65536 cells exceed the limit of 268435456"},
        {"2^32 + 65536 cells (65536 in 32 bits)", 65537, 65536,
         "grid: 65537 x 65536 cells exceed the limit of 268435456"},
        {"a side beyond 32 bits", 4294967296ll, 1,
         "grid: 4294967296 x 1 cells exceed the limit of 268435456"},
        {"negative", -1, 5, "grid: -1 x 5 cells is not a grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            util::checkGridCells(c.width, c.height, "grid");
            // An accepted case that expected an error text is reported here. A refusal for a case
            // with no expected text fails at the assertion in the catch.
            if (c.error != nullptr) ADD_FAILURE() << "accepted; expected: " << c.error;
        } catch (const std::length_error& e) {
            ASSERT_NE(nullptr, c.error) << e.what();
            EXPECT_EQ(std::string(c.error), e.what());
        }
    }
}

TEST(CellLimits, ASetCapAppliesToTheNextCheckAndZeroCountsAsOne) {
    util::setMaxGridCells(6);
    EXPECT_NO_THROW(util::checkGridCells(2, 3, "grid"));
    EXPECT_THROW(util::checkGridCells(7, 1, "grid"), std::length_error);
    // A cap of 0 reads back as 1, so afterwards only a 1 x 1 grid passes.
    util::setMaxGridCells(0);
    EXPECT_EQ(1u, util::maxGridCells());
    EXPECT_NO_THROW(util::checkGridCells(1, 1, "grid"));
    EXPECT_THROW(util::checkGridCells(1, 2, "grid"), std::length_error);
    // Puts the default back for later tests in the process. The EXPECT checks above do not return
    // early, so this line still runs when one of them fails.
    util::setMaxGridCells(util::C_DEFAULT_MAX_GRID_CELLS);
}

}  // namespace
