// Every screen on every window shape a child may hold, from a 9:21 phone to a 16:9
// laptop: the autoplay round, cut where it has shown every screen, leaves no black
// row or column in any screenshot, and every button pinned to the window's edges is
// seen whole (no other picture drawn over it). One test per shape, so that ctest runs
// the shapes side by side.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayPlan.h"
#include "tests/e2e/GameProcess.h"

namespace {

constexpr float kDesignWidth = 640, kDesignHeight = 960;
// How far outside the design area the buttons pinned to the left and right edges may go.
constexpr float kButtonReach = 160;

struct Shape {
    int width, height;  // window pixels
};

// A decoded screenshot, RGBA, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    static Picture load(const std::string& path) {
        Picture picture;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded)
            return picture;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        if (!rgba)
            return picture;
        picture.width = rgba->w;
        picture.height = rgba->h;
        picture.rgba.resize(size_t(rgba->w) * rgba->h * 4);
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                        picture.rgba.data() + size_t(y) * rgba->w * 4);
        SDL_FreeSurface(rgba);
        return picture;
    }
    const uint8_t* at(int x, int y) const { return rgba.data() + (size_t(y) * width + x) * 4; }
    bool black(int x, int y) const {
        const uint8_t* p = at(x, y);
        return std::max({p[0], p[1], p[2]}) <= 8;
    }
};

// The first row ("row N") or column ("column N") that is black from end to end, or "".
std::string blackBand(const Picture& shot) {
    for (int y = 0; y < shot.height; ++y) {
        bool all = true;
        for (int x = 0; x < shot.width && all; ++x)
            all = shot.black(x, y);
        if (all)
            return "row " + std::to_string(y);
    }
    for (int x = 0; x < shot.width; ++x) {
        bool all = true;
        for (int y = 0; y < shot.height && all; ++y)
            all = shot.black(x, y);
        if (all)
            return "column " + std::to_string(x);
    }
    return "";
}

// A button pinned to the window's edges: its picture, its anchor corner and its
// distance from the edges in design units.
struct PinnedButton {
    const char* picture;
    bool right, top;  // pinned to the right (else left) and top (else bottom) edge
    float dx, dy;     // from those edges to the button's corner there
};

const PinnedButton kNext{"start/btn_next.png", true, false, 10, 110};
const PinnedButton kReset{"start/btn_reset.png", true, false, 10, 220};
const PinnedButton kFavorite{"start/btn_fav_h.png", true, false, 10, 220};
const PinnedButton kLastPage{"start/btn_last.png", false, false, 10, 110};
const PinnedButton kHome{"start/btn_home.png", true, true, 10, 10};
const PinnedButton kUndo{"start/btn_undo.png", false, false, 10, 110};
const PinnedButton kGalleryBack{"start/btn_last.png", false, false, 10, 10};

// The screenshots the cut round takes, and the pinned buttons each one shows.
struct Shot {
    const char* name;
    std::vector<PinnedButton> buttons;
};

const std::vector<Shot>& shots() {
    static const std::vector<Shot> all = {
        {"loading-page", {}},
        {"home", {}},
        {"favorites", {kGalleryBack}},
        {"loading-overlay", {}},
        {"flavor-pick", {}},
        {"mixing-done", {kNext}},
        {"pouring-done", {kNext}},
        {"baking-done", {kNext}},
        {"cooling-tray", {kNext}},
        {"decoration-frosting-units", {kNext, kReset}},
        {"decoration-background", {kNext, kReset, kUndo}},  // undo: something to take back
        {"share", {kLastPage, kFavorite, kHome}},
    };
    return all;
}

// The autoplay round up to the share screen, keeping only the screenshots above.
std::string cutRound(const Shape& shape) {
    std::string round = autoplay::autoplayScript(1, shape.width, shape.height);
    std::string cut;
    size_t start = 0;
    while (start < round.size()) {
        size_t end = round.find('\n', start);
        std::string line = round.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? round.size() : end + 1;
        if (line.rfind("screenshot ", 0) == 0) {
            std::string name = line.substr(11);
            bool kept = std::any_of(shots().begin(), shots().end(),
                                    [&](const Shot& shot) { return name == shot.name; });
            if (!kept)
                continue;
            cut += line + "\n";
            if (name == "share")
                return cut + "quit\n";
            continue;
        }
        cut += line + "\n";
    }
    return cut;
}

// How much of `button`'s opaque inside shows in `shot` as its own picture (0..1): each
// screen pixel there is compared with the picture sampled as the GPU does (bilinear).
float shownPart(const Picture& shot, const Shape& shape, const PinnedButton& button,
                const Picture& picture) {
    float scale = std::min(shape.width / kDesignWidth, shape.height / kDesignHeight);
    float visibleWidth = shape.width / scale, visibleHeight = shape.height / scale;
    float inset = std::max(0.f, (visibleWidth - kDesignWidth) / 2 - kButtonReach);
    // The button's top-left corner in design units from the window's top-left.
    float left =
        button.right ? visibleWidth - inset - button.dx - picture.width : inset + button.dx;
    float top = button.top ? button.dy : visibleHeight - button.dy - picture.height;
    int opaque = 0, shown = 0;
    for (int y = int(top * scale); y < int((top + picture.height) * scale) + 1; ++y) {
        for (int x = int(left * scale); x < int((left + picture.width) * scale) + 1; ++x) {
            float pu = (x + 0.5f) / scale - left - 0.5f, pv = (y + 0.5f) / scale - top - 0.5f;
            int u = static_cast<int>(std::floor(pu)), v = static_cast<int>(std::floor(pv));
            if (u < 0 || v < 0 || u + 1 >= picture.width || v + 1 >= picture.height)
                continue;
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
                continue;
            const uint8_t* texels[4] = {picture.at(u, v), picture.at(u + 1, v),
                                        picture.at(u, v + 1), picture.at(u + 1, v + 1)};
            if (std::any_of(texels, texels + 4, [](const uint8_t* t) { return t[3] != 255; }))
                continue;
            float fu = pu - u, fv = pv - v;
            const float weights[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
            ++opaque;
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                float want = 0;
                for (int i = 0; i < 4; ++i)
                    want += weights[i] * texels[i][c];
                worst = std::max(worst, static_cast<int>(std::fabs(want - shot.at(x, y)[c])));
            }
            shown += worst <= 24 ? 1 : 0;
        }
    }
    return opaque ? float(shown) / float(opaque) : 0;
}

std::string shapeName(const Shape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

}  // namespace

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapes, EveryScreenFillsTheWindowAndShowsItsEdgeButtonsWhole) {
    const Shape& shape = GetParam();
    std::string folder = e2e::makeTempFolder();
    std::string script = folder + "/round.txt";
    std::ofstream(script) << cutRound(shape);
    e2e::Run run =
        e2e::runGame({"--script", script, "--window", shapeName(shape), "--screenshots", folder});
    ASSERT_EQ(run.status, 0) << run.output;

    for (const Shot& shot : shots()) {
        Picture screen = Picture::load(folder + "/" + shot.name + ".png");
        ASSERT_EQ(screen.width, shape.width) << shot.name << " was not taken";
        EXPECT_EQ(blackBand(screen), "") << shot.name << " has a black band";
        for (const PinnedButton& button : shot.buttons) {
            Picture picture = Picture::load(std::string(CK_TEST_ASSETS) + "/" + button.picture);
            ASSERT_GT(picture.width, 0) << button.picture;
            EXPECT_GT(shownPart(screen, shape, button, picture), 0.97f)
                << shot.name << ": " << button.picture << " is covered or not where it belongs";
        }
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShapes,
                         ::testing::Values(Shape{640, 960}, Shape{720, 1600}, Shape{1080, 2520},
                                           Shape{1536, 2048}, Shape{1280, 800}, Shape{1920, 1080}),
                         [](const auto& info) { return "W" + shapeName(info.param); });
