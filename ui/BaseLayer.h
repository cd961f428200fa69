#pragma once

#include <string>

#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "ui/Dialog.h"

// The common base of the step screens (flavor pick to share): a background, a
// hint near the bottom, a bar of six buttons (all hidden until a screen shows
// the ones it needs), three yes/no confirmations, the back key (close the open
// question, or ask to start over and go home through the loading overlay), an
// unregistered one-touch listener for screens that want raw touches, and an
// empty texture cache whenever a screen leaves the stage.
// Ownership: every field points at a child held by the scene graph, except
// touchListener_, which the screen registers (and the dispatcher retains).
class BaseLayer : public engine::Layer, public DialogCallback {
  public:
    // Height of the band kept free at the bottom for the advertising banner.
    static constexpr float kBannerHeight = 100;
    // The button bar: round buttons of kButtonSize, kButtonMargin in from the
    // window's sides and above the band; reset and favorites a row higher (kUpperRow).
    static constexpr float kButtonSize = 104;
    static constexpr float kButtonMargin = 10;
    static constexpr float kUpperRow = 120;
    static constexpr int kMoreGamesTag = 201;
    static constexpr int kFavoritesTag = 204;
    static constexpr int kLastPageTag = 205;
    static constexpr int kNextTag = 206;
    static constexpr int kResetTag = 207;
    static constexpr int kHomeTag = 208;
    static constexpr int kHintTag = 210;  // the hint sprite
    static constexpr int kDialogTag = Dialog::kTag;
    // Above every button and panel: a tap's sparkle shows over what it landed beside.
    static constexpr int kTapSparkleZ = 1000;

    ~BaseLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Hooks for the screens; empty here.
    virtual void nextBtnClicked() {}
    virtual void resetBtnClicked() {}
    virtual void backBtnClicked() {}
    virtual void favBtnClicked() {}
    virtual void newOneBtnClicked() {}

    void onNegativeClick(void* userData) override;
    void onPositiveClick(void* userData) override;
    virtual void onKeyReleased(int keyCode, engine::Event* event);

    void initBtn();
    void initListener();
    // Adds a background sprite at the centre of the design area (each call adds one).
    void setBackground(const char* path);
    // Shows the hint sprite with the picture `path` and says it (a tap on the hint says it again).
    void setHint(const char* path);
    // The touch callback of all six buttons.
    void touchEvent(engine::Ref* sender, engine::TouchEventType type);

    // The step's task is done: next shows, and the instruction becomes "Tap the arrow".
    void showNextButton();
    // Idle help (a child who has stopped): with next shown it bounces and its
    // line is said, otherwise the step's own help comes back.
    virtual void idleHelp();
    // The step's help while its task is not done: its instruction is said again
    // (screens add their hand).
    virtual void showStepHelp();

    engine::EventListenerTouchOneByOne* getTouchListener() const { return touchListener_.get(); }
    engine::Sprite* getBackground() const { return background_; }

  protected:
    // Opens a yes/no question with `userData` (101 to 105).
    Dialog* openConfirmation(intptr_t userData, const char* text);

    engine::Button* nextBtn_ = nullptr;
    engine::Button* resetBtn_ = nullptr;
    engine::Button* lastBtn_ = nullptr;
    engine::Button* favBtn_ = nullptr;
    engine::Button* homeBtn_ = nullptr;
    engine::Button* moreGamesBtn_ = nullptr;
    engine::Sprite* hintSprite_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::Sprite* background_ = nullptr;
    std::string hintPicture_;  // the picture the hint shows, "" before setHint

  private:
    // A tap on the shown hint says it again.
    void initHintTouch();
    engine::Button* makeButton(const char* picture, engine::Vec2 anchor, engine::Vec2 position,
                               int tag);
};
