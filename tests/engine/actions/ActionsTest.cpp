/*
 * Checks actions by running them on one node of a live scene and stepping the frames by hand, 60
 * to the second as the expected values show. The fixture puts the scene on stage first; the tests
 * then start actions, advance the frames and compare position, scale, opacity and the number of
 * actions still running.
 */
#include <gtest/gtest.h>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

class ActionsTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        scene_ = Scene::create();
        node_ = Node::create();
        scene_->addChild(node_);
        director()->runWithScene(scene_);
        // A scene takes the stage only at a frame, so without this one the tests would start
        // before node_ is running.
        frame();
    }
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

TEST_F(ActionsTest, IntervalActionsEndExactlyAtTheirDuration) {
    node_->runAction(MoveBy::create(1.0f, {100, 0}));
    for (int i = 0; i < 59; ++i)
        frame();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    // One frame before the end the node has covered 59 of 60 parts, about 98.33.
    EXPECT_NEAR(node_->getPositionX(), 100 * 59 / 60.f, 1e-3);
    frame();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 0));
}

TEST_F(ActionsTest, SequenceRunsItsCallbackOnceInTheFrameTheStepBeforeEnds) {
    int calls = 0;
    unsigned frameOfCall = 0;
    node_->runAction(Sequence::create({ScaleTo::create(0.5f, 2), CallFunc::create([&] {
                                           ++calls;
                                           frameOfCall = director()->getTotalFrames();
                                       }),
                                       DelayTime::create(0.25f)}));
    unsigned start = director()->getTotalFrames();
    step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frameOfCall - start, 29u);  // counted before the 30th frame finished
    EXPECT_EQ(node_->getScale(), 2);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, JumpLandsOnItsTargetAndRepeatForeverKeepsItsRhythm) {
    node_->setPosition(320, 800);
    node_->runAction(JumpBy::create(1, {0, 0}, 40, 2));
    // Two hops in one second take 0.5 s each, so 0.25 s is the middle of the first: 800 + 40.
    step(0.25f);
    EXPECT_NEAR(node_->getPositionY(), 840, 0.5);  // top of the first hop
    step(0.75f);
    EXPECT_EQ(node_->getPosition(), Vec2(320, 800));

    Node* pulse = Node::create();
    scene_->addChild(pulse);
    pulse->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1)})));
    step(0.5f);
    EXPECT_NEAR(pulse->getScale(), 1.2f, 1e-4);
    step(0.5f);
    EXPECT_NEAR(pulse->getScale(), 1.0f, 1e-4);
    // Ten whole cycles of one second and half of a rise from 1 to 1.2 give 1.1; time lost at each
    // restart would add up and show here.
    step(10.25f);
    EXPECT_NEAR(pulse->getScale(), 1.1f, 1e-3);
}

TEST_F(ActionsTest, FadesAndSpawnsFinishTogether) {
    node_->setOpacity(255);
    node_->runAction(Spawn::create({FadeOut::create(0.1f), ScaleTo::create(0.1f, 0)}));
    step(0.1f);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_EQ(node_->getScale(), 0);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RemovingTheNodeFromItsOwnCallbackIsSafe) {
    int after = 0;
    node_->runAction(Sequence::create({DelayTime::create(0.1f),
                                       CallFunc::create([this] { node_->removeFromParent(); }),
                                       CallFunc::create([&] { ++after; })}));
    step(0.5f);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionsTest, OffStageNodesHaveTheirActionsAndTimersPaused) {
    int ticks = 0;
    node_->schedule([&](float) { ++ticks; }, 0, "tick");
    node_->runAction(MoveBy::create(1, {60, 0}));
    step(0.5f);
    // The scene gives up its reference on removal, so this one keeps the node alive until it has a
    // parent again.
    node_->retain();
    // False keeps the action and the timer, so that they can go on after the return.
    node_->removeFromParentAndCleanup(false);
    int ticksWhenRemoved = ticks;
    Vec2 whereRemoved = node_->getPosition();
    step(1);
    EXPECT_EQ(ticks, ticksWhenRemoved);
    EXPECT_EQ(node_->getPosition(), whereRemoved);

    scene_->addChild(node_);
    node_->release();
    step(0.5f);
    // Half a second before the removal and half after it complete the move; the second off stage
    // does not count.
    EXPECT_EQ(node_->getPosition(), Vec2(60, 0));
    EXPECT_EQ(ticks, ticksWhenRemoved + 30);
}
