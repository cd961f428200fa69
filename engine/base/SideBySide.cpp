/*
 * Hands out indexes from one atomic counter, so a thread that draws short jobs takes more of them.
 * The calling thread works too, then joins the helpers, which use its local variables by
 * reference.
 */
#include "engine/base/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace engine {

void runSideBySide(size_t count, const std::function<void(size_t)>& work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    for (size_t i = 0; i < count; ++i)
        work(i);
#else
    constexpr size_t kMostThreads = 4;
    std::atomic<size_t> next{0};
    auto takeTurns = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
    // For 2 jobs on 8 cores this is 2: one helper and the caller. hardware_concurrency() may
    // return 0 when unknown; then the caller does everything.
    size_t threads = std::min({count, kMostThreads, size_t{std::thread::hardware_concurrency()}});
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < threads; ++i)
        helpers.emplace_back(takeTurns);
    takeTurns();
    for (std::thread& helper : helpers)
        helper.join();
#endif
}

}  // namespace engine
