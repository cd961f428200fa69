#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Runs work(0) to work(count - 1) side by side, on as many threads as the
// machine has cores but at most four (the calling thread is one of them), and
// returns once all have run. Four already bring a screen's pictures down to its
// largest one, and every thread leaves a memory pool of its own in the process.
// Each call may touch only what it owns or what its index alone selects: the
// rules of BackgroundWork's `work` hold (no nodes, no GL, no engine singletons,
// no log()). A browser build without threads runs them one after another.
void runSideBySide(size_t count, const std::function<void(size_t)>& work);

}  // namespace engine
