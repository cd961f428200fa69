/*
 * Sends simulated touches, keys and accelerometer samples through the director's event dispatcher
 * and checks which listeners hear them, and in what order. The fixture puts a scene on the
 * director, and tests hang nodes under it and register listeners either on a node or at a fixed
 * priority. Touch callbacks write words into one shared journal, which the tests compare with the
 * expected order after a tap or a down, move and up sequence. Reading the journal empties it, so
 * an expectation covers just the input since the previous one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

class EventDispatcherTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        frame();
    }
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A listener on `node` that records "<name> <phase>" and claims when `claims`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims,
                                       bool swallows) {
        // The callbacks outlive this call, so they copy the name and the claim flag; the journal
        // is reached through the fixture, which must outlive the listeners' use.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [=, this](Touch*, Event* event) {
            journal_.push_back(name + " began");
            EXPECT_EQ(event->getCurrentTarget(), node);
            return claims;
        };
        listener->onTouchMoved = [=, this](Touch*, Event*) { journal_.push_back(name + " moved"); };
        listener->onTouchEnded = [=, this](Touch*, Event*) { journal_.push_back(name + " ended"); };
        listener->onTouchCancelled = [=, this](Touch*, Event*) {
            journal_.push_back(name + " cancelled");
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    // Hands over the entries and leaves the journal empty, so one test can check several taps in
    // turn.
    std::vector<std::string> take() { return std::exchange(journal_, {}); }

    Scene* scene_ = nullptr;
    std::vector<std::string> journal_;
};

// The nodes are added in the order 0, 5, 1, so the expected order 5, 1, 0 can only come from their
// z-order. The top listener refuses the touch: it hears the beginning but no end, and the touch
// goes on to the nodes below.
TEST_F(EventDispatcherTest, TopMostNodeFirstAndSwallowingStopsTheRest) {
    Node* bottom = Node::create();
    Node* top = Node::create();
    Node* middle = Node::create();
    scene_->addChild(bottom, 0);
    scene_->addChild(top, 5);
    scene_->addChild(middle, 1);
    listen(bottom, "bottom", true, false);
    listen(middle, "middle", true, false);
    listen(top, "top", false, false);

    tap(10, 10);
    EXPECT_EQ(take(), (std::vector<std::string>{"top began", "middle began", "bottom began",
                                                "middle ended", "bottom ended"}));

    // A second listener on the same node runs after the first one. It claims and swallows, so
    // middle and bottom do not even hear the touch begin.
    listen(top, "swallower", true, true);
    tap(10, 10);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"top began", "swallower began", "swallower ended"}));
}

// Both nodes have the same z-order, so the one added later, b, lies on top and is asked first. It
// declines, and the move and the cancel go to a alone.
TEST_F(EventDispatcherTest, OnlyClaimersHearMovesAndEnds) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene_->addChild(a);
    scene_->addChild(b);
    listen(a, "a", true, false);
    listen(b, "b", false, false);
    touchDown(1, 1);
    touchMove(5, 5);
    touchCancel(5, 5);
    EXPECT_EQ(take(), (std::vector<std::string>{"b began", "a began", "a moved", "a cancelled"}));
}

// A listener for touches that land on nothing hears a touch only when no
// node's listener claimed it, swallowing or not (a fixed-priority one that
// watches every touch does not count); its clone keeps that.
TEST_F(EventDispatcherTest, AnUnclaimedOnlyListenerHearsWhatNobodyClaimed) {
    Node* node = Node::create();
    scene_->addChild(node);
    EventListenerTouchOneByOne* keeper = listen(node, "keeper", true, false);
    auto* watcher = EventListenerTouchOneByOne::create();
    watcher->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher()->addEventListenerWithFixedPriority(watcher, -5);
    auto* nothing = EventListenerTouchOneByOne::create();
    nothing->setUnclaimedOnly(true);
    nothing->onTouchBegan = [this](Touch*, Event*) {
        journal_.push_back("nothing began");
        return true;
    };
    nothing->onTouchEnded = [this](Touch*, Event*) { journal_.push_back("nothing ended"); };
    // The original is not registered; what the journal shows comes from its clone, which proves
    // that the callbacks are copied along with the flag.
    auto* copy = nothing->clone();
    EXPECT_TRUE(copy->isUnclaimedOnly());
    dispatcher()->addEventListenerWithFixedPriority(copy, 100);

    tap(10, 10);
    EXPECT_EQ(take(), (std::vector<std::string>{"keeper began", "keeper ended"}));
    // With the keeper disabled no node claims the touch. The watcher at -5 still returns true, yet
    // the clone hears the touch.
    keeper->setEnabled(false);
    tap(10, 10);
    EXPECT_EQ(take(), (std::vector<std::string>{"nothing began", "nothing ended"}));
}

TEST_F(EventDispatcherTest, RegistrationIsOnceAndRemovalByNodeWorks) {
    Node* node = Node::create();
    scene_->addChild(node);
    EventListenerTouchOneByOne* listener = listen(node, "n", true, false);
    // Registering the same listener again adds nothing: the tap below gives two beginnings, one
    // from the listener and one from its clone, not three.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    EventListenerTouchOneByOne* copy = listener->clone();
    EXPECT_FALSE(copy->isRegistered());
    dispatcher()->addEventListenerWithSceneGraphPriority(copy, node);
    tap(1, 1);
    EXPECT_EQ(take(), (std::vector<std::string>{"n began", "n began", "n ended", "n ended"}));

    dispatcher()->removeEventListenersForTarget(node);
    tap(1, 1);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, OffStageAndCoveredNodesHearNothing) {
    Node* node = Node::create();
    scene_->addChild(node);
    listen(node, "n", true, false);
    // The node stays a child of its scene, but that scene is now covered by an empty one, so the
    // tap must not reach it. After the pop the same registration works again, giving two entries:
    // began and ended.
    director()->pushScene(Scene::create());
    frame();
    tap(1, 1);
    EXPECT_TRUE(take().empty());
    director()->popScene();
    frame();
    tap(1, 1);
    EXPECT_EQ(take().size(), 2u);
}

TEST_F(EventDispatcherTest, KeysReachEveryListenerAndSamplesOnlyWhenTheSensorIsOn) {
    Node* node = Node::create();
    scene_->addChild(node);
    std::vector<int> released;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](int code, Event*) { released.push_back(code); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
    key(kKeyBack);
    EXPECT_EQ(released, std::vector<int>{6});

    int samples = 0;
    // Samples with a positive x add 1 and the others add 10, so the total of 11 means exactly one
    // of each kind; two alike would give 2 or 20.
    auto* sensor = EventListenerAcceleration::create(
        [&](Acceleration* a, Event*) { samples += a->x > 0 ? 1 : 10; });
    dispatcher()->addEventListenerWithSceneGraphPriority(sensor, node);
    shake(2);
    EXPECT_EQ(samples, 0);
    Device::setAccelerometerEnabled(true);
    shake(2);
    EXPECT_EQ(samples, 11);
}

// The upper listener belongs to b, which was added later and so is asked first. It removes the
// lower one while the touch is still being handed out, and the journal must stay empty.
TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledAndDeltaIsTheLastMove) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene_->addChild(a);
    scene_->addChild(b);
    EventListenerTouchOneByOne* lower = listen(a, "a", true, false);
    auto* upper = EventListenerTouchOneByOne::create();
    Vec2 delta;
    upper->onTouchBegan = [&](Touch*, Event*) {
        dispatcher()->removeEventListener(lower);
        return true;
    };
    upper->onTouchMoved = [&](Touch* touch, Event*) { delta = touch->getDelta(); };
    dispatcher()->addEventListenerWithSceneGraphPriority(upper, b);
    touchDown(0, 0);
    touchMove(3, 4);
    touchMove(10, 4);
    touchUp(10, 4);
    EXPECT_TRUE(take().empty());
    // The last move went from (3, 4) to (10, 4), a delta of (7, 0); measured from where the touch
    // began it would be (10, 4).
    EXPECT_EQ(delta, Vec2(7, 0));
}
