#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "ui/Dialog.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

class VolumeSlider;

// The grown-ups' corner, pushed over the home screen after the parental gate:
// the music and effects volumes, kiosk mode, saving every favorite into the
// Pictures folder, deleting every favorite (after a question), and the game's
// version with the licences of what it is made with. Back (button or key) pops it.
class GrownUpsLayer : public engine::Layer, public DialogCallback {
  public:
    static constexpr int kBackTag = 401;
    static constexpr int kKioskTag = 402;
    static constexpr int kExportTag = 403;
    static constexpr int kDeleteTag = 404;
    static constexpr int kMusicTag = 405;
    static constexpr int kEffectsTag = 406;
    static constexpr int kStatusTag = 407;
    static constexpr int kVoiceTag = 408;
    static constexpr int kDialogTag = Dialog::kTag;

    static engine::Scene* scene();
    static GrownUpsLayer* create();
    bool init() override;

    void onPositiveClick(void* userData) override;
    void onNegativeClick(void* userData) override;

  private:
    void addTexts();
    void addControls();
    engine::Button* addButton(const char* picture, engine::Vec2 place, int tag,
                              const char* word = nullptr);
    void addRowTitle(const char* text, float y);
    void touchEvent(engine::Ref* sender, engine::TouchEventType type);
    void showKioskSwitch();
    void exportAll();
    void askToDeleteAll();
    void deleteAll();
    void showStatus(const std::string& text);
    void leave();

    engine::Label* status_ = nullptr;
    bool leaving_ = false;
};
