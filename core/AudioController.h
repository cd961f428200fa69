#pragma once

#include <optional>

#include "engine/ui/Button.h"

// The game's one sound switch (music, effects and the voice together),
// remembered across launches, and the looping background music. Switching off
// sets the engine's music, effects and speech volumes to 0, so the music keeps
// running silently.
// One per process, made on first use, never destroyed.
class AudioController {
  public:
    // The switch's number: the button's tag and the channel of the calls below.
    static constexpr int kAudioChannel = 10;

    static AudioController* getInstance();

    // Reads the persisted switch and applies it (at launch, before any screen).
    void init();
    void checkFirstLaunch();
    // Starts "sound/funny-sunny-day.mp3", looping, for good.
    void playBackGroundMusic();
    // A new switch button showing the current state (autoreleased, not placed).
    engine::Button* initWithAudioBtn();
    // The switch button's touch callback: a touch that ends on it toggles the sound.
    void touchEvent(engine::Ref* sender, engine::TouchEventType type);
    void switchBtnStatus(int channel);
    void muteAudio(int channel);
    // Brings music, effects and the voice back to the grown-ups' volumes (full unless set).
    void resumAudio(int channel);

    bool isSoundOn() const;
    // The grown-ups' volumes, 0..1, remembered across launches; the switch still
    // silences all three. Setting one while the sound is on applies it at once.
    float getMusicVolume() const;
    float getEffectsVolume() const;
    float getVoiceVolume() const;
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);
    void setVoiceVolume(float volume);
    // While a slider moves: the volume applies at once (and reads back from
    // the getters) but is not stored until storeVolumes(), so a drag writes
    // the settings once, not at every move.
    void previewMusicVolume(float volume);
    void previewEffectsVolume(float volume);
    void previewVoiceVolume(float volume);
    // Stores the previewed volumes that differ from the stored ones.
    void storeVolumes();

  private:
    AudioController() = default;
    void applyVolumes();
    engine::Button* audioButton_ = nullptr;  // not owned: the home screen's tree holds it
    std::optional<float> previewMusic_, previewEffects_, previewVoice_;  // moved, not yet stored
};
