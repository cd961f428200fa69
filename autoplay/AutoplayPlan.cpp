#include "autoplay/AutoplayPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <vector>

#include "autoplay/AutoplayPlaces.h"
#include "core/VisibleRect.h"
#include "flavors/FlavorList.h"
#include "flow/GameRound.h"

namespace autoplay {

namespace {

constexpr int kFlavorCount = flavors::kCount;
// Where a place the game pins to a window edge lies on a window of another
// shape: the places are those of a 2:3 window, in design units of the centred
// 640 x 960 area; a wider or taller window moves the edges out by its design
// offset (left and right ones no further than the game's button reach).
struct Edges {
    float dx = 0, dy = 0;  // the design offset: the surplus on each side

    Edges(int width, int height) {
        if (width <= 0 || height <= 0)
            return;
        float scale = std::min(width / places::kDesignWidth, height / places::kDesignHeight);
        dx = std::min((width / scale - places::kDesignWidth) / 2, VisibleRect::kButtonReach);
        dy = (height / scale - places::kDesignHeight) / 2;
    }
    engine::Vec2 bottomRight(engine::Vec2 at) const { return {at.x + dx, at.y - dy}; }
    engine::Vec2 bottomLeft(engine::Vec2 at) const { return {at.x - dx, at.y - dy}; }
    engine::Vec2 top(engine::Vec2 at) const { return {at.x, at.y + dy}; }
};

// Each part plays one stretch of the round, in design coordinates of the
// centred 640 x 960 area, and leaves the game on the next screen.

// Appends a printf-style line to `script`.
void addLine(std::string& script, const char* format, double a, double b, double c = 0) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b, c);
    script += line;
}

std::string tap(engine::Vec2 at) {
    std::string line;
    addLine(line, "tap %g %g\n", at.x, at.y);
    return line;
}

// Drags from `stroke.from` to `stroke.to` in `seconds`.
std::string drag(const places::Stroke& stroke, double seconds) {
    char line[96];
    std::snprintf(line, sizeof line, "drag %g %g %g %g %g\n", stroke.from.x, stroke.from.y,
                  stroke.to.x, stroke.to.y, seconds);
    return line;
}

// The splash, until the home screen shows.
std::string splash() {
    return "# the splash and the home screen\nwait 1\nscreenshot loading-page\nwait 2.5\n";
}

// The home screen: the sound switch off and on again, the exit question, the
// favorites and back, play, the overlay.
std::string home() {
    return "screenshot home\n" + tap(places::kSoundSwitch) + "wait 0.3\nscreenshot home-sound-off\n" +
           tap(places::kSoundSwitch) + "key back\nwait 0.3\nscreenshot home-exit-question\n" +
           "key back\nwait 0.3\n" + tap(places::kFavorites) +
           "wait 0.5\nscreenshot favorites\nkey back\nwait 0.3\n" + tap(places::kDialogYes) +
           "wait 0.5\n" + tap(places::kPlay) + "wait 0.5\nscreenshot loading-overlay\nwait 1\n";
}

// The flavor shelves: waits for the showcase scroll to settle (the list back
// near its top, the first three shelves in view), scrolls down to the last
// shelf when the flavor is there, and taps the flavor's picture. `flavor` -1
// (or anything outside 0 .. flavors::kCount - 1) picks one from the clock, so each run differs.
std::string flavorPick(int flavor) {
    if (flavor < 0 || flavor >= kFlavorCount)
        flavor = static_cast<int>(std::time(nullptr) % kFlavorCount);
    std::string script = "# the flavor shelves\nwait 3\nscreenshot flavor-pick\n";
    if (places::isOnLastShelf(flavor)) {
        for (int i = 0; i < places::kShelfDragsToEnd; ++i)
            script += (i > 0 ? "wait 0.3\n" : "") + drag(places::kShelvesToEnd, 0.4);
        script += "wait 2\nscreenshot flavor-pick-last-shelf\n";
    } else if (!places::kShowcaseRestsAtTop) {
        for (int i = 0; i < places::kShelfDragsToEnd; ++i)
            script += drag(places::kShelvesToTop, 0.4) + "wait 0.3\n";
        script += "wait 2\n";
    }
    return script + tap(places::flavorPicture(flavor)) + "wait 0.5\n";
}

// Presses a button whose centre lies at `at` and waits for what it opens.
std::string press(engine::Vec2 at) {
    return "# press\n" + tap(at) + "wait 0.5\n";
}

// Presses the step screens' next button (bottom right).
std::string pressNext(const Edges& edges) {
    return "# next\n" + press(edges.bottomRight(places::kNext));
}

// Mixing: drags the six ingredients into the bowl, then stirs with the spoon
// round the batter a little over the two turns that finish it (6 degrees a
// move, one move a frame), looking in half-way.
std::string mixing(const Edges& edges) {
    std::string script = "# mixing\nwait 0.5\nscreenshot mixing\n";
    const double seconds[places::kIngredientCount] = {0.5, 0.4, 0.4, 0.5, 0.5, 0.5};
    for (int i = 0; i < places::kIngredientCount; ++i)
        script += drag(places::kIngredientDrags[i], seconds[i]) +
                  (i + 1 < places::kIngredientCount ? "wait 0.3\n" : "wait 0.8\n");
    script += "screenshot mixing-batter\n";
    addLine(script, "down %g %g\n", places::kSpoon.x, places::kSpoon.y);
    // Circles that start at the spoon's middle.
    const double cx = places::kStirCentre.x, cy = places::kStirCentre.y, r = places::kStirRadius,
                 pi = 3.14159265358979;
    const double start = std::atan2(places::kSpoon.y - cy, places::kSpoon.x - cx);
    for (int move = 1; move <= 126; ++move) {
        double angle = start + move * 6 * pi / 180;
        addLine(script, "move %.1f %.1f\n", cx + r * std::cos(angle), cy + r * std::sin(angle));
        if (move == 60)
            script += "screenshot mixing-stirring\n";
    }
    addLine(script, "up %g %g\n", places::kSpoon.x, places::kSpoon.y);
    script += "wait 0.8\nscreenshot mixing-done\n";
    return script + pressNext(edges);
}

// Pouring: taps the six cups in a child's order, looking while one grows.
std::string pouring(const Edges& edges) {
    std::string script = "# pouring\nwait 0.5\nscreenshot pouring\n";
    const int childsOrder[] = {0, 3, 1, 4, 2, 5};
    for (int i = 0; i < 6; ++i) {
        script += tap(places::cup(childsOrder[i])) + "wait 0.2\n";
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
    std::string script = "# baking\nwait 0.5\nscreenshot baking-swipe-question\n" +
                         tap(places::kDialogOk) + "wait 0.5\nscreenshot baking-swipe-up\n" +
                         drag(places::kSwipeUp, 0.3) + R"(wait 1.2
screenshot baking-oven
wait 1.2
screenshot baking-cupcakes-done
)" + tap(places::kDialogOk) +
                         "wait 0.5\n" + drag(places::kSwipeDown, 0.3) + R"(wait 0.6
screenshot baking-pan-out
)" + tap(places::cupcake(0)) +
                         "wait 0.4\n" + tap(places::cupcake(3)) + "wait 0.4\n" +
                         tap(places::cupcake(4)) + R"(wait 0.2
shake 40
screenshot baking-cupcakes-dropping
shake 120
wait 0.6
screenshot baking-done
)";
    return script + pressNext(edges);
}

// The cooling tray; next there asks for decoration.
std::string coolingTray(const Edges& edges) {
    return "# the cooling tray\nwait 0.5\nscreenshot cooling-tray\n" + pressNext(edges);
}

// A screen the round has no stretch of its own for: a look at it, then next.
std::string anyStep(const char* name, const Edges& edges) {
    return std::string("# ") + name + "\nwait 0.5\nscreenshot " + name + "\n" + pressNext(edges);
}

// Two fingers: one down at `still`, the other moved along `moving` over a third
// of a second, then both up.
std::string pinch(engine::Vec2 still, const places::Stroke& moving) {
    std::string script;
    addLine(script, "down %g %g 0\n", still.x, still.y);
    addLine(script, "down %g %g 1\n", moving.from.x, moving.from.y);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        engine::Vec2 at = moving.from + (moving.to - moving.from) * (static_cast<float>(i) / kSteps);
        addLine(script, "wait 0.033\nmove %g %g 1\n", at.x, at.y);
    }
    addLine(script, "up %g %g 1\n", moving.to.x, moving.to.y);
    addLine(script, "up %g %g 0\n", still.x, still.y);
    return script;
}

// Taps the icon of decoration type `type`; the strip is pinned to the top.
std::string tapType(const Edges& edges, int type) {
    return tap(edges.top(places::typeIcon(type))) + "wait 0.4\n";
}

// The pen, at the strip's end: the middle size, two lines, and the strip back.
std::string penLines(const Edges& edges) {
    places::Stroke toEnd{edges.top(places::kStripToEnd.from), edges.top(places::kStripToEnd.to)};
    std::string script = drag(toEnd, 0.3) + "wait 1.2\n" + tap(edges.top(places::kPenIcon)) +
                         "wait 0.4\n" + tap(places::unitFrame(1)) + "wait 0.5\n";
    for (size_t i = 0; i < std::size(places::kPenLines); ++i)
        script += drag(places::kPenLines[i], places::kPenLineSeconds[i]);
    return script + "wait 0.3\nscreenshot decoration-pen\n" + drag({toEnd.to, toEnd.from}, 0.3) +
           "wait 1.2\n";
}

// Decoration: a frosting painted with a few strokes, a specialty and a
// sprinkle, the specialty dragged onto the cake, another background (taken
// back with undo and chosen again), next.
std::string decoration(const Edges& edges) {
    std::string script = "# decoration\nwait 0.5\nscreenshot decoration\n";
    script += tapType(edges, 0) + "screenshot decoration-frosting-units\n";
    script += tap(places::unitFrame(1)) + "wait 0.5\nscreenshot decoration-frosting-chosen\n";
    const double strokeSeconds[] = {0.5, 0.5, 0.5, 0.4, 0.4};
    for (size_t i = 0; i < std::size(places::kFrostingStrokes); ++i) {
        if (i == places::kColouredFrom)
            script += tap(places::colourDot(places::kStrokeColour)) + "wait 0.2\n";
        script += drag(places::kFrostingStrokes[i], strokeSeconds[i]);
    }
    script += "wait 0.3\nscreenshot decoration-painted\n";
    script += tapType(edges, 3) + tap(places::unitFrame(1)) + "wait 0.5\n";
    script += tapType(edges, 2) + tap(places::unitFrame(2)) +
              "wait 0.5\nscreenshot decoration-stickers\n";
    script += drag(places::kNewSpecialtyOntoCake, 0.6) +
              "wait 0.3\nscreenshot decoration-sticker-dragged\n";
    script += pinch(places::kPinchStill, places::kPinchMoving) +
              "wait 0.3\nscreenshot decoration-sticker-pinched\n";
    script += penLines(edges);
    script += tapType(edges, 4) + "screenshot decoration-background-units\n";
    script += tap(places::unitFrame(1)) + "wait 0.5\nscreenshot decoration-background\n";
    // Undo (bottom left) takes the background back; it is chosen once more.
    script += press(edges.bottomLeft(places::kLastPage)) + "screenshot decoration-undo\n";
    script += tapType(edges, 4) + tap(places::unitFrame(1)) + "wait 0.5\n";
    return script + pressNext(edges) + "wait 1.5\n";
}

// Share: three bites, added to the favorites twice (yes, then ok), back to
// decorating with the last-page button.
std::string share(const Edges& edges) {
    std::string script = "# share\nscreenshot share\n" + tap(places::kBites[0]) +
                         "wait 0.9\nscreenshot share-tasting\n" + tap(places::kBites[1]) + "wait 0.3\n" + tap(places::kBites[2]) +
                         "wait 0.5\nscreenshot share-bitten\n";
    const engine::Vec2 favorite = edges.bottomRight(places::kFavoriteButton);
    script += press(favorite) + "screenshot share-favorite-question\n";
    script += tap(places::kDialogYes) + "wait 0.6\nscreenshot share-favorite-added\n";
    script += tap(places::kDialogOk) + "wait 0.5\n";
    script += press(favorite) + tap(places::kDialogYes) + "wait 0.6\n" + tap(places::kDialogOk) +
              "wait 0.5\n";
    return script + press(edges.bottomLeft(places::kLastPage)) +
           "wait 0.5\nscreenshot decoration-again\n";
}

// The share screen once more: the whole cupcake bitten away, "All gone!", and
// its play button home through the overlay.
std::string allGone(const Edges& edges) {
    std::string script = "# all gone\n" + pressNext(edges) + "wait 1.5\n";
    // The middle first: the play button shows there once the cupcake is gone,
    // and no later bite may press it.
    const engine::Vec2 play = places::kPlayAgain;
    auto underPlay = [play](engine::Vec2 at) {
        return std::fabs(at.x - play.x) <= places::kPlayReach &&
               std::fabs(at.y - play.y) <= places::kPlayReach;
    };
    for (bool middle : {true, false})
        for (float y = places::kAllGoneFrom.y; y <= places::kAllGoneTo.y; y += places::kAllGoneStep.y)
            for (float x = places::kAllGoneFrom.x; x <= places::kAllGoneTo.x;
                 x += places::kAllGoneStep.x)
                if (underPlay({x, y}) == middle)
                    script += tap({x, y});
    return script + "wait 0.8\nscreenshot share-all-gone\n" + tap(places::kPlayAgain) +
           "wait 1.5\n";
}

// The gallery with the two favorites: the strip dragged to the second one,
// which is deleted.
std::string favoritesGallery() {
    return "# the favorites gallery\n" + tap(places::kFavorites) + "wait 1\nscreenshot favorites-gallery\n" +
           drag(places::kGalleryToSecond, 0.4) + "wait 0.8\nscreenshot favorites-dragged\n" +
           tap(places::kDeleteFavorite) + "wait 0.5\nscreenshot favorites-delete-question\n" +
           tap(places::kDialogYes) + "wait 0.8\nscreenshot favorites-deleted\n";
}

// The stretch of the round on each step, and the screens it shows (as --trace
// prints them), found by the step's name; the steps' order is the round's.
struct Stretch {
    std::string script;
    std::vector<std::string> scenes;
};

Stretch stretchOf(const Step& step, int flavor, const Edges& edges) {
    const std::string name = step.name;
    if (name == "LoadingPage")
        return {splash(), {name}};
    if (name == "HomeLayer")
        return {home(), {name, "FavLayer", name}};
    if (name == "FlavorPickLayer")
        return {flavorPick(flavor), {name}};
    if (name == "MixLayer")
        return {mixing(edges), {name}};
    if (name == "PourLayer")
        return {pouring(edges), {name}};
    if (name == "BakeLayer")
        return {baking(edges), {name}};
    if (name == "CookDoneLayer")
        return {coolingTray(edges), {name}};
    if (name == "DecorationLayer")
        return {decoration(edges), {name}};
    if (name == "ShareLayer")  // back to decorating at its end
        return {share(edges), {name, "DecorationLayer"}};
    return {anyStep(step.name, edges), {name}};
}

// The whole round: every step of the game's round in its order, then the
// share screen once more until the cupcake is all gone, home by its play
// button, and the favorites gallery.
Stretch wholeRound(int flavor, int windowWidth, int windowHeight) {
    Edges edges(windowWidth, windowHeight);
    Stretch round;
    for (const Step& step : gameRound().steps) {
        Stretch stretch = stretchOf(step, flavor, edges);
        round.script += stretch.script;
        round.scenes.insert(round.scenes.end(), stretch.scenes.begin(), stretch.scenes.end());
    }
    round.script += allGone(edges) + favoritesGallery() + "screenshot last\nquit\n";
    round.scenes.insert(round.scenes.end(), {"ShareLayer", "HomeLayer", "FavLayer"});
    return round;
}

}  // namespace

std::string autoplayScript(int flavor, int windowWidth, int windowHeight) {
    return wholeRound(flavor, windowWidth, windowHeight).script;
}

std::vector<std::string> autoplayScenes() {
    return wholeRound(0, 0, 0).scenes;
}

std::string autoplayScriptUntil(int flavor, const std::string& screenshot, int windowWidth,
                                int windowHeight) {
    std::string script = autoplayScript(flavor, windowWidth, windowHeight);
    std::string line = "screenshot " + screenshot + "\n";
    size_t at = script.find(line);
    if (at == std::string::npos)
        return script;
    return script.substr(0, at + line.size()) + "quit\n";
}

}  // namespace autoplay
