// Every screen on every window shape a child may hold, from a 9:21 phone to a 16:9
// laptop: the whole autoplay round, played with the presses placed for the window's
// shape, leaves no black row or column in any of its screenshots, and on each
// screenshot every button pinned to the window's edges (and the gallery's trash
// button and its big frame) is seen whole: no other picture drawn over it. One test
// per shape, each reading the round its shape's fixture played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayPlan.h"
#include "tests/e2e/rounds/PlayedRound.h"
#include "tests/support/Pixels.h"

using testsupport::Pixels;

namespace {

constexpr float kDesignWidth = 640, kDesignHeight = 960;
// How far outside the design area the buttons pinned to the left and right edges may go.
constexpr float kButtonReach = 160;

struct Shape {
    int width, height;  // window pixels
};

std::string shapeName(const Shape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

// How the 640 x 960 design area lies in a window of `shape` (shown whole, centred).
struct Layout {
    float scale;             // window pixels per design unit
    float width, height;     // the visible area in design units
    float offsetX, offsetY;  // the design area's corner from the visible area's
    float inset;             // how far the left and right pinned buttons move inward

    explicit Layout(const Shape& shape)
        : scale(std::min(shape.width / kDesignWidth, shape.height / kDesignHeight)),
          width(shape.width / scale),
          height(shape.height / scale),
          offsetX((width - kDesignWidth) / 2),
          offsetY((height - kDesignHeight) / 2),
          inset(std::max(0.f, offsetX - kButtonReach)) {}
};

bool black(const Pixels& shot, int x, int y) {
    engine::Color4B p = shot.at(x, y);
    return std::max({p.r, p.g, p.b}) <= 8;
}

// The first row ("row N") or column ("column N") that is black from end to end, or "".
std::string blackBand(const Pixels& shot) {
    for (int y = 0; y < shot.height; ++y) {
        bool all = true;
        for (int x = 0; x < shot.width && all; ++x)
            all = black(shot, x, y);
        if (all)
            return "row " + std::to_string(y);
    }
    for (int x = 0; x < shot.width; ++x) {
        bool all = true;
        for (int y = 0; y < shot.height && all; ++y)
            all = black(shot, x, y);
        if (all)
            return "column " + std::to_string(x);
    }
    return "";
}

// A picture the game draws at a place known from the window's shape.
struct Shown {
    const char* picture;
    bool pinned;      // to the window's edges (else placed in the design area)
    bool right, top;  // pinned: to the right (else left) and top (else bottom) edge
    float x, y;       // pinned: from those edges to its corner there; else its centre (y up)
    // A picture drawn into it (its place not checked), centred and lifted by `holeLift`.
    const char* hole = nullptr;
    float holeLift = 0;

    // Its top-left corner in design units from the window's top-left.
    void topLeft(const Layout& layout, const Pixels& image, float& left, float& top) const {
        if (pinned) {
            float inset = layout.inset;
            left = right ? layout.width - inset - x - image.width : inset + x;
            top = this->top ? y : layout.height - y - image.height;
        } else {
            left = layout.offsetX + x - image.width / 2.f;
            top = layout.offsetY + (kDesignHeight - y) - image.height / 2.f;
        }
    }
};

// The buttons the step screens pin to the edges, and the gallery's.
const Shown kNext{"start/btn_next.png", true, true, false, 10, 110};
const Shown kReset{"start/btn_reset.png", true, true, false, 10, 220};
const Shown kFavorite{"start/btn_fav_h.png", true, true, false, 10, 220};
const Shown kLastPage{"start/btn_last.png", true, false, false, 10, 110};
const Shown kHome{"start/btn_home.png", true, true, true, 10, 10};
const Shown kUndo{"start/btn_undo.png", true, false, false, 10, 110};
const Shown kGalleryBack{"start/btn_last.png", true, false, false, 10, 10};
// The gallery's trash button and the big frame of the favorite at rest above it, whose
// picture inside (clipped to the frame's opening) is not the frame's own.
const Shown kTrash{"start/btn_delate.png", false, false, false, 310, 60};
const Shown kBigFrame{"start/btn_frame2.png", false, false, false, 310, 450,
                      "start/big frame.png",  21};

// The screenshots of the round that show pictures at known places, and those pictures.
// Every other screenshot (a dialog over the screen, buttons still hidden or faint, a
// picture on its way) is checked for black bands only.
const std::map<std::string, std::vector<Shown>>& placedPictures() {
    static const std::map<std::string, std::vector<Shown>> all = {
        {"favorites", {kGalleryBack}},
        {"mixing-done", {kNext}},
        {"pouring-done", {kNext}},
        {"baking-done", {kNext}},
        {"cooling-tray", {kNext}},
        // Undo is faint until there is something to take back.
        {"decoration", {kNext, kReset}},
        {"decoration-frosting-units", {kNext, kReset}},
        {"decoration-frosting-chosen", {kNext, kReset, kUndo}},
        {"decoration-painted", {kNext, kReset, kUndo}},
        {"decoration-stickers", {kNext, kReset, kUndo}},
        {"decoration-sticker-dragged", {kNext, kReset, kUndo}},
        {"decoration-sticker-pinched", {kNext, kReset, kUndo}},
        {"decoration-pen", {kNext, kReset, kUndo}},
        {"decoration-background-units", {kNext, kReset, kUndo}},
        {"decoration-background", {kNext, kReset, kUndo}},
        {"decoration-undo", {kNext, kReset, kUndo}},
        {"share", {kLastPage, kFavorite, kHome}},
        {"share-bitten", {kLastPage, kFavorite, kHome}},
        {"share-tasting", {kLastPage, kFavorite, kHome}},
        {"share-all-gone", {kLastPage, kFavorite, kHome}},
        {"decoration-again", {kNext, kReset, kUndo}},
        {"favorites-gallery", {kGalleryBack, kTrash, kBigFrame}},
        {"favorites-dragged", {kGalleryBack, kTrash, kBigFrame}},
        {"favorites-deleted", {kGalleryBack, kTrash, kBigFrame}},
    };
    return all;
}

// The names of the screenshots `script` takes, in order.
std::vector<std::string> screenshotsOf(const std::string& script) {
    std::vector<std::string> names;
    std::istringstream lines(script);
    const std::string command = "screenshot ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(command, 0) == 0)
            names.push_back(line.substr(command.size()));
    }
    return names;
}

// A rectangle in design units from the window's top-left.
struct Box {
    float left, top, right, bottom;
    bool overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Where the opaque part of `shown` (alpha over 24) lies on the window.
Box opaqueBox(const Layout& layout, const Shown& shown, const Pixels& image) {
    float left = 0, top = 0;
    shown.topLeft(layout, image, left, top);
    int minU = image.width, minV = image.height, maxU = -1, maxV = -1;
    for (int v = 0; v < image.height; ++v) {
        for (int u = 0; u < image.width; ++u) {
            if (image.at(u, v).a > 24) {
                minU = std::min(minU, u), maxU = std::max(maxU, u);
                minV = std::min(minV, v), maxV = std::max(maxV, v);
            }
        }
    }
    return {left + minU, top + minV, left + maxU + 1, top + maxV + 1};
}

// For each texel of `image`, whether the opaque part of `hole` (centred on it, lifted
// by `lift`) lies within two texels: what is drawn there is the hole's, not `image`'s.
std::vector<bool> holeMask(const Pixels& image, const Pixels& hole, float lift) {
    std::vector<bool> mask(size_t(image.width) * image.height, false);
    int hx = (image.width - hole.width) / 2, hy = (image.height - hole.height) / 2 - int(lift);
    for (int v = 0; v < image.height; ++v) {
        for (int u = 0; u < image.width; ++u) {
            bool near = false;
            for (int dv = -2; dv <= 2 && !near; ++dv)
                for (int du = -2; du <= 2 && !near; ++du)
                    near = hole.at(u - hx + du, v - hy + dv).a > 0;
            mask[size_t(v) * image.width + u] = near;
        }
    }
    return mask;
}

// How much of `shown`'s opaque inside (outside its hole) shows in `shot` as its own
// picture (0..1): each screen pixel there is compared with the picture sampled as the
// GPU does (bilinear).
float shownPart(const Pixels& shot, const Layout& layout, const Shown& shown, const Pixels& image,
                const std::vector<bool>& hole) {
    float left = 0, top = 0;
    shown.topLeft(layout, image, left, top);
    const float scale = layout.scale;
    int opaque = 0, same = 0;
    for (int y = int(top * scale); y < int((top + image.height) * scale) + 1; ++y) {
        for (int x = int(left * scale); x < int((left + image.width) * scale) + 1; ++x) {
            float pu = (x + 0.5f) / scale - left - 0.5f, pv = (y + 0.5f) / scale - top - 0.5f;
            int u = static_cast<int>(std::floor(pu)), v = static_cast<int>(std::floor(pv));
            if (u < 0 || v < 0 || u + 1 >= image.width || v + 1 >= image.height)
                continue;
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
                continue;
            if (!hole.empty() && hole[size_t(v) * image.width + u])
                continue;
            const engine::Color4B texels[4] = {image.at(u, v), image.at(u + 1, v),
                                               image.at(u, v + 1), image.at(u + 1, v + 1)};
            if (std::any_of(texels, texels + 4, [](engine::Color4B t) { return t.a != 255; }))
                continue;
            float fu = pu - u, fv = pv - v;
            const float weights[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
            engine::Color4B screen = shot.at(x, y);
            const uint8_t got[3] = {screen.r, screen.g, screen.b};
            ++opaque;
            float worst = 0;
            for (int c = 0; c < 3; ++c) {
                float want = 0;
                for (int i = 0; i < 4; ++i) {
                    const uint8_t channels[3] = {texels[i].r, texels[i].g, texels[i].b};
                    want += weights[i] * channels[c];
                }
                worst = std::max(worst, std::fabs(want - got[c]));
            }
            same += worst <= 24 ? 1 : 0;
        }
    }
    return opaque ? float(same) / float(opaque) : 0;
}

}  // namespace

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapes, EveryScreenFillsTheWindowAndShowsItsEdgeButtonsWhole) {
    const Shape& shape = GetParam();
    const Layout layout(shape);
    // What the fixture's `--autoplay --flavor 1` plays on this window.
    const std::string round = autoplay::autoplayScript(1, shape.width, shape.height);
    const std::vector<std::string> names = screenshotsOf(round);
    for (const auto& placed : placedPictures()) {
        EXPECT_NE(std::find(names.begin(), names.end(), placed.first), names.end())
            << "the round takes no screenshot " << placed.first;
    }

    const e2e::PlayedRound& played = e2e::playedRound(shapeName(shape));
    ASSERT_EQ(played.status, 0) << played.output;

    // Each placed picture is checked where the window's shape puts it, and none of them
    // may lie over another there (the trash button beside the big frame, not on it).
    std::map<std::string, Pixels> pictures;
    std::map<std::string, std::vector<bool>> holes;
    for (const std::string& name : names) {
        Pixels screen = testsupport::readPicture(played.shot(name));
        ASSERT_EQ(screen.width, shape.width) << name << " was not taken";
        EXPECT_EQ(blackBand(screen), "") << name << " has a black band";
        auto placed = placedPictures().find(name);
        if (placed == placedPictures().end())
            continue;
        std::vector<std::pair<const char*, Box>> boxes;
        for (const Shown& shown : placed->second) {
            Pixels& image = pictures[shown.picture];
            if (image.width == 0)
                image = testsupport::readPicture(std::string(CK_TEST_ASSETS) + "/" + shown.picture);
            ASSERT_GT(image.width, 0) << shown.picture;
            std::vector<bool>& hole = holes[shown.picture];
            if (shown.hole && hole.empty()) {
                Pixels inside =
                    testsupport::readPicture(std::string(CK_TEST_ASSETS) + "/" + shown.hole);
                ASSERT_GT(inside.width, 0) << shown.hole;
                hole = holeMask(image, inside, shown.holeLift);
            }
            EXPECT_GT(shownPart(screen, layout, shown, image, hole), 0.97f)
                << name << ": " << shown.picture << " is covered or not where it belongs";
            Box box = opaqueBox(layout, shown, image);
            for (const auto& [other, otherBox] : boxes) {
                EXPECT_FALSE(box.overlaps(otherBox))
                    << name << ": " << shown.picture << " lies over " << other;
            }
            boxes.emplace_back(shown.picture, box);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShapes,
                         ::testing::Values(Shape{640, 960}, Shape{720, 1600}, Shape{1080, 2520},
                                           Shape{1536, 2048}, Shape{1280, 800}, Shape{1920, 1080}),
                         [](const auto& info) { return "W" + shapeName(info.param); });
