#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "ui/Dialog.h"

namespace engine {
class Scene;
}

// The title screen: the dropping logo, the pulsing play button, more games,
// favorites and the sound switch. Play goes through the loading overlay to the
// flavor shelves; the back key asks whether to leave the game.
class HomeLayer : public engine::Layer, public DialogCallback {
  public:
    static constexpr int kPlayTag = 200;
    static constexpr int kMoreGamesTag = 201;
    static constexpr int kFavoritesTag = 204;
    static constexpr int kGrownUpsTag = 209;
    // The cupcake of a round from before, to continue it (only while one is kept).
    static constexpr int kContinueTag = 210;
    // How long the grown-ups' padlock must be held before the gate opens.
    static constexpr float kGrownUpsHold = 2;
    // The buttons' centres in the design area.
    static constexpr engine::Vec2 kPlayAt{319, 192};
    static constexpr engine::Vec2 kMoreGamesAt{526, 181};
    static constexpr engine::Vec2 kSoundSwitchAt{67, 896};
    static constexpr engine::Vec2 kFavoritesAt{110, 181.05f};
    static constexpr engine::Vec2 kGrownUpsAt{585, 905};  // the padlock
    // The kept round's button: in the row of play, where more games would be,
    // or above more games when the build has that page.
    static constexpr engine::Vec2 kContinueAt{526, 181};
    static constexpr engine::Vec2 kContinueAboveMoreGamesAt{526, 350};
    static constexpr int kDialogTag = Dialog::kTag;

    static engine::Scene* scene();
    static HomeLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void initWithUI();
    void initBackground();
    void initButton();
    // The play, more-games and favorites buttons' callback.
    void touchEvent(engine::Ref* sender, engine::TouchEventType type);
    void onKeyReleased(int keyCode, engine::Event* event);
    void onNegativeClick(void* userData) override;
    void onPositiveClick(void* userData) override;

  private:
    // A button of `picture` centred at design point `at`; `size` is the side of its picture.
    engine::Button* addButton(const char* picture, engine::Vec2 at, float size, int tag);
    void addGrownUpsButton();
    // The kept round's cupcake on a round button with a go-on arrow, gently bouncing.
    void addContinueButton(int flavor);
    // What the screen says: to continue the kept round, or to play.
    const char* line() const;
    void grownUpsTouched(engine::Button* button, engine::TouchEventType type);
};
