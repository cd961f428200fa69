#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine::detail {

// A sound output that plays nothing: used when no audio device opens or the
// game is started muted. It accepts every call, hands out effect ids and keeps
// the music's playing state so callers behave as with a real device.
class NullAudioBackend : public AudioBackend {
  public:
    const char* name() const override { return "silent"; }

    bool preloadMusic(const std::string&) override { return true; }
    bool playMusic(const std::string&, bool) override;
    void stopMusic() override { musicPlaying_ = false; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return musicPlaying_; }
    void setMusicVolume(float) override {}

    bool preloadEffect(const std::string&) override { return true; }
    void unloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string& path, const EffectOptions& options) override;
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    void setSpeechVolume(float) override {}
    // Sounds without a device have no length: an effect has ended once started.
    bool isEffectPlaying(unsigned) const override { return false; }

  private:
    bool musicPlaying_ = false;
    unsigned nextId_ = 1;
};

}  // namespace engine::detail
