#include "host/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "flavors/FlavorList.h"

namespace host {

namespace {

constexpr int kFlavorCount = flavors::kCount;
constexpr float kDesignWidth = 640, kDesignHeight = 960;
// How far outside the design area the game keeps the buttons pinned to the left
// and right edges (its button reach).
constexpr float kButtonReach = 160;

// Where the window's edges lie in design units of the centred 640 x 960 area.
struct Edges {
    float dx = 0, dy = 0;  // the design offset: the surplus on each side

    Edges(int width, int height) {
        if (width <= 0 || height <= 0)
            return;
        float scale = std::min(width / kDesignWidth, height / kDesignHeight);
        dx = (width / scale - kDesignWidth) / 2;
        dy = (height / scale - kDesignHeight) / 2;
    }
    // x of a button `d` from the right (left) edge, within the game's button reach.
    float fromRight(float d) const { return kDesignWidth + std::min(dx, kButtonReach) - d; }
    float fromLeft(float d) const { return d - std::min(dx, kButtonReach); }
    float fromBottom(float d) const { return d - dy; }
    float fromTop(float d) const { return kDesignHeight + dy - d; }
};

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
tap 110 181
wait 0.5
screenshot favorites
key back
wait 0.3
tap 410 408
wait 0.5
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

// Appends a printf-style line to `script`.
void addLine(std::string& script, const char* format, double a, double b, double c = 0) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b, c);
    script += line;
}

// Taps a button at (x, y) and waits for what it opens.
std::string press(float x, float y) {
    std::string script = "# press\n";
    addLine(script, "tap %g %g\nwait 0.5\n", x, y);
    return script;
}

// Presses the step screens' next button, pinned to the bottom-right corner.
std::string pressNext(const Edges& edges) {
    return press(edges.fromRight(62), edges.fromBottom(162));
}

// Mixing: drags the six ingredients into the bowl, then stirs with the spoon
// in six circles (360 moves of one frame each), looking in half-way.
std::string mixing(const Edges& edges) {
    std::string script = R"(# mixing
wait 0.5
screenshot mixing
drag 114 681 300 420 0.5
wait 0.3
drag 260 681 250 330 0.4
wait 0.3
drag 312 681 350 300 0.4
wait 0.3
drag 440 681 380 400 0.5
wait 0.3
drag 567 760 420 380 0.5
wait 0.3
drag 573 674 260 400 0.5
wait 0.8
screenshot mixing-batter
down 470 262
)";
    // Circles of radius 110 that start at the spoon's middle, 6 degrees a move.
    const double cx = 360, cy = 262, r = 110, pi = 3.14159265358979;
    for (int move = 1; move <= 366; ++move) {
        double angle = move * 6 * pi / 180;
        addLine(script, "move %.1f %.1f\n", cx + r * std::cos(angle), cy + r * std::sin(angle));
        if (move == 200)
            script += "screenshot mixing-stirring\n";
    }
    script += "up 470 262\nwait 0.8\nscreenshot mixing-done\n";
    return script + pressNext(edges);
}

// Pouring: taps the six cups in a child's order, looking while one grows.
std::string pouring(const Edges& edges) {
    std::string script = "# pouring\nwait 0.5\nscreenshot pouring\n";
    const float cups[][2] = {{212, 720}, {428, 506}, {428, 720},
                             {212, 301}, {212, 506}, {428, 301}};
    for (int i = 0; i < 6; ++i) {
        addLine(script, "tap %g %g\nwait 0.2\n", cups[i][0], cups[i][1]);
        if (i == 3)
            script += "screenshot pouring-cup-growing\n";
        script += "wait 0.3\n";
    }
    script += "wait 0.3\nscreenshot pouring-done\n";
    return script + pressNext(edges);
}

// Baking: closes the dialog, swipes up, waits for the oven, closes the second
// dialog, swipes down, touches three cupcakes out and shakes the rest out.
std::string baking(const Edges& edges) {
    std::string script = R"(# baking
wait 0.5
screenshot baking-swipe-question
tap 316 406
wait 0.5
screenshot baking-swipe-up
drag 320 300 320 700 0.3
wait 1.2
screenshot baking-oven
wait 1.2
screenshot baking-cupcakes-done
tap 316 406
wait 0.5
drag 320 700 320 300 0.3
wait 0.6
screenshot baking-pan-out
tap 212 720
wait 0.4
tap 428 506
wait 0.4
tap 212 301
wait 0.2
shake 40
screenshot baking-cupcakes-dropping
shake 120
wait 0.6
screenshot baking-done
)";
    return script + pressNext(edges);
}

// Mixing, pouring, baking and the cooling tray; next there asks for decoration.
std::string bakingChain(const Edges& edges) {
    return mixing(edges) + pouring(edges) + baking(edges) +
           "# the cooling tray\nwait 0.5\nscreenshot cooling-tray\n" + pressNext(edges);
}

// Taps the decoration type icon at design x `x`; the strip is pinned to the top.
std::string tapType(const Edges& edges, float x) {
    std::string script;
    addLine(script, "tap %g %g\nwait 0.4\n", x, edges.fromTop(80));
    return script;
}

// Decoration: a frosting painted with a few strokes, a specialty and a
// sprinkle, the specialty dragged onto the cake, another background (taken
// back with undo and chosen again), next.
// Units of the open panel: the first row's frames are centred at y 683,
// x 133 + 126 n.
std::string decoration(const Edges& edges) {
    std::string script = "# decoration\nwait 0.5\nscreenshot decoration\n";
    script += tapType(edges, 76) + "screenshot decoration-frosting-units\n";
    script += "tap 259 683\nwait 0.5\nscreenshot decoration-frosting-chosen\n";
    script += R"(drag 170 430 460 430 0.5
drag 160 500 470 520 0.5
drag 170 580 460 600 0.5
drag 220 640 420 640 0.4
drag 300 380 330 650 0.4
wait 0.3
screenshot decoration-painted
)";
    script += tapType(edges, 532) + "tap 259 683\nwait 0.5\n";
    script += tapType(edges, 380) + "tap 385 683\nwait 0.5\nscreenshot decoration-stickers\n";
    script += "drag 200 300 330 660 0.6\nwait 0.3\nscreenshot decoration-sticker-dragged\n";
    script += tapType(edges, 623) + "screenshot decoration-background-units\n";
    script += "tap 259 683\nwait 0.5\nscreenshot decoration-background\n";
    // Undo (bottom left) takes the background back; it is chosen once more.
    script += press(edges.fromLeft(62), edges.fromBottom(162)) + "screenshot decoration-undo\n";
    script += tapType(edges, 623) + "tap 259 683\nwait 0.5\n";
    return script + pressNext(edges) + "wait 4.5\n";
}

// Share: three bites, added to the favorites twice (yes, then ok), back to
// decorating with the last-page button.
std::string share(const Edges& edges) {
    std::string script = R"(# share
screenshot share
tap 320 450
wait 0.3
tap 380 520
wait 0.3
tap 250 420
wait 0.5
screenshot share-bitten
)";
    script +=
        press(edges.fromRight(62), edges.fromBottom(272)) + "screenshot share-favorite-question\n";
    script += "tap 411 406\nwait 0.6\nscreenshot share-favorite-added\n";
    script += "tap 316 406\nwait 0.5\n";
    script += press(edges.fromRight(62), edges.fromBottom(272)) +
              "tap 411 406\nwait 0.6\ntap 316 406\nwait 0.5\n";
    return script + press(edges.fromLeft(62), edges.fromBottom(162)) +
           "wait 0.5\nscreenshot decoration-again\n";
}

// Home with the back key (yes, then the overlay), and the gallery with the
// two favorites: the strip dragged to the second one, which is deleted.
std::string favoritesGallery() {
    return R"(# the favorites gallery
key back
wait 0.5
tap 411 406
wait 4.5
tap 110 181
wait 1
screenshot favorites-gallery
drag 580 600 240 600 0.4
wait 0.8
screenshot favorites-dragged
tap 310 60
wait 0.5
screenshot favorites-delete-question
tap 411 406
wait 0.8
screenshot favorites-deleted
)";
}

}  // namespace

std::string autoplayScript(int flavor, int windowWidth, int windowHeight) {
    Edges edges(windowWidth, windowHeight);
    return frontScreens() + flavorPick(flavor) + bakingChain(edges) + decoration(edges) +
           share(edges) + favoritesGallery() + "screenshot last\nquit\n";
}

}  // namespace host
