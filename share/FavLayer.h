#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "ui/Dialog.h"

namespace engine {
class Event;
class Scene;
}  // namespace engine

class ScaleScrollView;

// The favorites gallery, pushed over the home screen: a background, the back
// button and the zooming carousel, which browses and deletes the pictures. The
// back button leaves at once; the back key asks first. Leaving pops the screen.
// Ownership: the carousel is a child (the field does not own it); the dialogs
// are given this screen as their listener and are its children.
class FavLayer : public engine::Layer, public DialogCallback {
  public:
    static constexpr int kBackBtnTag = 205;
    // The back button: kBackSize, kBackMargin in from the bottom left corner.
    static constexpr float kBackSize = 104;
    static constexpr float kBackMargin = 10;
    static constexpr int kExportBtnTag = 212;
    static constexpr int kExportNoticeTag = 213;
    static constexpr int kCarouselTag = 214;  // the favorites' carousel (a ScaleScrollView)
    static constexpr int kDialogTag = Dialog::kTag;

    static engine::Scene* scene();
    static FavLayer* create();
    bool init() override;
    // Closing the gallery removes the pictures deleted in it (until then they can come back).
    void onExit() override;

    // The back button's callback: leaves the gallery when a touch ends on it.
    void touchEvent(engine::Ref* sender, engine::TouchEventType type);
    // Closes an open question, or asks about leaving when the back key is released.
    void onKeyReleased(int keyCode, engine::Event* event);
    // A yes to the leave question leaves the gallery.
    void onPositiveClick(void* data) override;
    // A no keeps the gallery open (the dialog closes itself).
    void onNegativeClick(void* data) override;

  private:
    // Behind the parental gate: copies the selected favorite into the Pictures folder
    // and says so for a moment.
    void exportSelected();
    void showExportNotice(const std::string& text);
    // Pops the gallery (once) with the going-back sound.
    void leave();
    // Says what the gallery holds; `again` (idle help) adds a hand swiping the
    // strip when there are several pictures.
    void showHelp(bool again);

    ScaleScrollView* scaleScrollView_ = nullptr;
    bool leaving_ = false;
};
