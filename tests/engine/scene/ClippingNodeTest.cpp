#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};

// A 90 x 10 stencil picture in three bands of alpha: 255 (x 0..30), 100
// (x 30..60) and 0 (x 60..90). White, premultiplied.
Sprite* bandedStencil() {
    std::vector<uint8_t> pixels(90 * 10 * 4);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 90; ++x) {
            uint8_t alpha = x < 30 ? 255 : x < 60 ? 100 : 0;
            uint8_t* p = &pixels[(y * 90 + x) * 4];
            p[0] = p[1] = p[2] = p[3] = alpha;
        }
    }
    Sprite* sprite = Sprite::createWithTexture(Texture::createWithPixels(pixels.data(), 90, 10));
    sprite->setAnchorPoint({0, 0});
    return sprite;
}

// An opaque colour rectangle at (x, y) of size w x h.
ColorLayer* block(Color4B color, float x, float y, float w, float h) {
    ColorLayer* layer = ColorLayer::create(color, w, h);
    layer->setPosition(x, y);
    return layer;
}

}  // namespace

class ClippingNodeTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        director()->setDrawsEveryFrame(true);  // what a frame of the window costs
        scene_ = Scene::create();
        scene_->addChild(ColorLayer::create(kWhite));
        director()->runWithScene(scene_);
        frame();
    }
    // A clipping node at (x, y) with the banded stencil and a red child covering it.
    ClippingNode* clippedRed(float x, float y, float threshold, bool inverted) {
        ClippingNode* clip = ClippingNode::create(bandedStencil());
        clip->setAlphaThreshold(threshold);
        clip->setInverted(inverted);
        clip->setPosition(x, y);
        clip->addChild(block(kRed, -10, -10, 110, 30));
        return clip;
    }
    Scene* scene_ = nullptr;
};

TEST_F(ClippingNodeTest, AlphaThresholdDecidesWhichStencilPixelsCount) {
    struct Case {
        float threshold;
        bool inverted;
        Color4B opaque, partial, clear, outside;
    };
    const Case cases[] = {
        {0.0f, false, kRed, kRed, kWhite, kWhite},    // anything above 0 counts
        {0.5f, false, kRed, kWhite, kWhite, kWhite},  // 100/255 is at or below 0.5
        {100 / 255.f, false, kRed, kWhite, kWhite, kWhite},
        {1.0f, false, kRed, kRed, kRed, kWhite},  // no alpha test: the whole quad counts
        {0.0f, true, kWhite, kWhite, kRed, kRed},
        {0.5f, true, kWhite, kRed, kRed, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "threshold " << c.threshold << " inverted " << c.inverted);
        ClippingNode* clip = clippedRed(100, 100, c.threshold, c.inverted);
        scene_->addChild(clip);
        EXPECT_EQ(pixelAt(115, 105), c.opaque);
        EXPECT_EQ(pixelAt(145, 105), c.partial);
        EXPECT_EQ(pixelAt(175, 105), c.clear);
        EXPECT_EQ(pixelAt(195, 105), c.outside);
        scene_->removeChild(clip);
    }
}

TEST_F(ClippingNodeTest, StencilMovesWithTheNodeAndEntersTheStageWithIt) {
    ClippingNode* clip = clippedRed(100, 100, 0, false);
    clip->setScale(2);  // stencil x 100..160 opaque after scaling around (0, 0)
    scene_->addChild(clip);
    EXPECT_TRUE(clip->getStencil()->isRunning());
    EXPECT_EQ(pixelAt(155, 115), kRed);
    EXPECT_EQ(pixelAt(215, 115), kRed);  // alpha 100 band, x 160..220
    EXPECT_EQ(pixelAt(225, 115), kWhite);
    scene_->removeChild(clip);
    EXPECT_FALSE(clip->getStencil() && clip->getStencil()->isRunning());
}

TEST_F(ClippingNodeTest, NestedClippingIntersectsAndUnwinds) {
    // Outer: x 100..200; inner: y 100..150 (a 200 x 50 rectangle from x 50).
    ClippingNode* outer = ClippingNode::create(block(kWhite, 100, 0, 100, 400));
    ClippingNode* inner = ClippingNode::create(block(kWhite, 50, 100, 200, 50));
    inner->addChild(block(kRed, 0, 0, 400, 400));
    outer->addChild(inner);
    outer->addChild(block({0, 0, 255, 255}, 0, 300, 400, 50));  // after the inner level
    scene_->addChild(outer);
    scene_->addChild(block({0, 255, 0, 255}, 0, 380, 400, 20));  // after both: unclipped

    EXPECT_EQ(pixelAt(150, 125), kRed);
    EXPECT_EQ(pixelAt(75, 125), kWhite);   // inside inner, outside outer
    EXPECT_EQ(pixelAt(150, 175), kWhite);  // inside outer, outside inner
    EXPECT_EQ(pixelAt(150, 325), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(50, 325), kWhite);
    EXPECT_EQ(pixelAt(50, 390), (Color4B{0, 255, 0, 255}));
}

TEST_F(ClippingNodeTest, InvertedInsideNormalShowsTheRing) {
    ClippingNode* outer = ClippingNode::create(block(kWhite, 100, 100, 100, 100));
    ClippingNode* hole = ClippingNode::create(block(kWhite, 125, 125, 50, 50));
    hole->setInverted(true);
    hole->addChild(block(kRed, 0, 0, 400, 400));
    outer->addChild(hole);
    scene_->addChild(outer);
    EXPECT_EQ(pixelAt(110, 110), kRed);
    EXPECT_EQ(pixelAt(150, 150), kWhite);  // the hole
    EXPECT_EQ(pixelAt(90, 90), kWhite);    // outside the outer level
}

TEST_F(ClippingNodeTest, ClipsInsideACanvasWithTheCanvasOwnStencil) {
    // A window-level clip around the drawing; the canvas must not inherit it.
    ClippingNode* windowClip = ClippingNode::create(block(kWhite, 0, 0, 10, 10));
    RefPtr<RenderTarget> canvas = RenderTarget::create(100, 40);
    RefPtr<ClippingNode> inCanvas = clippedRed(5, 5, 0, false);
    struct PaintsCanvas : Node {
        RenderTarget* canvas;
        ClippingNode* clip;
        void draw(Renderer* renderer, const AffineTransform&) override {
            canvas->begin();
            clip->visit(renderer);
            canvas->end();
        }
    };
    auto* painter = makeAutoreleased<PaintsCanvas>();
    painter->canvas = canvas.get();
    painter->clip = inCanvas.get();
    windowClip->addChild(painter);
    windowClip->addChild(block(kRed, 0, 0, 400, 400));  // after the canvas: still clipped
    scene_->addChild(windowClip);
    frame();

    EXPECT_EQ(canvas->readPixel(10, 10), kRed);
    EXPECT_EQ(canvas->readPixel(40, 10), kRed);
    EXPECT_EQ(canvas->readPixel(70, 10), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(canvas->readPixel(3, 3), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(5, 5), kRed);
    EXPECT_EQ(pixelAt(50, 50), kWhite);
}

TEST_F(ClippingNodeTest, WithoutAStencilChildrenAreDrawnUnclipped) {
    ClippingNode* clip = ClippingNode::create();
    clip->addChild(block(kRed, 0, 0, 50, 50));
    scene_->addChild(clip);
    EXPECT_EQ(pixelAt(25, 25), kRed);
}

TEST_F(ClippingNodeTest, ClipsInsideAScrollViewsScissor) {
    ScrollView* view = ScrollView::create({100, 100});  // world x, y 20..120
    view->setPosition(20, 20);
    ClippingNode* clip = ClippingNode::create(block(kWhite, 50, 50, 150, 150));  // world 70..220
    clip->addChild(block(kRed, 0, 0, 300, 300));
    view->getContainer()->addChild(clip);
    scene_->addChild(view);
    EXPECT_EQ(pixelAt(100, 100), kRed);
    EXPECT_EQ(pixelAt(60, 100), kWhite);   // in the view, outside the stencil
    EXPECT_EQ(pixelAt(130, 100), kWhite);  // in the stencil, outside the view
    EXPECT_EQ(pixelAt(100, 130), kWhite);
}

TEST_F(ClippingNodeTest, EachLevelLeavesTheStencilClearForTheNext) {
    // A level writes and clears its bit only around its own stencil; an inverted
    // level drawn after it, elsewhere, must still show over the first one's area.
    constexpr Color4B kBlue{0, 0, 255, 255};
    ClippingNode* first = ClippingNode::create(block(kWhite, 20, 20, 40, 40));
    first->addChild(block(kBlue, 0, 0, 400, 400));
    ClippingNode* second = ClippingNode::create(block(kWhite, 200, 200, 40, 40));
    second->setInverted(true);
    second->addChild(block(kRed, 0, 0, 400, 400));
    scene_->addChild(first);
    scene_->addChild(second);
    for (int round = 0; round < 2; ++round) {  // the second frame starts from the first's stencil
        SCOPED_TRACE(round);
        frame();
        EXPECT_EQ(pixelAt(40, 40), kRed);      // inside the first stencil
        EXPECT_EQ(pixelAt(220, 220), kWhite);  // the hole
        EXPECT_EQ(pixelAt(300, 100), kRed);
        first->setPosition(100, 0);
    }
    EXPECT_EQ(pixelAt(140, 40), kRed);
}

TEST_F(ClippingNodeTest, LevelsReachingOffTheWindowLeaveItsStencilClearToo) {
    constexpr Color4B kBlue{0, 0, 255, 255};
    ClippingNode* straddling = ClippingNode::create(block(kWhite, -20, 20, 60, 40));
    straddling->addChild(block(kBlue, -100, 0, 400, 400));
    ClippingNode* away = ClippingNode::create(block(kWhite, -300, 20, 40, 40));
    away->addChild(block(kBlue, -400, 0, 400, 400));
    ClippingNode* inverted = ClippingNode::create(block(kWhite, 200, 200, 40, 40));
    inverted->setInverted(true);
    inverted->addChild(block(kRed, 0, 0, 400, 400));
    scene_->addChild(straddling);
    scene_->addChild(away);
    scene_->addChild(inverted);
    frame();
    EXPECT_EQ(pixelAt(10, 40), kRed);  // the straddling stencil's part on the window
    EXPECT_EQ(pixelAt(100, 40), kRed);
    EXPECT_EQ(pixelAt(220, 220), kWhite);  // the hole
}

TEST_F(ClippingNodeTest, AStencilThatDrawsNothingShowsNothingOrEverything) {
    ClippingNode* normal = ClippingNode::create(Node::create());
    normal->addChild(block(kRed, 0, 0, 100, 100));
    ClippingNode* inverted = ClippingNode::create(Node::create());
    inverted->setInverted(true);
    inverted->addChild(block(kRed, 200, 200, 100, 100));
    scene_->addChild(normal);
    scene_->addChild(inverted);
    EXPECT_EQ(pixelAt(50, 50), kWhite);
    EXPECT_EQ(pixelAt(250, 250), kRed);
}
