#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixLimiter.h"

namespace engine::detail {

// Plays sound through SDL_mixer on the default audio device (44.1 kHz, 16-bit
// stereo): one music stream and a pool of effect channels, mixed with
// headroom and brought back to level by a limiter, so the output never clips.
//
// Owns every decoded chunk and music object it loads (cached per path; chunks
// resampled for a pitch are cached per path and pitch) and frees them, after
// halting all sound, when destroyed. Destroying it also closes the device.
class SdlAudioBackend : public AudioBackend {
  public:
    // Opens the device; null with `error` set when no device opens.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, const EffectOptions& options) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void setSpeechVolume(float volume) override;
    bool isEffectPlaying(unsigned id) const override;

  private:
    // The effect id and gain of what a mixer channel plays (or played last).
    struct Channel {
        unsigned id = 0;
        float gain = 1;
        bool speech = false;
    };
    // A chunk resampled for a pitch; the chunk points into `samples`.
    struct PitchedChunk {
        std::vector<Uint8> samples;
        Mix_Chunk* chunk = nullptr;
    };

    SdlAudioBackend() = default;
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    Mix_Chunk* chunk(const std::string& path, float pitch);
    int freeChannel();
    int volumeFor(const Channel& channel) const;
    void applyChannelVolumes();
    // The mixer's volume (0..MIX_MAX_VOLUME) for a volume of 0..1, headroom included.
    int mixerVolume(float volume) const;
    static void limitMix(void* backend, Uint8* stream, int bytes);

    int frequency_ = 0;
    Uint16 format_ = 0;
    int outputChannels_ = 0;
    float effectsVolume_ = 1;
    float speechVolume_ = 1;
    unsigned nextId_ = 1;
    std::vector<Channel> channels_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::pair<std::string, int>, PitchedChunk> pitched_;
    std::map<std::string, Mix_Music*> music_;
    // Files that did not decode: logged once, never decoded again.
    std::set<std::string> undecodableEffects_, undecodableMusic_;
    std::unique_ptr<MixLimiter> limiter_;  // null when the device is not 16-bit
};

}  // namespace engine::detail
