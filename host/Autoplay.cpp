#include "host/Autoplay.h"

#include <cstdio>
#include <ctime>

namespace host {

namespace {

constexpr int kFlavorCount = 12;

// Each part plays one stretch of the round, in design coordinates of the
// centred 640 x 960 area, and leaves the game on the next screen.

// Splash, home screen (the sound switch off and on again), play, the overlay.
std::string frontScreens() {
    return R"(# the splash and the home screen
wait 1
screenshot loading-page
wait 2.5
screenshot home
tap 67 896
wait 0.3
screenshot home-sound-off
tap 67 896
key back
wait 0.3
screenshot home-exit-question
key back
wait 0.3
tap 319 192
wait 1
screenshot loading-overlay
wait 3.5
)";
}

// The flavor shelves: waits for the showcase scroll to settle (the list back
// near its top, the first three shelves in view), scrolls down to the last
// shelf when the flavor is there, and taps the flavor's picture. `flavor` -1
// (or anything outside 0..11) picks one from the clock, so each run differs.
std::string flavorPick(int flavor) {
    if (flavor < 0 || flavor >= kFlavorCount)
        flavor = static_cast<int>(std::time(nullptr) % kFlavorCount);
    int row = flavor / 3, column = flavor % 3;
    // Picture centres: the shelves' table sits at x -60 and shows row r's
    // pictures at y 824 - 303 r after the showcase; the last shelf rests at
    // y 315 once the list is scrolled to its end.
    float x = -60 + 180 + 209 * column;
    float y = row < 3 ? 824 - 303 * row : 315;
    std::string script = "# the flavor shelves\nwait 3\nscreenshot flavor-pick\n";
    if (row == 3)
        script += "drag 320 300 320 800 0.4\nwait 2\nscreenshot flavor-pick-last-shelf\n";
    char tap[64];
    std::snprintf(tap, sizeof tap, "tap %g %g\nwait 0.5\n", x, y);
    return script + tap;
}

// Mixing, pouring, baking and the cooling tray.
std::string bakingChain() {
    return "";
}

}  // namespace

std::string autoplayScript(int flavor) {
    return frontScreens() + flavorPick(flavor) + bakingChain() + "screenshot last\nquit\n";
}

}  // namespace host
