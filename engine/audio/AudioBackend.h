#pragma once

#include <string>

namespace engine::detail {

// How one effect is to be played.
struct EffectOptions {
    bool loop = false;  // play until stopped
    float pitch = 1;    // playback speed factor; 2 plays an octave higher and twice as fast
    float pan = 0;      // -1 full left .. 0 centre .. 1 full right
    float gain = 1;     // 0..1, multiplied with the effects (or speech) volume
    bool speech = false;  // a spoken line: plays at the speech volume instead
};

// What `AudioEngine` needs of a sound output. Paths are full paths of existing
// files; volumes are 0..1. Used only by `AudioEngine`.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Short name for logs and tests ("sdl", "silent").
    virtual const char* name() const = 0;

    // Loads the music file into the cache; false when it cannot be decoded.
    virtual bool preloadMusic(const std::string& path) = 0;
    // Starts the music (replacing any other); false when it cannot be played.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True from a successful play until the music ends or is stopped.
    virtual bool isMusicPlaying() const = 0;
    // Applies at once to the music playing and to music started later.
    virtual void setMusicVolume(float volume) = 0;

    // Loads the effect into the cache; false when it cannot be decoded.
    virtual bool preloadEffect(const std::string& path) = 0;
    // Drops the effect from the cache (stopping it where it plays).
    virtual void unloadEffect(const std::string& path) = 0;
    // Starts an effect; returns its id (never reused), or 0 when it cannot play.
    virtual unsigned playEffect(const std::string& path, const EffectOptions& options) = 0;
    // Stops the effect with this id if it still plays.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // Applies at once to the effects playing and to effects started later.
    virtual void setEffectsVolume(float volume) = 0;
    // The same for the spoken lines.
    virtual void setSpeechVolume(float volume) = 0;
    // Whether the effect with this id still plays (false once it has ended or was stopped).
    virtual bool isEffectPlaying(unsigned id) const = 0;
};

}  // namespace engine::detail
