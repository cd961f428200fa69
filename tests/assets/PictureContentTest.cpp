// Pictures that show what their screens say they show: the title's cupcake stands clear
// of its "C", the oil box is not the flour sack, the oven window shows the flavor's own
// cases, and the decoration backgrounds look the same behind a bite as around the cupcake.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/assets/AssetFiles.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

// A decoded picture, straight RGBA; empty when it does not decode.
class Picture {
  public:
    explicit Picture(const std::string& name) {
        if (SDL_Surface* loaded = IMG_Load(assettest::builtPath(name).c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgba at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The mean of red, green and blue over the rectangle.
    double meanLevel(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += at(x, y).r + at(x, y).g + at(x, y).b;
        return sum / (3.0 * (x1 - x0) * (y1 - y0));
    }
    // How many pixels of the rectangle match `is`.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& is) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += is(at(x, y)) ? 1 : 0;
        return n;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

bool near(Rgba pixel, Rgba colour, int tolerance = 24) {
    return pixel.a > 200 && std::abs(pixel.r - colour.r) <= tolerance &&
           std::abs(pixel.g - colour.g) <= tolerance && std::abs(pixel.b - colour.b) <= tolerance;
}

class PictureContent : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
    static void TearDownTestSuite() { IMG_Quit(); }
};

}  // namespace

// The big pink letters of "Cupcake" start at the "C"; the cupcake's sky-blue case
// ends left of it, so nothing of it covers the letter.
TEST_F(PictureContent, TheTitlesCupcakeLeavesItsFirstLetterWhole) {
    Picture logo("start/logo.png");
    ASSERT_TRUE(logo.ok());
    const int top = 60, bottom = 145;  // the row of big letters, above the ribbon
    auto letterPink = [](Rgba p) {
        return p.a > 200 && p.r > 225 && p.r - p.g > 50 && p.b > 90 && p.b < 215;
    };
    int firstLetter = logo.width();
    for (int x = 0; x < logo.width() && firstLetter == logo.width(); ++x)
        if (logo.count(x, top, x + 1, bottom, letterPink) >= 4)
            firstLetter = x;
    ASSERT_LT(firstLetter, logo.width() / 2) << "no pink letters found";
    auto caseBlue = [](Rgba p) { return near(p, {0x8f, 0xd0, 0xfa, 255}); };
    // A margin for the letter's thick dark outline.
    EXPECT_EQ(logo.count(firstLetter - 10, top, logo.width(), bottom, caseBlue), 0)
        << "the cupcake's case reaches the C, which starts at x " << firstLetter;
}

TEST_F(PictureContent, TheOilBoxIsNotTheFlourSack) {
    Picture oil("ingredient/oil0.png"), flour("ingredient/flour.png");
    ASSERT_TRUE(oil.ok() && flour.ok());
    ASSERT_EQ(oil.width(), flour.width());
    ASSERT_EQ(oil.height(), flour.height());
    int differing = 0;
    for (int y = 0; y < oil.height(); ++y)
        for (int x = 0; x < oil.width(); ++x)
            differing += near(oil.at(x, y), flour.at(x, y), 8) ? 0 : 1;
    EXPECT_GT(differing, oil.width() * oil.height() / 10);
    // Its bottles hold golden oil.
    EXPECT_GT(oil.count(0, 0, oil.width(), oil.height(),
                        [](Rgba p) { return near(p, {0xff, 0xd9, 0x5a, 255}); }),
              200);
}

// Behind the oven window stand cupcakes in the flavor's own cases: a flavor with blue
// cases shows blue ones there and one with purple cases purple ones, at every stage.
TEST_F(PictureContent, TheOvenWindowShowsTheFlavorsCases) {
    struct Case {
        const char* flavor;
        Rgba liner;
        Rgba other;  // a case colour that flavor has not
    };
    const Case cases[] = {{"Carrot", {0x8f, 0xd0, 0xfa, 255}, {0x9b, 0x6b, 0xe0, 255}},
                          {"Pumpkin", {0x9b, 0x6b, 0xe0, 255}, {0x8f, 0xd0, 0xfa, 255}}};
    for (const Case& c : cases) {
        for (int stage = 0; stage < 3; ++stage) {
            std::string name = std::string("flavor/") + c.flavor + "/" + c.flavor + "_oven" +
                               std::to_string(stage) + ".png";
            Picture window(name);
            ASSERT_TRUE(window.ok()) << name;
            int w = window.width(), h = window.height();
            EXPECT_GT(window.count(0, 0, w, h, [&](Rgba p) { return near(p, c.liner, 10); }), 300)
                << name;
            EXPECT_EQ(window.count(0, 0, w, h, [&](Rgba p) { return near(p, c.other, 10); }), 0)
                << name;
        }
    }
}

// What shows through a bite or between frosting strokes is the background behind the
// cupcake's middle: it must be the pattern the child sees around the cupcake, not a
// paler version of it.
TEST_F(PictureContent, DecorationBackgroundsAreAsBrightBehindTheCupcakeAsAroundIt) {
    int checked = 0;
    for (const assetbuilder::ManifestEntry& entry : assettest::manifest()) {
        if (entry.name.rfind("decoration/backgrounds/", 0) != 0)
            continue;
        Picture background(entry.name);
        ASSERT_TRUE(background.ok()) << entry.name;
        ++checked;
        int w = background.width(), h = background.height(), side = std::min(w, h) / 4;
        double middle = background.meanLevel(w / 2 - side / 2, h / 2 - side / 2, w / 2 + side / 2,
                                              h / 2 + side / 2);
        double corner = background.meanLevel(0, 0, side, side);
        EXPECT_NEAR(middle, corner, 6) << entry.name;
    }
    EXPECT_GT(checked, 0);
}
