/*
 * Sends touches to a vertical REScrollView and checks what its own delegate hears against what the
 * content does. Finger moves are reported even when the content stays put, and the end of a touch
 * is reported with its location. A recorder in the fixture collects both, while the engine's
 * delegate slot stays empty. Hiding the view silences the reports, but its touch tracking must
 * still be emptied.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "tests/support/game/GameFixture.h"
#include "ui/REScrollView.h"

using namespace engine;

namespace {

// Records what a scroll view reports.
class Recorder : public REScrollViewDelegate {
  public:
    void didScroll(ScrollView*) override { ++scrolls; }
    void scrollViewTouchEnd(const Vec2& location) override { ends.push_back(location); }
    int scrolls = 0;
    std::vector<Vec2> ends;
};

}  // namespace

// A 300 x 300 vertical view at (100, 100) over content 900 high.
class REScrollViewTest : public testsupport::GameFixture {
  protected:
    // Content 900 high in a view 300 high puts the top at offset 300 - 900 = -600. Dragging up
    // raises the offset from there towards 0. The delegate is set before the first frame, and the
    // tests count on no scroll report from setup.
    void SetUp() override {
        GameFixture::SetUp();
        view_ = REScrollView::create({300, 300});
        ASSERT_NE(view_, nullptr);
        view_->setPosition(100, 100);
        view_->setDirection(ScrollView::Direction::Vertical);
        view_->getContainer()->setContentSize({300, 900});
        view_->setContentOffset({0, -600});
        view_->setDelegate(&recorder_);
        Scene* scene = Scene::create();
        scene->addChild(view_);
        director()->runWithScene(scene);
        frame();
    }
    Recorder recorder_;
    REScrollView* view_ = nullptr;
};

TEST_F(REScrollViewTest, EveryMoveIsReportedAndTheEndGivesItsLocation) {
    EXPECT_EQ(view_->ScrollView::getDelegate(), nullptr);  // the engine's delegate is left alone
    touchDown(250, 200);
    touchMove(250, 202);  // below the drag threshold: the content stays
    touchMove(250, 203);
    EXPECT_EQ(recorder_.scrolls, 2);
    // Two reports so far, for moves of 2 and 1, yet the content has not moved.
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -600));
    touchMove(250, 260);
    touchMove(250, 300);
    EXPECT_EQ(recorder_.scrolls, 4);
    // The move to 260 only starts the drag; the next one, from 260 to 300, shifts the content by
    // 40, so -600 becomes -560.
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -560));
    EXPECT_TRUE(recorder_.ends.empty());
    touchUp(250, 300);
    ASSERT_EQ(recorder_.ends.size(), 1u);
    EXPECT_EQ(recorder_.ends[0], Vec2(250, 300));
    EXPECT_FALSE(view_->isDragging());
}

TEST_F(REScrollViewTest, CancellingTheLastTouchClearsTheDragAndReportsAnEnd) {
    touchDown(250, 200);
    touchMove(250, 260);
    touchMove(250, 320);
    ASSERT_TRUE(view_->isTouchMoved());
    // A cancel counts as an end: it is reported with its location, like a lifted finger. Unlike a
    // lift, it must not start a fling, though the content was moving.
    touchCancel(250, 320);
    EXPECT_FALSE(view_->isDragging());
    EXPECT_FALSE(view_->isTouchMoved());
    EXPECT_TRUE(view_->getTrackedTouches().empty());
    EXPECT_FALSE(view_->isDecelerating());
    ASSERT_EQ(recorder_.ends.size(), 1u);
    EXPECT_EQ(recorder_.ends[0], Vec2(250, 320));
}

// Covers two ways to be hidden: by the view's own flag, and by its parent's while its own flag
// stays true. A check of the view's flag alone would miss the second.
TEST_F(REScrollViewTest, AHiddenViewReportsNothing) {
    touchDown(250, 200);
    view_->setVisible(false);
    touchMove(250, 260);
    touchUp(250, 260);
    view_->setVisible(true);
    touchDown(250, 200);
    view_->getParent()->setVisible(false);  // hidden through its parent
    touchCancel(250, 200);
    EXPECT_EQ(recorder_.scrolls, 0);
    EXPECT_TRUE(recorder_.ends.empty());
    EXPECT_TRUE(view_->getTrackedTouches().empty());
}

TEST_F(REScrollViewTest, WithoutADelegateItScrollsLikeTheEngineView) {
    view_->setDelegate(nullptr);
    touchDown(250, 200);
    touchMove(250, 260);
    touchMove(250, 300);
    // The same moves give the same -560 as with a delegate, so reporting does not alter scrolling.
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -560));
    touchUp(250, 300);
    EXPECT_TRUE(view_->isDecelerating());  // a fling, as the engine view does it
    EXPECT_EQ(recorder_.scrolls, 0);
    EXPECT_TRUE(recorder_.ends.empty());
}
