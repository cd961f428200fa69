#pragma once

#include "engine/base/Vector.h"
#include "engine/events/Event.h"
#include "engine/scene/Sprite.h"
#include "ui/BaseLayer.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine

// The baking step: a dialog asks for a swipe up, which puts the pan into the
// oven; after two seconds of the oven's animation a second dialog asks for a
// swipe down, which takes the pan out with six baked cupcakes. Touching a
// cupcake or shaking the device drops them out of the pan; after the sixth
// next (to the cooling tray) is shown.
// Ownership: the arrows, the oven pictures, the pan and the cupcakes are
// children of the screen; cupcakes_ retains the cupcakes as well. The base's
// touch listener is the template whose clones the event dispatcher retains.
class BakeLayer : public BaseLayer {
  public:
    // swipeState_ values.
    static constexpr int kSwipeNone = 0;
    static constexpr int kSwipeUp = 300;
    static constexpr int kSwipeDown = 301;
    static constexpr int kBaking = 302;
    // The screen's tags: which swipe it accepts, or none.
    static constexpr int kAcceptsUpTag = 119;
    static constexpr int kAcceptsDownTag = 120;
    // The screen after its swipes, or a dropped cupcake.
    static constexpr int kUsedTag = 123;
    // Child tags of the two information dialogs, and their user data.
    static constexpr int kSwipeInDialogTag = 98;
    static constexpr int kDoneDialogTag = 99;
    static constexpr int kSwipeInQuestion = 106;
    static constexpr int kDoneQuestion = 107;
    static constexpr int kPanTag = 107;
    // The arrows that show which way to swipe, while that swipe is asked for.
    static constexpr int kArrowTopTag = 130;
    static constexpr int kArrowBottomTag = 131;
    // Cupcake i has tag kFirstCupcakeTag + i until it drops (then kUsedTag).
    static constexpr int kFirstCupcakeTag = 10;
    static constexpr int kCupcakeCount = 6;
    // The cupcakes' centres in the pan, in the design area.
    static constexpr engine::Vec2 kCupCentres[kCupcakeCount] = {{212, 720}, {428, 720}, {212, 506},
                                                                {428, 506}, {212, 301}, {428, 301}};
    // The swipes the hint hand shows, between these two places: up into the
    // oven, and down again to take the pan out (the whole screen takes them).
    static constexpr engine::Vec2 kSwipeLow{320, 380};
    static constexpr engine::Vec2 kSwipeHigh{320, 680};
    // A single move step of at least this many points makes a swipe.
    static constexpr float kSwipeStep = 10;
    static constexpr float kBakeSeconds = 2;
    static constexpr float kShakeCooldown = 0.3f;
    static constexpr float kDropSeconds = 0.5f;
    static constexpr float kPanOutHintY = 880;

    static engine::Scene* scene();
    static BakeLayer* create();
    bool init() override;
    // Goes on to the cooling tray.
    void nextBtnClicked() override;
    // Idle help: the hand swipes the pan in or out, or shakes, as the step waits for.
    void showStepHelp() override;
    // Closing an information dialog: 106 arms the upward swipe, 107 the downward one.
    void onNegativeClick(void* userData) override;
    // The base's handling first; then any key closes an open information dialog.
    void onKeyReleased(int keyCode, engine::Event* event) override;
    // Counts sideways shaking; every hundred drops the next cupcake.
    virtual void didAccelerate(engine::Acceleration* acceleration, engine::Event* event);

    // Puts the pan into the oven: the oven pictures, its animation, 2 s of baking.
    void startBake();
    // Baking is over: the done dialog.
    void stopBake();
    // The pan with six cupcakes, and the accelerometer.
    void initBakedPan();
    // Drops the cupcake whose turn it is by shaking (once per cool-down).
    void startShake();
    // Drops the cupcake with tag `tag` (10..15) by touch.
    void startShakeWithIdx(int tag);

    int getSwipeState() const { return swipeState_; }
    int getShakeDropCount() const { return shakeDropCount_; }
    int getShakeIdx() const { return shakeIdx_; }
    int getTouchDropCount() const { return touchDropCount_; }
    bool canShake() const { return canShake_; }
    // Shake strength gathered by every baking screen since the program started.
    static int getShakeTotal();
    // Where cupcake `index` comes to rest when dropped (screen coordinates).
    static engine::Vec2 dropPlace(int index);
    // The centre of cup `index` of the pan (screen coordinates).
    static engine::Vec2 cupCentre(int index);

  private:
    bool onSwipeTouchBegan(engine::Touch* touch, engine::Event* event);
    void onSwipeTouchMoved(engine::Touch* touch, engine::Event* event);
    void onSwipeTouchEnded(engine::Touch* touch, engine::Event* event);
    // Opens an information dialog with one button.
    void openInformation(intptr_t userData, int tag, const char* text);
    // Moves `cupcake` (index `index`) out of the pan; shows next after the sixth.
    void dropCupcake(engine::Sprite* cupcake, int index);
    void registerTouches(engine::Node* node);

    int swipeState_ = kSwipeNone;
    int shakeDropCount_ = 0;
    int shakeIdx_ = 0;
    int touchDropCount_ = 0;
    bool canShake_ = true;
    engine::Sprite* arrowTop_ = nullptr;
    engine::Sprite* arrowBottom_ = nullptr;
    engine::Vector<engine::Sprite*> cupcakes_;
};
