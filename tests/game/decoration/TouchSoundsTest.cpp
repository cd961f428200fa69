// The sounds of touching the cupcake: a squish loop while a finger paints, a
// pop when a sticker is picked up and when it lands, and a sparkle where a tap
// lands on nothing; heard through SDL's disk driver, and not with the sound
// switch off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/AudioController.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ParticleEmitter.h"
#include "tests/game/decoration/DecorationScreen.h"
#include "tests/support/DiskAudio.h"
#include "ui/TapSparkle.h"
#include "brush/CandyScribbleView.h"

using namespace engine;

namespace {

constexpr int kIcings = 1;
constexpr Vec2 kOnTheCoat{320, 500};
constexpr Vec2 kOnNothing{600, 700};  // beside the cupcake, under no button
constexpr const char* kSquish = CandyScribbleView::kPaintSound;
constexpr const char* kPickUp = MakeLayer::kPickUpSound;
constexpr const char* kLand = MakeLayer::kLandSound;
constexpr const char* kSparkle = TapSparkle::kSound;
constexpr size_t kTenthOfASecond = 4410;  // frames

size_t timesPlayed(const std::string& sound) {
    const auto& started = AudioEngine::getInstance()->startedEffects();
    return static_cast<size_t>(std::count(started.begin(), started.end(), sound));
}

}  // namespace

class TouchSoundsTest : public DecorationLayerTest {
  protected:
    void TearDown() override {
        disk_.reset();
        DecorationLayerTest::TearDown();
    }
    void chooseFrosting() {
        tapType(kFrosting);
        tapUnit(0);
    }
    Vec2 addIcing() {
        tapType(kIcings);
        tapUnit(0);
        step(1.5f);  // its sparkles and its sound are over
        Sprite* item = make_->getDecorations()[0];
        return item->getParent()->convertToWorldSpace(item->getPosition());
    }
    // A fresh recording through the disk driver.
    void listen() {
        if (!disk_)
            disk_ = std::make_unique<testsupport::DiskAudio>(dataDir() + "touch.raw");
        ASSERT_TRUE(disk_->open());
    }
    size_t heard(double seconds = 0.4) { return disk_->heardFrames(seconds); }
    TapSparkle* sparkle() const {
        for (Node* child : screen_->getChildren())
            if (auto* found = dynamic_cast<TapSparkle*>(child))
                return found;
        return nullptr;
    }

    std::unique_ptr<testsupport::DiskAudio> disk_;
};

// One loop for any number of painting fingers, stopped with the last one.
TEST_F(TouchSoundsTest, PaintingSquishesWhileAFingerIsDown) {
    touchDown(kOnTheCoat.x, kOnTheCoat.y);
    touchUp(kOnTheCoat.x, kOnTheCoat.y);
    EXPECT_EQ(timesPlayed(kSquish), 0u) << "the plain cake has no frosting to paint";

    chooseFrosting();
    touchDown(kOnTheCoat.x, kOnTheCoat.y, 0);
    touchDown(kOnTheCoat.x + 40, kOnTheCoat.y, 1);
    EXPECT_EQ(timesPlayed(kSquish), 1u);
    touchUp(kOnTheCoat.x, kOnTheCoat.y, 0);
    touchUp(kOnTheCoat.x + 40, kOnTheCoat.y, 1);
    touchDown(kOnTheCoat.x, kOnTheCoat.y);
    EXPECT_EQ(timesPlayed(kSquish), 2u) << "the loop did not stop with the last finger";
    touchUp(kOnTheCoat.x, kOnTheCoat.y);

    listen();
    touchDown(kOnTheCoat.x, kOnTheCoat.y);
    touchMove(kOnTheCoat.x + 30, kOnTheCoat.y);
    EXPECT_GT(heard(0.5), 3 * kTenthOfASecond) << "a painting finger is not heard";
    touchUp(kOnTheCoat.x + 30, kOnTheCoat.y);
    listen();
    touchDown(kOnTheCoat.x, kOnTheCoat.y);
    touchUp(kOnTheCoat.x, kOnTheCoat.y);
    EXPECT_LT(heard(0.5), kTenthOfASecond) << "the squish goes on after the finger lifted";
}

TEST_F(TouchSoundsTest, AStickerPopsWhenPickedUpAndWhenItLands) {
    Vec2 item = addIcing();
    listen();
    touchDown(item.x, item.y);
    EXPECT_EQ(timesPlayed(kPickUp), 1u);
    EXPECT_GT(heard(), 0u) << "the pick-up is not heard";
    listen();
    touchMove(item.x + 40, item.y);
    touchUp(item.x + 40, item.y);
    EXPECT_EQ(timesPlayed(kLand), 1u);
    EXPECT_GT(heard(), 0u) << "the landing is not heard";
}

// A tap on nothing sparkles and tinkles; a tap on a button, a sticker or a
// painted coat, or a drag, does not.
TEST_F(TouchSoundsTest, ATapOnNothingSparkles) {
    ASSERT_NE(sparkle(), nullptr);
    listen();
    tap(kOnNothing.x, kOnNothing.y);
    EXPECT_EQ(timesPlayed(kSparkle), 1u);
    EXPECT_EQ(sparkle()->getChildrenCount(), 1u);
    EXPECT_TRUE(dynamic_cast<ParticleEmitter*>(sparkle()->getChildren()[0]));
    EXPECT_GT(heard(), 0u) << "the sparkle is not heard";
    step(2);
    EXPECT_EQ(sparkle()->getChildrenCount(), 0u) << "the sparkle stays";

    drag(kOnNothing, kOnNothing + Vec2(0, -200), 8);
    tapNode(testsupport::childByTag<engine::Button>(screen_, DecorationLayer::kUndoTag));
    Vec2 item = addIcing();
    tap(item.x, item.y);
    chooseFrosting();
    tap(kOnNothing.x, kOnNothing.y);
    EXPECT_EQ(timesPlayed(kSparkle), 1u);
}

// Each sound starts as always, but nothing is heard.
TEST_F(TouchSoundsTest, TheSoundSwitchSilencesThemAll) {
    Vec2 item = addIcing();
    AudioController::getInstance()->init();
    AudioController::getInstance()->muteAudio(AudioController::kAudioChannel);
    AudioEngine::getInstance()->clearStartedSounds();
    listen();
    tap(kOnNothing.x, kOnNothing.y);
    touchDown(item.x, item.y);
    touchUp(item.x + 40, item.y);
    chooseFrosting();
    touchDown(kOnTheCoat.x, kOnTheCoat.y);
    step(0.2f);
    touchUp(kOnTheCoat.x, kOnTheCoat.y);
    for (const char* sound : {kPickUp, kLand, kSquish, kSparkle})
        EXPECT_EQ(timesPlayed(sound), 1u) << sound;
    EXPECT_EQ(heard(0.6), 0u) << "the sound switch is off, but touches were heard";
    AudioController::getInstance()->resumAudio(AudioController::kAudioChannel);
}
