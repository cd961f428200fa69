/*
 * Exercises a scroll view with simulated touches and stepped frames, covering offset limits, drag
 * detection, coasting, bouncing, animated offsets, pinch zoom and clipping. A touch has to travel
 * past a threshold that depends on the DPI before it scrolls, and what the finger does at the lift
 * decides whether the view coasts. Tests read the content offset straight after a touch, or step
 * time forward until the motion has ended. The offset is the container's position in the view, so
 * it is zero or negative while taller content stays within its bounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/View.h"
#include "engine/platform/Device.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

// Counts what a scroll view reports.
struct CountingDelegate : ScrollViewDelegate {
    void didScroll(ScrollView*) override { ++scrolls; }
    void didZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

}  // namespace

class ScrollViewTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        frame();
    }

    // A 400 x 400 view at (100, 100) over a 400 x 1200 container.
    ScrollView* addView(ScrollView::Direction direction = ScrollView::Direction::Vertical) {
        // With this container the vertical offset runs from 400 - 1200 = -800, which shows the top
        // of the content, to 0, which shows the bottom.
        ScrollView* view = ScrollView::create({400, 400});
        view->setPosition(100, 100);
        view->setDirection(direction);
        view->getContainer()->setContentSize({400, 1200});
        view->setDelegate(&delegate_);
        scene_->addChild(view);
        return view;
    }

    Scene* scene_ = nullptr;
    CountingDelegate delegate_;
};

TEST_F(ScrollViewTest, OffsetBoundsFollowTheContainer) {
    ScrollView* view = addView();
    EXPECT_EQ(view->getContentSize(), Size(400, 400));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -800));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    view->setContentOffset({0, -300});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    EXPECT_EQ(view->getContainer()->getPosition(), Vec2(0, -300));
    EXPECT_EQ(delegate_.scrolls, 1);
    view->setContentOffset({0, 150});  // bouncing views take any offset
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 150));
    view->setBounceable(false);
    view->setContentOffset({0, 150});
    // Without bouncing, 150 is clamped to the upper bound 0, and -5000 below to the lower bound
    // -800.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setContentOffset({0, -5000});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
}

TEST_F(ScrollViewTest, TapWithinTheThresholdVersusDrag) {
    struct Case {
        int dpi;
        float move;
        bool drags;
    };
    // 7/160 inch: 7 points at 160 DPI (one pixel per point here), 14 at 320.
    for (Case c : {Case{160, 6.5f, false}, Case{160, 7.5f, true}, Case{320, 13, false},
                   Case{320, 15, true}}) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.move << " points");
        Device::setDPI(c.dpi);
        ScrollView* view = addView();
        view->setContentOffset({0, -400});
        touchDown(300, 300);
        EXPECT_TRUE(view->isDragging());
        touchMove(300, 300 + c.move);
        EXPECT_EQ(view->isTouchMoved(), c.drags);
        // The move that crosses the threshold only starts the drag. Scrolling is counted from that
        // point on.
        EXPECT_EQ(view->getContentOffset(), Vec2(0, -400)) << "no jump by the threshold";
        touchMove(300, 350);
        // With a first move of 7.5 the second one covers 42.5, giving -357.5. In the cases that do
        // not drag yet, the move to 350 is itself the one that crosses the threshold, so the
        // offset stays at -400.
        float expected = c.drags ? -400 + 50 - c.move : -400;
        EXPECT_FLOAT_EQ(view->getContentOffset().y, expected);
        touchUp(300, 350);
        EXPECT_FALSE(view->isDragging());
        EXPECT_FALSE(view->isTouchMoved());
        // Each case adds its own view at the same place, so the old one must go before the next
        // touch.
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, DragsOnlyAlongItsDirection) {
    ScrollView* view = addView(ScrollView::Direction::Horizontal);
    view->getContainer()->setContentSize({1200, 400});
    touchDown(400, 300);
    touchMove(380, 280);  // past the threshold
    // This step is -80 on both axes. The horizontal view takes the x part and drops the y part.
    touchMove(300, 200);
    EXPECT_EQ(view->getContentOffset(), Vec2(-80, 0));
    touchUp(300, 200);
}

TEST_F(ScrollViewTest, AMoveAcrossItsDirectionIsADragThatScrollsNothing) {
    ScrollView* view = addView();
    view->setContentOffset({0, -400});
    touchDown(300, 300);
    // Travel across the scroll direction counts towards the threshold too: 40 sideways makes this
    // a drag although it rises by only 2.
    touchMove(340, 302);
    EXPECT_TRUE(view->isTouchMoved());
    // The finger goes 40 sideways and 8 up. Only the 8 reaches the offset, so -400 becomes -392.
    touchMove(380, 310);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -392));
    touchUp(380, 310);
}

TEST_F(ScrollViewTest, HiddenViewsIgnoreTouches) {
    ScrollView* view = addView();
    view->setVisible(false);
    drag({300, 300}, {300, 400});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setVisible(true);
    Node* parent = Node::create();
    scene_->addChild(parent);
    // Holds a reference while the view is between parents, so that removing it from the scene
    // cannot destroy it.
    RefPtr<ScrollView> keep(view);
    view->removeFromParent();
    parent->addChild(view);
    // The view itself is visible again here. Hiding an ancestor must stop its touches just the
    // same.
    parent->setVisible(false);
    drag({300, 300}, {300, 200});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(delegate_.scrolls, 0);
    drag({50, 50}, {50, 200});  // outside the view
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AHiddenViewDoesNotStickToAFinishedTouch) {
    ScrollView* view = addView();
    touchDown(300, 300);
    // The finger lifts while the view is hidden. Were it still tracked afterwards, the next finger
    // would count as the second one of a pinch and would not scroll.
    view->setVisible(false);
    touchUp(300, 300);
    view->setVisible(true);
    drag({300, 300}, {300, 200});
    EXPECT_LT(view->getContentOffset().y, -50) << "the next drag still scrolls";
}

TEST_F(ScrollViewTest, AnimatedOffsetReachesItsTargetAtItsDuration) {
    ScrollView* view = addView();
    view->setContentOffset({0, -400});
    view->setContentOffsetInDuration({0, 100}, 0.5f);  // past the end: not clamped
    step(0.25f);
    // The motion is linear: halfway from -400 to 100 is -150.
    EXPECT_NEAR(view->getContentOffset().y, -150, 0.5f);
    EXPECT_TRUE(view->isAnimatingOffset());
    // Stops one frame short of the end, so that the next single frame has to land exactly on the
    // target.
    step(0.25f - kFrame);
    EXPECT_LT(view->getContentOffset().y, 100);
    frame();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 100));
    EXPECT_FALSE(view->isAnimatingOffset());
    // Offset 100 lies past the bound of 0. A drag released there would spring back, but an offset
    // set by code stays.
    step(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 100)) << "the view stays where it was sent";

    // A sequence of waits and scrolls on the screen, each starting when it is reached.
    scene_->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([view] {
                                            view->setContentOffsetInDuration({0, -400}, 0.5f);
                                        })}));
    // Uses up the delay only. The scroll starts at its end, so the offset has not moved yet.
    step(0.5f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 100));
    step(0.5f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
    int scrolls = delegate_.scrolls;
    // The second argument asks for an animated move, which lasts `kBounceDuration`. The extra
    // frame below lets it finish, and the delegate hears about scrolling on the way.
    view->setContentOffset({0, -200}, true);
    step(ScrollView::kBounceDuration + kFrame);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
    EXPECT_GT(delegate_.scrolls, scrolls);
}

TEST_F(ScrollViewTest, DecelerationCoastsAndStopsWhenTheViewIsUnscheduled) {
    ScrollView* view = addView();
    // Starting at the lower bound leaves 800 points of room for the fling to coast upward.
    view->setContentOffset({0, -800});
    drag({300, 150}, {300, 350}, 10);  // a fling upward: offset grows
    float released = view->getContentOffset().y;
    EXPECT_TRUE(view->isDecelerating());
    step(0.1f);
    float coasted = view->getContentOffset().y;
    EXPECT_GT(coasted, released);
    // Coasting runs on a scheduled callback, so unscheduling also has to end the decelerating
    // state. Otherwise the view would claim to move while its offset stands still.
    view->unscheduleAllCallbacks();
    EXPECT_FALSE(view->isDecelerating());
    step(1);
    EXPECT_EQ(view->getContentOffset().y, coasted);

    // Left alone, coasting slows down and ends.
    drag({300, 150}, {300, 250}, 10);
    EXPECT_TRUE(runUntil([view] { return !view->isDecelerating(); }, 5));
    EXPECT_GE(view->getContentOffset().y, -800);
    EXPECT_LE(view->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, AFingerThatRestsBeforeLiftingDoesNotFling) {
    ScrollView* view = addView();
    view->setContentOffset({0, -400});
    touchDown(300, 200);
    touchMove(300, 220);
    touchMove(300, 260);
    // The finger keeps still for 0.3 s, so the quick 40-point move before it must no longer count
    // as speed at the lift.
    step(0.3f);
    touchUp(300, 260);
    float released = view->getContentOffset().y;
    step(0.5f);
    EXPECT_EQ(view->getContentOffset().y, released);
}

TEST_F(ScrollViewTest, BouncesBackOrStopsAtTheBounds) {
    ScrollView* view = addView();
    // Waits for both kinds of motion, since a view can be moving by coasting or by an animated
    // offset. Testing one of them could end the wait while the other still runs.
    auto settled = [view] { return !view->isDecelerating() && !view->isAnimatingOffset(); };
    drag({300, 200}, {300, 300}, 10);  // the bottom of the content pulled up past offset 0
    // The finger travels 100 and the threshold takes its share, so the check asks only for more
    // than 50 past the bound.
    EXPECT_GT(view->getContentOffset().y, 50);
    EXPECT_TRUE(runUntil(settled));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setContentOffset({0, -800});
    drag({300, 300}, {300, 200}, 10);  // the top pulled down past the minimum
    EXPECT_LT(view->getContentOffset().y, -850);
    EXPECT_TRUE(runUntil(settled));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));

    view->setBounceable(false);
    // Starts at -800 and moves inward, so a view that does not bounce must still follow the
    // finger.
    drag({300, 200}, {300, 300}, 10);
    EXPECT_GT(view->getContentOffset().y, -800 + 80);
    EXPECT_TRUE(runUntil(settled));
    view->setContentOffset({0, 0});
    drag({300, 200}, {300, 300}, 10);
    // Checked without waiting: with bouncing off the offset must not pass the bound even during
    // the drag.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setContentOffset({0, -800});
    drag({300, 300}, {300, 200}, 10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -800));
}

TEST_F(ScrollViewTest, SecondFingerTrackedAndPinchZooms) {
    ScrollView* view = addView(ScrollView::Direction::Both);
    view->setMinScale(0.5f);
    view->setMaxScale(2);
    touchDown(250, 300, 0);
    touchDown(350, 300, 1);
    EXPECT_EQ(view->getTrackedTouches().size(), 2u);
    EXPECT_FALSE(view->isDragging()) << "two fingers pinch, they do not drag";
    // The fingers start 100 apart. This move makes it 150 and the next one 200, so the scale ends
    // at 200 / 100 = 2, which is also the maximum set above.
    touchMove(200, 300, 0);
    touchMove(400, 300, 1);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2);
    EXPECT_GT(delegate_.zooms, 0);
    touchDown(300, 250, 2);
    EXPECT_EQ(view->getTrackedTouches().size(), 2u) << "a third finger is not tracked";
    touchUp(200, 300, 0);
    touchUp(400, 300, 1);
    // Lifting the finger that was never tracked must leave the list empty too.
    touchUp(300, 250, 2);
    EXPECT_TRUE(view->getTrackedTouches().empty());
}

TEST_F(ScrollViewTest, CancelledTouchClearsTheDragWithoutCoasting) {
    ScrollView* view = addView();
    view->setContentOffset({0, -400});
    touchDown(300, 200);
    touchMove(300, 220);
    touchMove(300, 260);
    EXPECT_TRUE(view->isTouchMoved());
    // The finger was moving right up to this point, with no rest in between. A lift here could
    // fling the view, but a cancel must not.
    touchCancel(300, 260);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_FALSE(view->isDecelerating());
}

// Reuses the scroll view fixture and adds a design size as the test parameter.
class ScrollViewClipTest : public ScrollViewTest, public testing::WithParamInterface<Size> {};

// Design sizes drawn into the 640 x 960 window: 1:1, scaled by 2, letterboxed.
INSTANTIATE_TEST_SUITE_P(Views, ScrollViewClipTest,
                         testing::Values(Size(640, 960), Size(320, 480), Size(640, 640)));

TEST_P(ScrollViewClipTest, ChildrenAreClippedToTheViewRectangle) {
    // The clip rectangle has to follow the mapping from design points to window pixels. At 320 x
    // 480 a point is two pixels wide; at 640 x 640 the picture sits between bars of (960 - 640) /
    // 2 = 160 pixels.
    director()->getOpenGLView()->setDesignResolutionSize(GetParam().width, GetParam().height,
                                                         ResolutionPolicy::ShowAll);
    std::string red = dataDir() + "red.png", blue = dataDir() + "blue.png";
    ASSERT_TRUE(testsupport::writePicture(red, 300, 300, {255, 0, 0, 255}));
    ASSERT_TRUE(testsupport::writePicture(blue, 300, 300, {0, 0, 255, 255}));
    scene_->addChild(ColorLayer::create({255, 255, 255, 255}, 640, 960));

    ScrollView* outer = ScrollView::create({100, 100});
    // The outer view covers 50 to 150 on both axes, while the red picture in it would reach to
    // 350.
    outer->setPosition(50, 50);
    scene_->addChild(outer);
    Sprite* big = Sprite::create(red);
    big->setAnchorPoint({0, 0});
    outer->getContainer()->addChild(big);
    // An inner view reaching past the outer one's right edge: only the overlap shows.
    ScrollView* inner = ScrollView::create({100, 40});
    // In the scene this view covers x 110 to 210 and y 60 to 100. Cut by the outer view, only x
    // 110 to 150 may show.
    inner->setPosition(60, 10);
    outer->getContainer()->addChild(inner);
    Sprite* blueSprite = Sprite::create(blue);
    blueSprite->setAnchorPoint({0, 0});
    inner->getContainer()->addChild(blueSprite);
    Sprite* after = Sprite::create(blue);  // drawn after the views: not clipped
    after->setAnchorPoint({0, 0});
    after->setPosition(200, 0);
    // Shrinks the 300-point picture to 30, so it covers x 200 to 230 and y 0 to 30, clear of both
    // views.
    after->setScale(0.1f);
    scene_->addChild(after);

    const Color4B white{255, 255, 255, 255}, redPixel{255, 0, 0, 255}, bluePixel{0, 0, 255, 255};
    EXPECT_EQ(pixelAt(55, 55), redPixel);
    EXPECT_EQ(pixelAt(145, 145), redPixel);
    EXPECT_EQ(pixelAt(155, 100), white) << "right of the view";
    EXPECT_EQ(pixelAt(100, 155), white) << "above the view";
    EXPECT_EQ(pixelAt(120, 70), bluePixel);
    EXPECT_EQ(pixelAt(145, 70), bluePixel);
    // This point is inside the inner view's own rectangle. It stays white only if nested clip
    // areas are intersected; an inner clip that replaced the outer one would show blue.
    EXPECT_EQ(pixelAt(170, 70), white) << "inner view outside the outer one";
    EXPECT_EQ(pixelAt(120, 105), redPixel) << "above the inner view";
    // A clip left switched on after the views were drawn would cut this sprite away.
    EXPECT_EQ(pixelAt(215, 15), bluePixel);

    outer->setClippingToBounds(false);
    EXPECT_EQ(pixelAt(100, 155), redPixel);
}

TEST_F(ScrollViewTest, ClippedOutContentTakesNoTouches) {
    ScrollView* view = addView();
    ScrollView* inner = ScrollView::create({400, 100});
    inner->getContainer()->setContentSize({400, 500});
    inner->setDirection(ScrollView::Direction::Vertical);
    // At container offset 0 this places the inner view at y 600 to 700 in the scene, while the
    // outer view ends at 500.
    inner->setPosition(0, 500);  // lies above the outer view: clipped away
    view->getContainer()->addChild(inner);
    // Starts within the inner view's own rectangle, so only the outer view's clipping can keep the
    // touch from it.
    drag({300, 620}, {300, 700});
    EXPECT_EQ(inner->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, ClipsInCanvasPixelsWhenDrawnIntoACanvas) {
    director()->getOpenGLView()->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    frame();  // the window now has two pixels per point; a canvas keeps one
    std::string red = dataDir() + "red.png";
    ASSERT_TRUE(testsupport::writePicture(red, 300, 300, {255, 0, 0, 255}));
    ScrollView* view = ScrollView::create({50, 50});
    view->setPosition(20, 20);
    Sprite* big = Sprite::create(red);
    big->setAnchorPoint({0, 0});
    view->getContainer()->addChild(big);

    RenderTarget* canvas = RenderTarget::create(200, 200);
    ASSERT_NE(canvas, nullptr);
    canvas->begin();
    // The view is in no scene and is drawn by hand. The call has to stand between `begin` and
    // `end` to reach the canvas.
    view->visit(director()->getRenderer());
    canvas->end();
    EXPECT_EQ(canvas->readPixel(25, 25), (Color4B{255, 0, 0, 255}));
    // The view covers 20 to 70 in the canvas, so 68 is inside and 72 outside. With the window's
    // factor of two the clip would cover 40 to 140, leaving (25, 25) empty and painting (72, 40)
    // red.
    EXPECT_EQ(canvas->readPixel(68, 68), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(canvas->readPixel(72, 40), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(canvas->readPixel(40, 72), (Color4B{0, 0, 0, 0}));
}
