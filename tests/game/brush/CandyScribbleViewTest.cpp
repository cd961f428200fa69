#include "brush/CandyScribbleView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brush/Scribble.h"
#include "core/VisibleRect.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/game/brush/PicturePixels.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;
using testsupport::countMismatches;
using testsupport::pictureOf;
using testsupport::Pixels;
using testsupport::pixelsOf;

namespace {

constexpr const char* kFrosting = "decoration/frosting/frosting01.png";
constexpr Color4B kClear{0, 0, 0, 0};
// The coating canvas is centred at (316, 512) in the view: its lower-left corner.
const Vec2 kCanvasOrigin{316 - 380 / 2, 512 - 300 / 2};

}  // namespace

class CandyScribbleViewTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        CandyScribbleView::resetHint();
        scene_ = Scene::create();
        holder_ = Layer::create();  // stands for the composition placed at the design offset
        scene_->addChild(holder_);
        view_ = CandyScribbleView::create();
        holder_->addChild(view_);
        director()->runWithScene(scene_);
        frame();
        brush_ = pictureOf(Sprite::create("solid_brush.png"));
        frosting_ = pictureOf(Sprite::create(kFrosting));
        ASSERT_EQ(brush_.width, 64) << "solid_brush.png is missing";
        ASSERT_EQ(frosting_.width, 380) << kFrosting << " is missing";
    }
    void TearDown() override {
        VisibleRect::s_DesignOffset = {};
        GameFixture::TearDown();
    }
    // The coating canvas after dabs centred at `centres` (canvas points, whole numbers):
    // the frosting wherever a dab's brush pixel is not transparent, clear elsewhere.
    std::function<Color4B(int, int)> dabs(std::vector<Vec2> centres) const {
        return [this, centres](int x, int row) {
            int up = frosting_.height - 1 - row;
            for (Vec2 c : centres) {
                int bx = x - (static_cast<int>(c.x) - brush_.width / 2);
                int by = static_cast<int>(c.y) + brush_.height / 2 - 1 - up;
                if (brush_.at(bx, by).a > 0)
                    return frosting_.at(x, row);
            }
            return kClear;
        };
    }
    void expectCanvas(RenderTarget* canvas, const std::function<Color4B(int, int)>& expected) {
        ASSERT_NE(canvas, nullptr);
        std::string first;
        EXPECT_EQ(countMismatches(pixelsOf(canvas), expected, 1, &first), 0) << first;
    }
    // A world point over canvas point (x, y) of `view_`.
    Vec2 over(float x, float y) const {
        return view_->convertToWorldSpace(kCanvasOrigin + Vec2(x, y));
    }

    Scene* scene_ = nullptr;
    Layer* holder_ = nullptr;
    CandyScribbleView* view_ = nullptr;
    Pixels brush_, frosting_;
};

TEST_F(CandyScribbleViewTest, ATapPaintsExactlyOneDabOfTheFrostingAtTheTapPoint) {
    // On a 2:3 screen, and on a tall one where the composition sits at the design offset.
    for (Vec2 offset : {Vec2(0, 0), Vec2(0, 231)}) {
        SCOPED_TRACE(testing::Message() << "design offset y " << offset.y);
        VisibleRect::s_DesignOffset = offset;
        holder_->setPosition(offset);
        view_->updateScribble(kFrosting);
        EXPECT_EQ(view_->getRtx(), view_->getCanvas());
        EXPECT_EQ(view_->getCanvas()->getPosition(), Vec2(316, 512));
        Vec2 at = over(190, 150);
        tap(at.x, at.y);
        expectCanvas(view_->getRtx(), dabs({{190, 150}}));
        // On screen the frosting shows upright where it was uncovered.
        for (Vec2 p : {Vec2(190, 150), Vec2(175, 165), Vec2(205, 138)}) {
            Color4B shown = pixelAt(over(p.x, p.y).x, over(p.x, p.y).y);
            Color4B painted = frosting_.at(static_cast<int>(p.x), 299 - static_cast<int>(p.y));
            EXPECT_NEAR(shown.r, painted.r, 2) << p.x << ", " << p.y;
            EXPECT_NEAR(shown.g, painted.g, 2) << p.x << ", " << p.y;
        }
    }
}

TEST_F(CandyScribbleViewTest, ADragPaintsFromTheFingerBackToWhereItWas) {
    view_->updateScribble(kFrosting);
    Vec2 a = over(124, 150), b = over(204, 150);
    touchDown(a.x, a.y);
    touchMove(b.x, b.y);
    touchUp(b.x, b.y);
    // The touch's dab at a, then the segment from b towards a, 16 points apart, a excluded.
    expectCanvas(view_->getRtx(),
                 dabs({{124, 150}, {204, 150}, {188, 150}, {172, 150}, {156, 150}, {140, 150}}));
}

TEST_F(CandyScribbleViewTest, TheFirstFrostingOfARunBringsTheHintHandAndTheFirstTouchSendsItAway) {
    EXPECT_EQ(CandyScribbleView::getHand(), nullptr);
    view_->updateScribble(kFrosting);
    Sprite* hand = CandyScribbleView::getHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getParent(), view_);
    EXPECT_EQ(hand->getLocalZOrder(), 10);
    EXPECT_EQ(hand->getPosition(), Vec2(216, 362));
    step(0.5f);
    EXPECT_NEAR(hand->getPositionX(), 416, 1);
    EXPECT_NEAR(hand->getPositionY(), 612, 1);
    step(1.0f);  // back, then a rest of half a second
    EXPECT_NEAR(hand->getPositionX(), 216, 1);
    EXPECT_NEAR(hand->getPositionY(), 362, 1);

    Vec2 at = over(190, 150);
    tap(at.x, at.y);
    EXPECT_EQ(CandyScribbleView::getHand(), nullptr);
    EXPECT_EQ(view_->getChildrenCount(), 2u);  // the placeholder and the coating canvas

    // A second frosting, in this view or a new one, shows no hand.
    view_->updateScribble(kFrosting);
    CandyScribbleView* next = CandyScribbleView::create();
    holder_->addChild(next);
    next->updateScribble(kFrosting);
    EXPECT_EQ(CandyScribbleView::getHand(), nullptr);
}

TEST_F(CandyScribbleViewTest, ATouchBeforeAnyFrostingPaintsOnlyThePlaceholderAndRemovesTheHand) {
    CandyScribbleView* shown = CandyScribbleView::create();  // a view showing the hint
    holder_->addChild(shown);
    shown->updateScribble(kFrosting);
    ASSERT_NE(CandyScribbleView::getHand(), nullptr);

    view_->openScribble();
    RenderTarget* placeholder = view_->getCanvas();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getPosition(), Vec2(322, 445));
    EXPECT_EQ(placeholder->getPixelsWide(), 2);
    EXPECT_EQ(placeholder->getPixelsHigh(), 2);
    tap(322, 445);
    expectCanvas(placeholder, [](int, int) { return kClear; });  // an empty picture uncovered
    EXPECT_EQ(CandyScribbleView::getHand(), nullptr);
    EXPECT_EQ(view_->getRtx(), nullptr);
    EXPECT_EQ(view_->getCanvas(), placeholder);
    EXPECT_EQ(view_->getChildrenCount(), 1u);
}

// What a view draws each frame: the placeholder stays transparent, so only
// the coating canvas is drawn once a frosting is chosen, and nothing before.
TEST_F(CandyScribbleViewTest, DrawsOnlyTheCoatingCanvas) {
    Renderer* renderer = director()->getRenderer();
    auto quadsDrawn = [&] {
        size_t first = renderer->queuedCount();
        view_->visit(renderer, AffineTransform::identity());
        size_t quads = renderer->queuedCount() - first;
        renderer->dropQueuedSince(first);
        return quads;
    };
    tap(322, 445);
    EXPECT_EQ(quadsDrawn(), 0u);
    view_->updateScribble(kFrosting);
    view_->forbidScribble();  // takes the hint hand away
    EXPECT_EQ(quadsDrawn(), 1u);
}

TEST_F(CandyScribbleViewTest, AMissingCoatingPictureGivesABlankCoatingThatCanBeTouched) {
    view_->updateScribble("decoration/frosting/no such frosting.png");
    ASSERT_NE(view_->getRtx(), nullptr);
    EXPECT_EQ(view_->getRtx()->getPixelsWide(), 2);
    tap(316, 512);
    tap(100, 100);
    EXPECT_EQ(view_->getChildrenCount(), 2u);
}

TEST_F(CandyScribbleViewTest, ForbiddenTouchesPaintNothingAndOpeningAgainPaints) {
    view_->updateScribble(kFrosting);
    EventDispatcher* dispatcher = director()->getEventDispatcher();
    view_->forbidScribble();
    EXPECT_EQ(CandyScribbleView::getHand(), nullptr);  // forbidding also ends the hint
    EXPECT_FALSE(CandyScribbleView::getListener()->isRegistered());
    frame();  // the listener is kept while it is off the dispatcher
    Vec2 at = over(190, 150);
    tap(at.x, at.y);
    expectCanvas(view_->getRtx(), [](int, int) { return kClear; });

    view_->openScribble();
    size_t listeners = dispatcher->getListenerCount();
    view_->openScribble();  // never registered twice
    EXPECT_EQ(dispatcher->getListenerCount(), listeners);
    tap(at.x, at.y);
    expectCanvas(view_->getRtx(), dabs({{190, 150}}));
}

TEST_F(CandyScribbleViewTest, PaintingTouchesGoOnToTheListenersBelow) {
    view_->updateScribble(kFrosting);
    Layer* below = Layer::create();
    holder_->addChild(below, -1);
    int began = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&began](Touch*, Event*) { return ++began > 0; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    Vec2 at = over(190, 150);
    tap(at.x, at.y);
    EXPECT_EQ(began, 1);
    expectCanvas(view_->getRtx(), dabs({{190, 150}}));
}

TEST_F(CandyScribbleViewTest, ARemovedViewTakesItsHintHandAlong) {
    view_->updateScribble(kFrosting);
    ASSERT_NE(CandyScribbleView::getHand(), nullptr);
    view_->removeFromParent();  // as when the cupcake is reset
    frame();
    EXPECT_EQ(CandyScribbleView::getHand(), nullptr);
    CandyScribbleView* next = CandyScribbleView::create();
    holder_->addChild(next);
    next->forbidScribble();
    next->openScribble();
    tap(316, 512);
    EXPECT_EQ(CandyScribbleView::getListener()->getAssociatedNode(), next);
}

TEST_F(CandyScribbleViewTest, AFingerFlungFarOffPaintsOnlyWhereItCrossedTheCanvas) {
    view_->updateScribble(kFrosting);
    // Down on the canvas, then one move reported a billion points away: the
    // segment back to the finger is cut at the canvas (well under a second of
    // work, no huge list of dabs) and paints the row it crossed.
    Vec2 a = over(190, 150);
    touchDown(a.x, a.y);
    touchMove(1e9f, a.y);
    touchMove(-1e9f, -1e9f);
    touchUp(-1e9f, -1e9f);
    // The finger's row is uncovered from the finger to the canvas's right edge.
    Pixels canvas = pixelsOf(view_->getRtx());
    int uncovered = 0;
    for (int x = 200; x < 380; ++x) {
        EXPECT_EQ(canvas.at(x, 149).a, frosting_.at(x, 149).a) << x;
        uncovered += canvas.at(x, 149).a > 0;
    }
    EXPECT_GT(uncovered, 100);
}

TEST_F(CandyScribbleViewTest, ATouchThatBeginsOffTheScreenIsNotFollowed) {
    view_->updateScribble(kFrosting);
    Vec2 a = over(190, 150);
    touchDown(-5000, 480);
    touchMove(a.x, a.y);
    touchUp(a.x, a.y);
    expectCanvas(view_->getRtx(), [](int, int) { return kClear; });
    EXPECT_EQ(CandyScribbleView::getHand(), nullptr);  // it still sends the hint away
}
