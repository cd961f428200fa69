// Stickers that grow and turn: a two-finger pinch and turn, and the handles a
// tap shows for one finger; each change an undo step, kept in the favorite.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "decoration/ItemHandles.h"
#include "decoration/ItemPose.h"
#include "engine/scene/RenderTarget.h"
#include "share/ShareLayer.h"
#include "tests/game/decoration/DecorationScreen.h"
#include "tests/support/Pixels.h"

using namespace engine;

namespace {
constexpr int kIcings = 1;  // the type icon of the icings
}

class ItemGestureTest : public DecorationLayerTest {
  protected:
    // Adds the first icing and lets its sparkles go; returns it.
    Sprite* addIcing() {
        tapType(kIcings);
        tapUnit(0);
        step(1.5f);
        EXPECT_EQ(make_->getDecorations().size(), 1u);
        return make_->getDecorations().empty() ? nullptr : make_->getDecorations()[0];
    }
    static Vec2 centreOf(Node* item) {
        return item->getParent()->convertToWorldSpace(item->getPosition());
    }
    void pressHandle(ItemHandles::Handle handle) { tapNode(make_->getHandles()->getButton(handle)); }
    // Two fingers on `item`, 60 apart across its middle; the second moves to
    // `to` (a point relative to the first), and both lift.
    void pinch(Node* item, Vec2 to, int steps = 6) {
        Vec2 c = centreOf(item);
        Vec2 first = c - Vec2(30, 0), second = c + Vec2(30, 0);
        touchDown(first.x, first.y, 0);
        touchDown(second.x, second.y, 1);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            Vec2 at = second + ((first + to) - second) * t;
            touchMove(at.x, at.y, 1);
        }
        Vec2 end = first + to;
        touchUp(end.x, end.y, 1);
        touchUp(first.x, first.y, 0);
    }
};

// Two fingers 60 apart that end 120 apart double the item; the second finger
// going from beside the first to below it (a quarter turn clockwise) turns it
// a quarter turn clockwise. One undo step puts the whole gesture back.
TEST_F(ItemGestureTest, TwoFingersPinchAndTurnAnItemInOneUndoStep) {
    Sprite* item = addIcing();
    ASSERT_NE(item, nullptr);
    ItemPose before = ItemPose::of(item);
    size_t changes = make_->getHistory().size();

    pinch(item, {0, -120});  // the second finger ends below the first, twice as far
    EXPECT_NEAR(item->getScale(), 2.f, 0.02f);
    EXPECT_NEAR(item->getRotation(), 90.f, 0.5f);  // a quarter turn clockwise
    EXPECT_EQ(make_->getHistory().size(), changes + 1);
    EXPECT_EQ(make_->getHistory().newest(), UndoHistory::Change::ReshapedItem);

    ASSERT_TRUE(make_->undo());
    EXPECT_EQ(ItemPose::of(item), before);
}

TEST_F(ItemGestureTest, APinchStaysWithinTheSizeLimits) {
    Sprite* item = addIcing();
    ASSERT_NE(item, nullptr);
    pinch(item, {400, 0});  // far wider than 2.5 times the spread
    EXPECT_FLOAT_EQ(item->getScale(), ItemPose::kMaxScale);
    pinch(item, {5, 0});
    EXPECT_FLOAT_EQ(item->getScale(), ItemPose::kMinScale);
}

// One finger: a tap on the item shows its handles; each press is one step
// (and one undo step), a press at a size limit changes nothing, and a tap
// elsewhere puts them away.
TEST_F(ItemGestureTest, ATapShowsHandlesThatResizeAndTurnStepByStep) {
    Sprite* item = addIcing();
    ASSERT_NE(item, nullptr);
    ItemHandles* handles = make_->getHandles();
    ASSERT_FALSE(handles->isVisible());
    Vec2 c = centreOf(item);
    tap(c.x, c.y);
    ASSERT_TRUE(handles->isVisible());
    EXPECT_EQ(handles->getItem(), item);
    size_t changes = make_->getHistory().size();

    pressHandle(ItemHandles::Handle::Bigger);
    EXPECT_FLOAT_EQ(item->getScale(), ItemHandles::kGrowFactor);
    pressHandle(ItemHandles::Handle::Turn);
    EXPECT_FLOAT_EQ(item->getRotation(), ItemHandles::kTurnStep);
    pressHandle(ItemHandles::Handle::Smaller);
    EXPECT_FLOAT_EQ(item->getScale(), 1.f);
    EXPECT_EQ(make_->getHistory().size(), changes + 3);
    for (int i = 0; i < 8; ++i)
        pressHandle(ItemHandles::Handle::Bigger);
    EXPECT_FLOAT_EQ(item->getScale(), ItemPose::kMaxScale);
    EXPECT_LT(make_->getHistory().size(), changes + 3 + 8) << "presses at the limit were kept";

    tap(600, 700);  // on nothing
    EXPECT_FALSE(handles->isVisible());
    while (make_->getHistory().size() > changes)
        make_->undo();
    EXPECT_FLOAT_EQ(item->getScale(), 1.f);
    EXPECT_FLOAT_EQ(item->getRotation(), 0.f);
}

// The favorite shows the item as pinched and turned: its pixels around the
// item are the decoration screen's after the gesture, not before it.
TEST_F(ItemGestureTest, TheFavoriteKeepsTheSizeAndTheAngle) {
    Sprite* item = addIcing();
    ASSERT_NE(item, nullptr);
    drag(centreOf(item), {320, 620}, 8);  // above the cake, clear of the buttons
    step(0.2f);
    Vec2 c = centreOf(item);
    std::vector<Vec2> points;
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j)
            points.push_back(c + Vec2(40.f * static_cast<float>(i), 40.f * static_cast<float>(j)));
    std::vector<Color4B> before, after;
    for (const Vec2& p : points)
        before.push_back(pixelAt(p.x, p.y));
    pinch(item, {-90, 100});  // spread 60 -> 135, turned
    ASSERT_GT(item->getScale(), 2.f);
    ASSERT_GT(std::fabs(item->getRotation() - 0), 30.f);
    for (const Vec2& p : points)
        after.push_back(pixelAt(p.x, p.y));

    tapNode(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag));
    ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }, 7));
    frame();
    RenderTarget* favorite = runningLayer<ShareLayer>()->screenShot();
    ASSERT_NE(favorite, nullptr);
    int changed = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(testing::Message() << points[i].x << "," << points[i].y);
        Color4B kept = favorite->readPixel(static_cast<int>(points[i].x),
                                           static_cast<int>(points[i].y));
        testsupport::expectNear(kept, after[i], 6);
        changed += before[i] != after[i];
    }
    EXPECT_GE(changed, 10) << "the pinch hardly changed the picture";
}
