#include <set>

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "tests/game/platform/GateFixture.h"

using namespace engine;

class ParentalGateTest : public GateFixture {
  protected:
    void SetUp() override {
        GateFixture::SetUp();
        screen_ = Layer::create();
        Scene* scene = Scene::create();
        scene->addChild(screen_);
        // A button under the gate and a key listener of the screen beneath: neither may hear
        // anything while the gate shows.
        Button* below = Button::create("grownups/key.png");
        below->setPosition(60, 60);
        below->setTouchCallback([this](Ref*, TouchEventType type) {
            if (type == TouchEventType::Ended)
                ++tapsBelow_;
        });
        screen_->addChild(below);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](int, Event*) { ++keysBelow_; };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, screen_);
        director()->runWithScene(scene);
        frame();
    }
    void open() {
        ASSERT_NE(ParentalGate::show([this] { ++passed_; }, [this] { ++closed_; }), nullptr);
        frame();
    }
    Layer* screen_ = nullptr;
    int passed_ = 0, closed_ = 0, tapsBelow_ = 0, keysBelow_ = 0;
};

TEST_F(ParentalGateTest, TheRightDigitsPassOnce) {
    open();
    answerGate(true);
    EXPECT_EQ(passed_, 1);
    EXPECT_EQ(closed_, 0);
    EXPECT_EQ(gate(), nullptr);
}

TEST_F(ParentalGateTest, ThreeWrongAnswersCloseItAndEachWrongOneAsksAgain) {
    open();
    answerGate(false);
    ASSERT_NE(gate(), nullptr);
    answerGate(false);
    ASSERT_NE(gate(), nullptr);
    answerGate(true);  // a right answer after two wrong ones still passes
    EXPECT_EQ(passed_, 1);

    open();
    for (int i = 0; i < ParentalGate::kTries; ++i)
        answerGate(false);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(passed_, 1);
    EXPECT_EQ(closed_, 1);
}

TEST_F(ParentalGateTest, CloseAndBackCloseItAndNothingBeneathHearsTouchesOrKeys) {
    open();
    tap(60, 60);  // over the button beneath, outside the card
    key(kKeyBack);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(tapsBelow_, 0);
    EXPECT_EQ(keysBelow_, 0);

    open();
    tapNode(gate()->getChildByTag(ParentalGate::kCloseTag));
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(closed_, 2);
    EXPECT_EQ(passed_, 0);
}

TEST_F(ParentalGateTest, EachGateAsksANewQuestionInWords) {
    std::set<std::string> questions;
    for (int i = 0; i < 5; ++i) {
        open();
        EXPECT_EQ(digitsAsked().size(), 3u) << question();
        EXPECT_EQ(question().find_first_of("0123456789"), std::string::npos) << question();
        questions.insert(question());
        key(kKeyBack);
    }
    EXPECT_GT(questions.size(), 1u);
}

TEST_F(ParentalGateTest, ThreeFailedOpeningsInARowRestEveryGateAndShowIt) {
    // Closing an unanswered gate is no failed opening; a pass starts the count again.
    for (int i = 0; i < 5; ++i) {
        open();
        key(kKeyBack);
    }
    for (int opening = 0; opening < 2; ++opening) {
        open();
        answerGate(false);
        key(kKeyBack);
    }
    open();
    answerGate(true);
    for (int opening = 0; opening < ParentalGate::kFailedOpeningsBeforeRest; ++opening) {
        open();
        answerGate(false);  // one wrong answer, then closed
        key(kKeyBack);
    }
    ASSERT_TRUE(ParentalGate::isResting());

    open();
    EXPECT_NE(question().find("Try again in 30 seconds"), std::string::npos) << question();
    EXPECT_TRUE(digitsAsked().empty());
    for (int digit = 1; digit <= 9; ++digit)  // no key answers while it rests
        tapNode(gate()->getChildByTag(ParentalGate::kKeyTag + digit));
    EXPECT_NE(gate(), nullptr);
    EXPECT_EQ(passed_, 1);
    step(10);
    EXPECT_NE(question().find("Try again in 20 seconds"), std::string::npos) << question();

    step(ParentalGate::kRestSeconds - 10 + 0.5f);  // the rest ends with the gate still open
    EXPECT_FALSE(ParentalGate::isResting());
    answerGate(true);
    EXPECT_EQ(passed_, 2);
    open();  // and the count started again: one failure does not rest
    answerGate(false);
    key(kKeyBack);
    EXPECT_FALSE(ParentalGate::isResting());
}
