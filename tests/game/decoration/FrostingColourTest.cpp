// Frosting colours: a dot of the colour row paints the strokes after it in
// its colour, shaded as the frosting is; the choice is an undo step, and the
// share screen's favorite shows it.
#include <gtest/gtest.h>

#include <algorithm>

#include "decoration/ColourRow.h"
#include "decoration/FrostingColours.h"
#include "engine/scene/RenderTarget.h"
#include "share/ShareLayer.h"
#include "tests/game/decoration/DecorationScreen.h"
#include "brush/CandyScribbleView.h"

using namespace engine;

namespace {

constexpr int kPinkFrosting = 1;  // frosting02: pink, no toppings
constexpr int kBlue = 5;          // the colour row's blue dot
constexpr float kOwnStrokeY = 470, kBlueStrokeY = 560;

// Alpha above 200 rules out bare or thinly covered canvas. Blue must lead red by more than 60, so
// (100, 150, 200) passes and (150, 150, 200) does not; green is ignored.
bool isBluish(Color4B c) {
    return c.a > 200 && c.b > c.r + 60;
}
// Needs red ahead of blue, so no pixel can pass both this and isBluish.
bool isPinkish(Color4B c) {
    return c.a > 200 && c.r > c.b + 20;
}
// The weights add up to 1000, so the result stays within 0 to 255 and a grey of 128 gives 128.
int lightness(Color4B c) {
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

}  // namespace

class FrostingColourTest : public DecorationLayerTest {
  protected:
    void SetUp() override {
        DecorationLayerTest::SetUp();
        tapType(kFrosting);
        tapUnit(kPinkFrosting);
        step(0.2f);
    }
    ColourRow* row() const {
        return testsupport::childByTag<ColourRow>(screen_, DecorationLayer::kColourRowTag);
    }
    void tapDot(int index) {
        Vec2 at = row()->dotCentre(index);
        tap(at.x, at.y);
        frame();
    }
    void strokeAt(float y) { drag({220, y}, {420, y}, 12); }
    // Reads the current coat's canvas at world point `p`, converted to the canvas's own space
    // first. The coat must have a canvas, so a frosting has to be chosen before the call, as SetUp
    // does.
    Color4B coat(Vec2 p) {
        RenderTarget* canvas = MakeLayer::getScribbleLayer()->getRtx();
        Vec2 local = canvas->convertToNodeSpace(p);
        return canvas->readPixel(static_cast<int>(local.x), static_cast<int>(local.y));
    }
};

TEST_F(FrostingColourTest, ADotPaintsTheNextStrokesInItsColourWithTheirShading) {
    ASSERT_TRUE(row()->isVisible());
    EXPECT_EQ(row()->getChosen(), FrostingColours::kOwn);
    strokeAt(kOwnStrokeY);
    tapDot(kBlue);
    EXPECT_EQ(make_->getColour(), kBlue);
    EXPECT_EQ(row()->getChosen(), kBlue);
    EXPECT_EQ(make_->getHistory().newest(), UndoHistory::Change::Colour);
    strokeAt(kBlueStrokeY);
    // A vertical stroke across the tiers, 60 to the right of the x = 320 column where the two
    // level strokes are checked.
    drag({380, 420}, {380, 660}, 12);

    EXPECT_TRUE(isPinkish(coat({320, kOwnStrokeY}))) << "the first stroke changed colour";
    EXPECT_TRUE(isBluish(coat({320, kBlueStrokeY})));
    // Shaded, not flat: down the frosting's tiers the blue runs lighter and darker.
    int lightest = 0, darkest = 255;
    // Takes 41 samples up the stroke and skips those that are not blue. If none were blue, the
    // difference would be 0 - 255 = -255, so the check below would fail rather than pass on no
    // data.
    for (float y = 420; y <= 660; y += 6) {
        Color4B c = coat({380, y});
        if (!isBluish(c))
            continue;
        lightest = std::max(lightest, lightness(c));
        darkest = std::min(darkest, lightness(c));
    }
    EXPECT_GT(lightest - darkest, 20) << "a flat tint";

    tapNode(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag));
    ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }, 7));
    frame();
    RenderTarget* favorite = runningLayer<ShareLayer>()->screenShot();
    ASSERT_NE(favorite, nullptr);
    // The favorite is read at the strokes' window coordinates without conversion, so this also
    // checks that the cake keeps its place in the picture.
    EXPECT_TRUE(isBluish(favorite->readPixel(320, static_cast<int>(kBlueStrokeY))));
    EXPECT_TRUE(isPinkish(favorite->readPixel(320, static_cast<int>(kOwnStrokeY))));
}

TEST_F(FrostingColourTest, TheChoiceIsAnUndoStep) {
    tapDot(kBlue);
    strokeAt(kBlueStrokeY);
    ASSERT_TRUE(isBluish(coat({320, kBlueStrokeY})));
    tapDot(kBlue);  // the colour already: no step
    // A second colour step would make Colour the newest change here.
    EXPECT_EQ(make_->getHistory().newest(), UndoHistory::Change::Stroke);

    Node* undo = testsupport::childByTag<engine::Button>(screen_, DecorationLayer::kUndoTag);
    // Steps come back newest first: this tap takes the stroke, the next one the colour choice.
    tapNode(undo);
    EXPECT_EQ(coat({320, kBlueStrokeY}).a, 0) << "the stroke is not taken back";
    tapNode(undo);
    frame();
    EXPECT_EQ(make_->getColour(), FrostingColours::kOwn);
    EXPECT_EQ(row()->getChosen(), FrostingColours::kOwn);
    // Painting again shows that the brush itself went back to the frosting's own colour, not just
    // the reported choice.
    strokeAt(kBlueStrokeY);
    EXPECT_TRUE(isPinkish(coat({320, kBlueStrokeY})));
}

// The row is there only while a frosting can be painted.
TEST_F(FrostingColourTest, TheRowShowsOnlyWhileAFrostingCanBePainted) {
    EXPECT_TRUE(row()->isVisible());
    tapType(kSprinkles);
    EXPECT_FALSE(row()->isVisible()) << "shown over the open panel";
    tapUnit(0);
    frame();
    EXPECT_TRUE(row()->isVisible());
    // Called directly, so there is no dialog to answer; the frame after it lets the row follow.
    make_->reset();
    frame();
    EXPECT_FALSE(row()->isVisible()) << "shown over the plain cake";
}
