/*
 * Checks how text labels measure, wrap, align and tint themselves, using a real font. Sizes come
 * from the label itself; where the glyphs land is found by drawing the label alone on a
 * transparent canvas and taking the bounds of the pixels that have alpha. The canvas helper moves
 * the label to the canvas origin, so a test that also shows it in the window has to position it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// This font must be installed on the machine running the tests; copying it in SetUp throws if it
// is absent.
const char* kSystemFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// The rectangle (canvas points, y up) holding every pixel with alpha.
Rect inkBounds(RenderTarget* canvas) {
    std::vector<uint8_t> pixels = canvas->readPixels();  // top row first
    int w = canvas->getPixelsWide(), h = canvas->getPixelsHigh();
    // The bounds start inverted, so the first inked pixel sets all four, and maxX stays -1 when
    // there is none.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            // Byte 3 of each pixel is alpha. Faint antialiased edges count as ink too, since only
            // 0 is skipped.
            if (pixels[(static_cast<size_t>(row) * w + x) * 4 + 3] == 0)
                continue;
            int y = h - 1 - row;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0)
        return {};
    // Both extremes are inclusive, hence the + 1: ink only in column 5 gives x 5 and width 1.
    return Rect(static_cast<float>(minX), static_cast<float>(minY),
                static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1));
}

}  // namespace

class LabelTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        font_ = dataDir() + "Comfortaa-Bold.ttf";
        // Without an overwrite option copy_file throws when the target exists, so the data
        // directory must not hold this font yet.
        std::filesystem::copy_file(kSystemFont, font_);
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        frame();
    }
    // Draws `label` with its lower-left corner at the origin of a canvas its size.
    RenderTarget* drawAlone(Label* label) {
        Size size = label->getContentSize();
        RenderTarget* canvas =
            RenderTarget::create(static_cast<int>(size.width), static_cast<int>(size.height));
        // The anchor and position are overwritten and not restored. With the anchor at (0, 0),
        // canvas coordinates equal the label's own, which the margin checks rely on.
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 0);
        canvas->begin();
        label->visit(director()->getRenderer());
        canvas->end();
        return canvas;
    }
    Scene* scene_ = nullptr;
    std::string font_;
};

TEST_F(LabelTest, UnboxedTextTakesItsOwnSizeAndGrowsWithLines) {
    Label* one = Label::createWithTTF("Cupcake", font_, 30);
    ASSERT_TRUE(one->hasFont());
    // Kept as a copy, because setString() below changes the label's size.
    Size line = one->getContentSize();
    EXPECT_GT(line.width, 60);
    EXPECT_GE(line.height, 30);
    EXPECT_LT(line.height, 60);
    EXPECT_EQ(one->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Label* two = Label::createWithTTF("Cupcake\nCupcake", font_, 30);
    // The tolerance of 30 percent of a line leaves room for line spacing that differs from the
    // height of a single line.
    EXPECT_NEAR(two->getContentSize().height, 2 * line.height, line.height * 0.3);
    EXPECT_NEAR(two->getContentSize().width, line.width, 1);

    one->setString("Cupcake Cupcake");
    EXPECT_GT(one->getContentSize().width, 1.8f * line.width);
    Rect ink = inkBounds(drawAlone(one));
    EXPECT_GT(ink.size.width, 1.5f * line.width);
}

TEST_F(LabelTest, BoxedTextWrapsAndAlignsInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        bool nearLeft, nearRight, nearTop, nearBottom;
    };
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, true, false, true, false},
        {TextHAlignment::Right, TextVAlignment::Bottom, false, true, false, true},
        {TextHAlignment::Center, TextVAlignment::Center, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "h " << static_cast<int>(c.h) << " v " << static_cast<int>(c.v));
        Label* label = Label::createWithTTF("Hi", font_, 20, Size(200, 100), c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(200, 100));
        Rect ink = inkBounds(drawAlone(label));
        ASSERT_GT(ink.size.width, 0);
        // Margins between the ink and each edge of the 200 x 100 box. Ink from x 5 to 25, for
        // example, gives left 5 and right 175.
        float left = ink.getMinX(), right = 200 - ink.getMaxX();
        float bottom = ink.getMinY(), top = 100 - ink.getMaxY();
        EXPECT_EQ(left < 10, c.nearLeft) << left;
        EXPECT_EQ(right < 10, c.nearRight) << right;
        EXPECT_EQ(top < 15, c.nearTop) << top;
        EXPECT_EQ(bottom < 15, c.nearBottom) << bottom;
        // Only the centred case gets here. The vertical tolerance is wider because the ink of "Hi"
        // need not sit in the middle of its line.
        if (!c.nearLeft && !c.nearRight) {
            EXPECT_NEAR(left, right, 3);
            EXPECT_NEAR(top, bottom, 8);
        }
    }

    // Long text wraps at the box width onto several lines, and what overflows is cut off.
    Label* wrapped = Label::createWithTTF("Your cupcake has been added to your favorite!", font_,
                                          25, Size(160, 200));
    // Ink taller than three times the font size cannot come from a single line, so the text must
    // have wrapped.
    Rect ink = inkBounds(drawAlone(wrapped));
    EXPECT_LE(ink.getMaxX(), 160);
    EXPECT_GT(ink.size.height, 3 * 25);
    Label* cut = Label::createWithTTF("Your cupcake has been added to your favorite!", font_, 25,
                                      Size(160, 30));
    // The box is lower than the wrapped text needs, and the label keeps the box size instead of
    // growing.
    EXPECT_EQ(cut->getContentSize(), Size(160, 30));
}

TEST_F(LabelTest, ColourTintsTheText) {
    scene_->addChild(ColorLayer::create({255, 255, 255, 255}));
    Label* label = Label::createWithTTF("IIIIII", font_, 60);
    label->setColor({0, 0, 255});
    label->setPosition(320, 480);
    scene_->addChild(label);
    // Measuring on a canvas first avoids hard-coding glyph positions. It also replaces the
    // position set above; after the move below, canvas x corresponds to window x 100 + x.
    RefPtr<RenderTarget> canvas = drawAlone(label);
    Rect ink = inkBounds(canvas.get());
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    // The middle of the first stroke is solid: blue on white.
    Color4B stroke{};
    for (float x = ink.getMinX(); x < ink.getMaxX() && stroke.r != 0; ++x)
        stroke = pixelAt(100 + x + 0.5f, 100 + ink.getMidY());
    EXPECT_EQ(stroke, (Color4B{0, 0, 255, 255}));
    // This point is left of and below the label's corner at (100, 100), so the white layer shows
    // unchanged.
    EXPECT_EQ(pixelAt(90, 90), (Color4B{255, 255, 255, 255}));
}

TEST_F(LabelTest, EmptyTextAndMissingFontsGiveEmptyLabels) {
    // Without a box the size follows the text, down to nothing. With one, the size is the box
    // whatever the text, and the ink alone shows whether setString() took effect.
    Label* empty = Label::createWithTTF("", font_, 25);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    Label* emptyBox = Label::createWithTTF("", font_, 25, Size(326, 90));
    EXPECT_EQ(emptyBox->getContentSize(), Size(326, 90));
    emptyBox->setString("Now with text");
    EXPECT_EQ(emptyBox->getContentSize(), Size(326, 90));
    EXPECT_GT(inkBounds(drawAlone(emptyBox)).size.width, 0);
    emptyBox->setString("");
    EXPECT_EQ(inkBounds(drawAlone(emptyBox)).size.width, 0);

    testsupport::LogCapture logs;
    Label* missing = Label::createWithTTF("Hello", "fonts/none.ttf", 25);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->hasFont());
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    // A label without a font accepts new text but stays empty, and it must not log again: the
    // single line counted below is from its creation.
    missing->setString("Still nothing");
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.count("fonts/none.ttf"), 1);

    // Cleared so that the next count covers the broken file alone.
    logs.clear();
    const std::string broken = dataDir() + "broken.ttf";
    // This file exists but holds picture data, so loading fails on its content rather than on a
    // missing path.
    ASSERT_TRUE(testsupport::writePicture(broken, 4, 4, {0, 0, 0, 0}));  // not a font
    EXPECT_FALSE(Label::createWithTTF("Hello", broken, 25)->hasFont());
    EXPECT_EQ(logs.lines().size(), 1u);
}
