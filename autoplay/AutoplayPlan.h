#pragma once

#include <string>

namespace autoplay {

// The input script --autoplay plays: a round of the game as a child would play
// it, with a screenshot of every screen it reaches. `flavor` is the flavor to
// pick (0..11), or -1 for a new one each run.
std::string autoplayScript(int flavor);

// The same round up to the screenshot named `screenshot`, then the end (the
// whole round when no screenshot has that name): for runs that only look at
// the first screens.
std::string autoplayScriptUntil(int flavor, const std::string& screenshot);

}  // namespace autoplay
