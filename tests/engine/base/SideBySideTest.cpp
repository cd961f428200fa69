/*
 * Checks that runSideBySide calls its function exactly once for each index, with the calls
 * finished by the time it returns, even for zero indices.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/base/SideBySide.h"

using namespace engine;

TEST(SideBySide, EveryIndexRunsOnceBeforeItReturns) {
    for (size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{500}}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        runSideBySide(count, [&](size_t i) { ++runs[i]; });
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(runs[i].load(), 1) << i;
    }
}
