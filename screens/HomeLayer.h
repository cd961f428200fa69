#pragma once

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
    // How long the grown-ups' padlock must be held before the gate opens.
    static constexpr float kGrownUpsHold = 2;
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
    // A button of `picture` at design (x, y); `size` is the side of its picture.
    engine::Button* addButton(const char* picture, float x, float y, float size, int tag);
    void addGrownUpsButton();
    void grownUpsTouched(engine::Button* button, engine::TouchEventType type);
};
