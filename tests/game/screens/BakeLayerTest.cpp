#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/Event.h"
#include "engine/platform/Device.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "screens/BakeLayer.h"
#include "screens/CookDoneLayer.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"
#include "ui/HintHand.h"

using namespace engine;

namespace {

size_t countOf(const std::string& sound) {
    const auto& started = AudioEngine::getInstance()->startedEffects();
    return static_cast<size_t>(std::count(started.begin(), started.end(), sound));
}

std::string pictureOf(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
}

bool shows(Node* node, const std::string& picture) {
    return pictureOf(node).find(picture) != std::string::npos;
}

}  // namespace

class BakeLayerTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameMaster::getInstance()->setFlavor(10);  // RedVelvet
        open();
    }
    void open() {
        GameMaster::getInstance()->goToBakeLayer();
        frame();
        bake_ = runningLayer<BakeLayer>();
        ASSERT_NE(bake_, nullptr);
    }
    // A swipe of `moves` equal steps of `dy` from the middle of the screen.
    void swipe(float dy, int moves = 5) {
        Vec2 p{320, 480};
        touchDown(p.x, p.y);
        for (int i = 0; i < moves; ++i) {
            p.y += dy;
            touchMove(p.x, p.y);
        }
        touchUp(p.x, p.y);
    }
    // From the swipe-in dialog to the pan out of the oven.
    void takeThePanOut() {
        answerDialog(bake_->getChildByTag(BakeLayer::kSwipeInDialogTag), 0);
        swipe(20);
        step(2.1f);
        answerDialog(bake_->getChildByTag(BakeLayer::kDoneDialogTag), 0);
        swipe(-20);
        takeCupcakes();
    }
    // Keeps the cupcakes in the pan (their tags change as they drop).
    void takeCupcakes() {
        cupcakes_.clear();
        for (int i = 0; i < BakeLayer::kCupcakeCount; ++i) {
            auto* cupcake = testsupport::childByTag<Sprite>(bake_, BakeLayer::kFirstCupcakeTag + i);
            if (cupcake)
                cupcakes_.push_back(cupcake);
        }
        ASSERT_EQ(cupcakes_.size(), 6u);
    }
    void tapCupcake(int index) {
        Vec2 centre = BakeLayer::cupCentre(index);
        tap(centre.x, centre.y);
    }
    // Shakes one sample at a time until a shake is handled (the turn moves on).
    int shakeOneTurn() {
        step(BakeLayer::kShakeCooldown + 0.05f);
        int turn = bake_->getShakeIdx();
        int samples = 0;
        while (bake_->getShakeIdx() == turn && samples < 20) {
            shake(1);
            ++samples;
        }
        return samples;
    }
    BakeLayer* bake_ = nullptr;
    std::vector<Sprite*> cupcakes_;
};

TEST_F(BakeLayerTest, OnlyAFastUpwardStepPutsThePanInAfterTheFirstDialog) {
    EXPECT_EQ(bake_->getTag(), BakeLayer::kAcceptsUpTag);
    EXPECT_TRUE(testsupport::childByTag<engine::Sprite>(bake_, BaseLayer::kHintTag)->isVisible());
    EXPECT_FALSE(bake_->getTouchListener()->isRegistered());
    swipe(30);  // the dialog is still up: nothing is armed
    EXPECT_EQ(bake_->getSwipeState(), BakeLayer::kSwipeNone);

    answerDialog(bake_->getChildByTag(BakeLayer::kSwipeInDialogTag), 0);
    ASSERT_NE(bake_->getChildByTag(BakeLayer::kArrowTopTag), nullptr);
    EXPECT_EQ(bake_->getChildByTag(BakeLayer::kArrowTopTag)->getPosition(), Vec2(592, 661));

    swipe(9.5f, 40);  // slow: every step under 10 units
    swipe(-30);       // fast, but the wrong way
    EXPECT_EQ(bake_->getSwipeState(), BakeLayer::kSwipeNone);
    EXPECT_NE(bake_->getChildByTag(BakeLayer::kArrowTopTag), nullptr);
    EXPECT_EQ(countOf("sound/roast.mp3"), 0u);

    // Slow, then a single step of 10: baking starts on release.
    touchDown(320, 300);
    touchMove(320, 303);
    touchMove(320, 313);
    EXPECT_EQ(bake_->getSwipeState(), BakeLayer::kSwipeUp);
    EXPECT_EQ(countOf("sound/roast.mp3"), 0u);
    touchUp(320, 313);
    EXPECT_EQ(bake_->getSwipeState(), BakeLayer::kBaking);
    EXPECT_EQ(bake_->getTag(), BakeLayer::kUsedTag);
    EXPECT_EQ(bake_->getChildByTag(BakeLayer::kArrowTopTag), nullptr);
    EXPECT_EQ(AudioEngine::getInstance()->startedEffects().back(), "sound/roast.mp3");
}

TEST_F(BakeLayerTest, BakingLastsTwoSecondsAndClosesAStartOverQuestion) {
    answerDialog(bake_->getChildByTag(BakeLayer::kSwipeInDialogTag), 0);
    swipe(20);
    double released = director()->getTotalTime();
    Node* window = nullptr;
    for (Node* child : bake_->getChildren()) {
        if (child->getLocalZOrder() == 4)
            window = child;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(shows(window, "flavor/RedVelvet/RedVelvet_oven0.png"));
    key(kKeyBack);
    ASSERT_NE(bake_->getChildByTag(BaseLayer::kDialogTag), nullptr);
    step(1.2f);
    EXPECT_TRUE(shows(window, "flavor/RedVelvet/RedVelvet_oven1.png"));

    bool askedUntilTheEnd = false;
    ASSERT_TRUE(runUntil([&] {
        bool done = bake_->getChildByTag(BakeLayer::kDoneDialogTag) != nullptr;
        if (!done) {
            askedUntilTheEnd = bake_->getChildByTag(BaseLayer::kDialogTag) != nullptr;
            EXPECT_TRUE(
                testsupport::childByTag<engine::Sprite>(bake_, BaseLayer::kHintTag)->isVisible());
        }
        return done;
    }));
    EXPECT_NEAR(director()->getTotalTime() - released, 2.0, 2 * kFrame);
    EXPECT_TRUE(askedUntilTheEnd);
    EXPECT_EQ(bake_->getChildByTag(BaseLayer::kDialogTag), nullptr);
    EXPECT_FALSE(testsupport::childByTag<engine::Sprite>(bake_, BaseLayer::kHintTag)->isVisible());
    step(0.5f);
    // The animation runs on to its last frame.
    EXPECT_TRUE(shows(window, "flavor/RedVelvet/RedVelvet_oven2.png"));
}

// A device that cannot be shaken (a browser without motion) is only asked to
// touch the cupcakes.
TEST_F(BakeLayerTest, WithoutAShakeTheHintAsksOnlyForTouches) {
    Device::setShakeAvailable(false);
    answerDialog(bake_->getChildByTag(BakeLayer::kSwipeInDialogTag), 0);
    swipe(20);
    step(2.1f);
    answerDialog(bake_->getChildByTag(BakeLayer::kDoneDialogTag), 0);
    swipe(-20);
    Device::setShakeAvailable(true);
    EXPECT_TRUE(shows(testsupport::childByTag<engine::Sprite>(bake_, BaseLayer::kHintTag),
                      "hint/Touch the cupcakes.png"));
}

TEST_F(BakeLayerTest, ADownwardSwipeTakesOutThePanWithSixCupcakesOfTheFlavor) {
    answerDialog(bake_->getChildByTag(BakeLayer::kSwipeInDialogTag), 0);
    swipe(20);
    step(2.1f);
    answerDialog(bake_->getChildByTag(BakeLayer::kDoneDialogTag), 0);
    EXPECT_EQ(bake_->getTag(), BakeLayer::kAcceptsDownTag);
    ASSERT_NE(bake_->getChildByTag(BakeLayer::kArrowBottomTag), nullptr);
    swipe(20);  // up: ignored now
    EXPECT_EQ(bake_->getChildByTag(BakeLayer::kPanTag), nullptr);

    swipe(-20);
    EXPECT_EQ(bake_->getTag(), BakeLayer::kUsedTag);
    EXPECT_EQ(bake_->getChildByTag(BakeLayer::kArrowBottomTag), nullptr);
    ASSERT_NE(bake_->getChildByTag(BakeLayer::kPanTag), nullptr);
    EXPECT_EQ(countOf("sound/open_oven.mp3"), 1u);
    EXPECT_TRUE(testsupport::childByTag<engine::Sprite>(bake_, BaseLayer::kHintTag)->isVisible());
    EXPECT_TRUE(shows(testsupport::childByTag<engine::Sprite>(bake_, BaseLayer::kHintTag),
                      "hint/Shake phone or touch cupcakes.png"));
    EXPECT_TRUE(Device::isAccelerometerEnabled());
    takeCupcakes();
    for (int i = 0; i < 6; ++i) {
        Sprite* cupcake = cupcakes_[i];
        EXPECT_EQ(cupcake->getTag(), 10 + i);
        EXPECT_EQ(cupcake->getPosition(), BakeLayer::cupCentre(i));
        EXPECT_TRUE(shows(cupcake, "flavor/RedVelvet/RedVelvet_baked.png"));
    }
    swipe(-20);  // the screen takes no more swipes: still one pan
    EXPECT_EQ(countOf("sound/open_oven.mp3"), 1u);
}

TEST_F(BakeLayerTest, TouchesAndShakesDropTheCupcakesAndNextComesWithTheSixth) {
    takeThePanOut();
    const auto& cupcakes = cupcakes_;
    tapCupcake(3);
    tapCupcake(0);
    tapCupcake(0);  // already on its way out
    EXPECT_EQ(bake_->getTouchDropCount(), 2);
    EXPECT_EQ(countOf("sound/drop2.mp3"), 2u);
    step(0.5f);
    EXPECT_EQ(cupcakes[3]->getPosition(), BakeLayer::dropPlace(3));

    // Cupcake 0's turn: it is out already, so the shake only moves on.
    shakeOneTurn();
    EXPECT_EQ(bake_->getShakeIdx(), 1);
    EXPECT_EQ(bake_->getShakeDropCount(), 0);
    EXPECT_EQ(countOf("sound/drop2.mp3"), 2u);

    // A shake during the cool-down is ignored, even on a hundred.
    shakeOneTurn();
    EXPECT_EQ(bake_->getShakeDropCount(), 1);
    EXPECT_FALSE(bake_->canShake());
    shake(10);
    EXPECT_EQ(bake_->getShakeIdx(), 2);

    // Cupcake 2 dropped by a shake while a finger holds it: the release does nothing more.
    Vec2 held = BakeLayer::cupCentre(2);
    touchDown(held.x, held.y);
    shakeOneTurn();
    EXPECT_EQ(cupcakes[2]->getTag(), BakeLayer::kUsedTag);
    touchUp(held.x, held.y);
    EXPECT_EQ(bake_->getTouchDropCount(), 2);
    EXPECT_EQ(bake_->getShakeDropCount(), 2);
    EXPECT_EQ(countOf("sound/open_oven.mp3"), 1u);

    shakeOneTurn();  // cupcake 3: out already
    EXPECT_EQ(bake_->getShakeDropCount(), 2);
    tapCupcake(5);
    EXPECT_FALSE(testsupport::childByTag<engine::Button>(bake_, BaseLayer::kNextTag)->isVisible());
    shakeOneTurn();  // cupcake 4: the sixth out
    EXPECT_TRUE(testsupport::childByTag<engine::Button>(bake_, BaseLayer::kNextTag)->isVisible());
    EXPECT_EQ(bake_->getShakeDropCount() + bake_->getTouchDropCount(), 6);
    step(0.5f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cupcakes[i]->getPosition(), BakeLayer::dropPlace(i)) << i;

    // The turn has reached the last cupcake, dropped by touch; after it shakes do nothing.
    shakeOneTurn();
    EXPECT_EQ(bake_->getShakeIdx(), 6);
    step(0.4f);
    shake(20);
    EXPECT_EQ(bake_->getShakeIdx(), 6);
    EXPECT_EQ(countOf("sound/drop2.mp3"), 6u);

    Vec2 next = testsupport::childByTag<engine::Button>(bake_, BaseLayer::kNextTag)
                    ->convertToWorldSpace({52, 52});
    tap(next.x, next.y);
    frame();
    EXPECT_NE(runningLayer<CookDoneLayer>(), nullptr);
}

TEST_F(BakeLayerTest, TheShakeTotalCarriesOverToTheNextBakingScreen) {
    takeThePanOut();
    // Bring the total to fifty past a hundred.
    while (BakeLayer::getShakeTotal() % 100 != 50)
        shake(1);
    int total = BakeLayer::getShakeTotal();
    step(0.4f);

    open();
    shake(3);  // the pan is still in the oven: nothing is counted
    EXPECT_EQ(BakeLayer::getShakeTotal(), total);
    takeThePanOut();
    shake(4);
    EXPECT_EQ(BakeLayer::getShakeTotal(), total + 40);
    EXPECT_EQ(bake_->getShakeIdx(), 0);
    shake(1);
    EXPECT_EQ(bake_->getShakeIdx(), 1);  // five samples, not ten, to the next hundred
}

TEST_F(BakeLayerTest, AnyKeyClosesAnInformationDialogAndNoStartOverQuestionStays) {
    key(120);
    EXPECT_EQ(bake_->getChildByTag(BakeLayer::kSwipeInDialogTag), nullptr);
    EXPECT_NE(bake_->getChildByTag(BakeLayer::kArrowTopTag), nullptr);
    swipe(20);
    EXPECT_EQ(bake_->getSwipeState(), BakeLayer::kBaking);  // swipes are seen now
    step(2.1f);

    key(kKeyBack);  // the done dialog is up: back closes it and asks nothing
    EXPECT_EQ(bake_->getChildByTag(BakeLayer::kDoneDialogTag), nullptr);
    EXPECT_EQ(bake_->getChildByTag(BaseLayer::kDialogTag), nullptr);
    EXPECT_EQ(bake_->getTag(), BakeLayer::kAcceptsDownTag);
    EXPECT_NE(bake_->getChildByTag(BakeLayer::kArrowBottomTag), nullptr);

    key(kKeyBack);  // no dialog: the start-over question
    EXPECT_NE(bake_->getChildByTag(BaseLayer::kDialogTag), nullptr);
    key(kKeyBack);
    EXPECT_EQ(bake_->getChildByTag(BaseLayer::kDialogTag), nullptr);
}

TEST_F(BakeLayerTest, BackWhileTheFirstDialogIsUpOnlyClosesIt) {
    key(kKeyBack);
    EXPECT_EQ(bake_->getChildByTag(BakeLayer::kSwipeInDialogTag), nullptr);
    EXPECT_EQ(bake_->getChildByTag(BaseLayer::kDialogTag), nullptr);
    ASSERT_NE(bake_->getChildByTag(BakeLayer::kArrowTopTag), nullptr);
}

// A hand shows each gesture (swipe up, swipe down, shake) once its step has
// come, until the child has done it; a gesture done once is not shown again.
TEST_F(BakeLayerTest, HintHandsShowEachGestureUntilItIsDone) {
    using Gesture = HintHand::Gesture;
    auto shown = [](Gesture g) { return HintHand::shown(g) != nullptr; };
    for (bool byShaking : {false, true}) {
        HintHand::resetAll();
        open();
        EXPECT_FALSE(shown(Gesture::SwipeUp)) << "not while the message is open";
        answerDialog(bake_->getChildByTag(BakeLayer::kSwipeInDialogTag), 0);
        ASSERT_TRUE(shown(Gesture::SwipeUp));
        HintHand* up = HintHand::shown(Gesture::SwipeUp);
        float low = up->getPositionY();
        step(1.3f);
        EXPECT_GT(up->getPositionY(), low + 200) << "the hand goes up";
        swipe(-20);  // the wrong way
        EXPECT_TRUE(shown(Gesture::SwipeUp));
        swipe(20);
        EXPECT_FALSE(shown(Gesture::SwipeUp));
        step(2.1f);
        EXPECT_FALSE(shown(Gesture::SwipeDown)) << "not while the message is open";
        answerDialog(bake_->getChildByTag(BakeLayer::kDoneDialogTag), 0);
        EXPECT_TRUE(shown(Gesture::SwipeDown));
        swipe(-20);
        EXPECT_FALSE(shown(Gesture::SwipeDown));
        ASSERT_TRUE(shown(Gesture::Shake));
        if (byShaking)
            shakeOneTurn();
        else
            tapCupcake(3);
        EXPECT_FALSE(shown(Gesture::Shake)) << (byShaking ? "shaken" : "touched");
    }
    open();  // every gesture done once: no hands
    answerDialog(bake_->getChildByTag(BakeLayer::kSwipeInDialogTag), 0);
    EXPECT_FALSE(shown(Gesture::SwipeUp));
}

TEST_F(BakeLayerTest, DroppedCupcakesLandClearOfTheHintAndTheNextButton) {
    takeThePanOut();
    for (int i = 0; i < 6; ++i)
        tapCupcake(i);
    step(0.6f);
    ASSERT_TRUE(testsupport::childByTag<engine::Button>(bake_, BaseLayer::kNextTag)->isVisible());
    Rect next =
        testsupport::childByTag<engine::Button>(bake_, BaseLayer::kNextTag)->getBoundingBox();
    Rect hint =
        testsupport::childByTag<engine::Sprite>(bake_, BaseLayer::kHintTag)->getBoundingBox();
    ASSERT_TRUE(testsupport::childByTag<engine::Sprite>(bake_, BaseLayer::kHintTag)->isVisible());
    for (int i = 0; i < 6; ++i) {
        Rect cupcake = cupcakes_[i]->getBoundingBox();
        EXPECT_FALSE(cupcake.intersectsRect(next)) << "cupcake " << i << " lands under next";
        EXPECT_FALSE(cupcake.intersectsRect(hint)) << "cupcake " << i << " lands under the hint";
    }
}
