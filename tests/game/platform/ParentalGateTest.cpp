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
