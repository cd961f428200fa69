#pragma once

#include <string>
#include <vector>

namespace autoplay {

// The input script --autoplay plays: a round of the game as a child would play
// it, with a screenshot of every screen it reaches. `flavor` is the flavor to
// pick (0 .. flavors::kCount - 1), or -1 for a new one each run. The buttons pinned to the window's
// edges are pressed where a window of `windowWidth` x `windowHeight` pixels shows
// them (0 x 0: a 2:3 window, the default shape).
std::string autoplayScript(int flavor, int windowWidth = 0, int windowHeight = 0);

// The screens the whole round shows, in order, as --trace prints them ("scene
// <name>" on every change, a pop included).
std::vector<std::string> autoplayScenes();

// The same round up to the screenshot named `screenshot`, then the end (the
// whole round when no screenshot has that name): for runs that only look at
// the first screens.
std::string autoplayScriptUntil(int flavor, const std::string& screenshot, int windowWidth = 0,
                                int windowHeight = 0);

}  // namespace autoplay
