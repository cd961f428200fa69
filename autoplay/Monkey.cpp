#include "autoplay/Monkey.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <random>

#include "autoplay/AutoplayPlaces.h"
#include "autoplay/AutoplayPlan.h"
#include "flavors/FlavorList.h"

namespace autoplay {

namespace {



struct Point {
    float x = 0, y = 0;
    Point() = default;
    Point(float x, float y) : x(x), y(y) {}
    Point(engine::Vec2 at) : x(at.x), y(at.y) {}  // a place is a point, as it is
};

// A screen the monkey starts on, by its name in the round: where autoplay has
// brought the round when it takes the screenshot `reachedAt` ("" = at once),
// then the script `then`, and the places a child would touch there, in design
// coordinates of a 2:3 window (the autoplay's). `nowAndThen` is played now and
// then among the random events (three events), to come back to a screen that
// is easily left.
struct Screen {
    const char* name;
    const char* reachedAt;
    std::vector<Point> spots;
    std::string then = "";
    std::string nowAndThen = "";
};

#ifdef CK_TEST_HOOKS
std::string tapAt(Point p) {
    char line[48];
    std::snprintf(line, sizeof line, "tap %.1f %.1f\n", p.x, p.y);
    return line;
}

// From home to the grown-ups' corner: the padlock held, the gate passed by the
// test hook (a child cannot answer it).
std::string intoGrownUpsCorner() {
    char lines[160];
    std::snprintf(lines, sizeof lines,
                  "down %.1f %.1f 1\nwait %.1f\nup %.1f %.1f 1\nwait 0.3\nanswer-gate\nwait 0.3\n",
                  places::kPadlock.x, places::kPadlock.y, HomeLayer::kGrownUpsHold + 0.3,
                  places::kPadlock.x, places::kPadlock.y);
    return lines;
}
#endif

// The step screens' button bar: next, reset or favorites, last page, home;
// and the yes, ok and no of a dialog.
const std::vector<Point> kBar = {places::kNext, places::kFavoriteButton, places::kLastPage,
                                 places::kHome};
const std::vector<Point> kDialog = {places::kDialogYes, places::kDialogOk, places::kDialogNo};

const std::vector<Screen>& screens() {
    using engine::Vec2;
    const Vec2 centre = places::kDesignCentre;
    static const std::vector<Screen> all = {
        {"LoadingPage", "", {centre + Vec2(0, 160), centre}},
        {"HomeLayer",
         "home",
         {places::kPlay, places::kFavorites, HomeLayer::kMoreGamesAt, places::kSoundSwitch}},
        {"FavLayer",
         "favorites",
         {places::kGalleryBack, places::kDeleteFavorite, centre, places::galleryFrame(-1),
          places::galleryFrame(1)}},
        {"FlavorPickLayer",
         "flavor-pick",
         {places::flavorPicture(0), places::flavorPicture(1), places::flavorPicture(2),
          places::flavorPicture(3), places::flavorPicture(4), places::flavorPicture(5),
          places::flavorPicture(7), places::flavorPicture(6)}},
        {"MixLayer",
         "mixing",
         {places::kIngredientDrags[0].from, places::kIngredientDrags[1].from,
          places::kIngredientDrags[2].from, places::kIngredientDrags[3].from,
          places::kIngredientDrags[4].from, places::kIngredientDrags[5].from,
          places::kIngredientDrags[0].to, places::kSpoon, places::kStirCentre}},
        {"PourLayer",
         "pouring",
         {places::cup(0), places::cup(3), places::cup(1), places::cup(4), places::cup(2),
          places::cup(5)}},
        {"BakeLayer",
         "baking-swipe-question",
         {places::kDialogOk, places::kSwipeUp.from, places::kSwipeUp.to, places::cupcake(0),
          places::cupcake(3), places::cupcake(4), places::cupcake(5)}},
        {"CookDoneLayer",
         "cooling-tray",
         {centre, centre + Vec2(-120, -80), centre + Vec2(120, 80)}},
        {"DecorationLayer",
         "decoration-frosting-chosen",
         {places::typeIcon(0), places::typeIcon(1), places::typeIcon(2), places::typeIcon(3),
          places::typeIcon(4), places::unitFrame(0), places::unitFrame(1), places::unitFrame(2),
          places::unitFrame(3), places::kFrosting, places::kFrostingStrokes[0].from,
          places::kFrostingStrokes[2].to}},
        {"ShareLayer",
         "share",
         {places::kBites[0], places::kBites[1], places::kBites[2], places::kFavoriteButton,
          places::kLastPage}},
#ifdef CK_TEST_HOOKS
        // After the round, with a favorite left to save, back home from the gallery.
        {"GrownUpsLayer",
         "favorites-deleted",
         {places::kMusicSlider, places::kEffectsSlider, places::kVoiceSlider,
          places::kKioskSwitch, places::kSaveAllPictures, places::kDeleteAllPictures},
         "# home, then the grown-ups' corner\n" + tapAt(places::kGalleryBack) + "wait 1\n" +
             intoGrownUpsCorner(),
         intoGrownUpsCorner()},
#endif
    };
    return all;
}

// Deterministic draws from one generator (the standard distributions may
// differ between libraries; these do not).
class Dice {
  public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    // 0 .. n - 1
    int below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
    float between(float low, float high) {
        return low + (high - low) * static_cast<float>(engine_() / 4294967296.0);
    }
    bool chance(int percent) { return below(100) < percent; }

  private:
    std::mt19937 engine_;
};

void add(std::string& script, const char* format, ...) __attribute__((format(printf, 2, 3)));
void add(std::string& script, const char* format, ...) {
    char line[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    script += line;
}

// The autoplay round up to the moment it shows `screen`, without its
// screenshots; empty for the splash.
std::string prefixFor(const Screen& screen, int flavor) {
    if (!*screen.reachedAt)
        return "";
    std::string round = autoplay::autoplayScript(flavor);
    std::string marker = std::string("\nscreenshot ") + screen.reachedAt + "\n";
    round = round.substr(0, round.find(marker) + 1);
    std::string prefix;
    for (size_t start = 0; start < round.size();) {
        size_t end = round.find('\n', start);
        std::string line = round.substr(start, end - start + 1);
        if (line.rfind("screenshot ", 0) != 0)
            prefix += line;
        start = end + 1;
    }
    return prefix + screen.then;
}

// Writes random events into a script; counts them.
class Monkey {
  public:
    Monkey(unsigned seed, const Screen& screen) : dice_(seed), screen_(screen) {}

    void play(std::string& script, int events) {
        while (events_ < events)
            oneMove(script);
    }

  private:
    // Somewhere a child would touch: mostly this screen's places and the
    // button bar, sometimes anywhere on the screen, rarely far off it.
    Point spot() {
        int roll = dice_.below(100);
        Point p;
        if (roll < 55) {
            p = screen_.spots[dice_.below(static_cast<int>(screen_.spots.size()))];
        } else if (roll < 70) {
            p = (dice_.chance(70) ? kBar : kDialog)[dice_.below(3)];
        } else if (roll < 97) {
            return {dice_.between(0, places::kDesignWidth),
                    dice_.between(0, places::kDesignHeight)};
        } else {
            return {dice_.between(-1e6f, 1e6f), dice_.between(-1e6f, 1e6f)};
        }
        return {p.x + dice_.between(-20, 20), p.y + dice_.between(-20, 20)};
    }
    float pause() { return dice_.chance(70) ? dice_.between(0.02f, 0.2f) : dice_.between(0.2f, 1); }

    void oneMove(std::string& script) {
        if (!screen_.nowAndThen.empty() && dice_.chance(3)) {
            script += screen_.nowAndThen;
            events_ += 3;
            return;
        }
        int roll = dice_.below(100);
        if (roll < 40) {
            Point p = spot();
            add(script, "tap %.1f %.1f\n", p.x, p.y);
            ++events_;
        } else if (roll < 58) {
            Point a = spot();
            Point b = dice_.chance(50)
                          ? spot()
                          : Point{a.x + dice_.between(-300, 300), a.y + dice_.between(-300, 300)};
            add(script, "drag %.1f %.1f %.1f %.1f %.2f\n", a.x, a.y, b.x, b.y,
                dice_.between(0.05f, 0.6f));
            ++events_;
        } else if (roll < 70) {
            fingers(script);
        } else if (roll < 76) {
            add(script, "key back\n");
            ++events_;
        } else if (roll < 78) {
            add(script, "key %d\n", 100 + dice_.below(290));
            ++events_;
        } else if (roll < 82) {
            add(script, "shake %d\n", 1 + dice_.below(40));
            ++events_;
        } else if (roll < 84) {
            add(script, "background\nwait %.2f\nforeground\n", dice_.between(0, 1));
            events_ += 2;
        }
        if (dice_.chance(35))
            add(script, "wait %.2f\n", pause());
    }

    // Two to five fingers down together, wandering, then lifted in any order.
    void fingers(std::string& script) {
        int count = 2 + dice_.below(4);
        std::vector<Point> at;
        for (int id = 1; id <= count; ++id) {
            at.push_back(spot());
            add(script, "down %.1f %.1f %d\n", at.back().x, at.back().y, id);
        }
        int moves = dice_.below(12);
        for (int m = 0; m < moves; ++m) {
            int id = 1 + dice_.below(count);
            Point& p = at[id - 1];
            p = {p.x + dice_.between(-40, 40), p.y + dice_.between(-40, 40)};
            add(script, "move %.1f %.1f %d\n", p.x, p.y, id);
        }
        for (int lifted = 0; lifted < count; ++lifted) {
            int id = count - lifted;
            add(script, "up %.1f %.1f %d\n", at[id - 1].x, at[id - 1].y, id);
        }
        events_ += 2 * count + moves;
    }

    Dice dice_;
    const Screen& screen_;
    int events_ = 0;
};

}  // namespace

const std::vector<std::string>& monkeyScreens() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Screen& screen : screens())
            list.push_back(screen.name);
        return list;
    }();
    return names;
}

MonkeyScript monkeyScript(unsigned seed, int events) {
    const std::vector<Screen>& all = screens();
    const Screen& screen = all[seed % all.size()];
    int flavor = static_cast<int>(seed / all.size() % flavors::kCount);
    MonkeyScript result;
    result.screen = screen.name;
    char header[96];
    std::snprintf(header, sizeof header, "# monkey seed %u: %d events on %s\n", seed, events,
                  screen.name);
    result.text = header + prefixFor(screen, flavor) + "# the monkey\n";
    int line = static_cast<int>(std::count(result.text.begin(), result.text.end(), '\n'));
    std::string random;
    Monkey(seed, screen).play(random, events);
    for (size_t start = 0; start < random.size(); start = random.find('\n', start) + 1) {
        ++line;
        if (random.compare(start, 5, "wait ") != 0)
            result.eventLines.push_back(line);
    }
    result.text += random + "quit\n";
    return result;
}

int MonkeyScript::eventsBefore(int line) const {
    if (line <= 0)
        return events();
    return static_cast<int>(std::lower_bound(eventLines.begin(), eventLines.end(), line) -
                            eventLines.begin());
}

}  // namespace autoplay
