#pragma once

#include <string>

namespace host {

// The input script --autoplay plays: a round of the game as a child would play
// it, with a screenshot of every screen it reaches. `flavor` is the flavor to
// pick (0..11), or -1 for a new one each run.
std::string autoplayScript(int flavor);

}  // namespace host
