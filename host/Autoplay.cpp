#include "host/Autoplay.h"

namespace host {

namespace {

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

// The flavor shelves: picks a flavor by tapping its picture.
std::string flavorPick(int /*flavor*/) {
    return "";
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
