#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "ui/Dialog.h"

namespace engine {
class ColorLayer;
class Label;
class Scene;
}  // namespace engine

class VolumeSlider;

// The grown-ups' corner, pushed over the home screen after the parental gate:
// the music and effects volumes, kiosk mode, saving the favorites into the
// Pictures folder (on a worker, with a progress bar; leaving the corner does
// not stop it), deleting every favorite (after a question), and the game's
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
    static constexpr int kProgressTag = 409;
    static constexpr int kDialogTag = Dialog::kTag;
    // Where the controls stand, in design units.
    static constexpr engine::Vec2 kMusicAt{440, 720};
    static constexpr engine::Vec2 kEffectsAt{440, 650};
    static constexpr engine::Vec2 kVoiceAt{440, 580};
    static constexpr engine::Vec2 kKioskAt{470, 510};
    static constexpr engine::Vec2 kExportAt{320, 438};
    static constexpr engine::Vec2 kDeleteAt{320, 350};

    static engine::Scene* scene();
    static GrownUpsLayer* create();
    bool init() override;
    // Keeps a volume whose slider is still held when the corner closes.
    void onExit() override;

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
    void addProgressBar();
    void showProgress();
    void askToDeleteAll();
    void deleteAll();
    void showStatus(const std::string& text);
    void leave();

    engine::Label* status_ = nullptr;
    engine::ColorLayer* progress_ = nullptr;      // the bar's groove, shown while saving
    engine::ColorLayer* progressFill_ = nullptr;  // its filled part
    bool saving_ = false;                         // a run was under way at the last frame
    bool leaving_ = false;
};
