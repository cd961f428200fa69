#include "host/Autoplay.h"

namespace host {

std::string autoplayScript(int /*flavor*/) {
    // Design coordinates of the centred 640 x 960 area. The chain beyond the
    // home screen is added here as its screens come into the game.
    return R"(# a round as a child plays it
wait 1
screenshot loading-page
wait 2.5
screenshot home
tap 67 896
wait 0.3
screenshot home-sound-off
tap 67 896
tap 319 192
wait 1
screenshot loading-overlay
wait 3.5
key back
wait 0.3
screenshot home-exit-question
key back
wait 0.3
quit
)";
}

}  // namespace host
