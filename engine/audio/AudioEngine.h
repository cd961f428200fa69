#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace detail {
class AudioBackend;
struct EffectOptions;
}

// The game's sound: one looping background music and any number of short
// effects, each with an id.
//
// Names are resolved through `FileSystem::fullPathForFilename`; a missing file
// logs one line and plays nothing. Decoded sounds are cached per path.
//
// Output goes to the default audio device (SDL_mixer). When no device opens,
// or when `open(Output::Silent)` was asked for (the game started muted), a
// silent output takes its place with the same behaviour towards callers: ids
// are handed out, the volumes are kept and the started sounds are recorded.
// The device is opened on first use unless `open` was called before.
//
// Volumes run from 0 to 1 (default 1). They apply at once to what plays and to
// what starts later, so volume 0 silences both; they survive `end()` and
// `open()`. Spoken lines are effects with a volume of their own (the speech
// volume), and the music can be ducked under them: a factor on the music
// volume that its caller moves step by step for a fade.
//
// Owns its output; the output owns the decoded sounds.
class AudioEngine {
  public:
    // Where sound goes.
    enum class Output {
        Device,  // the default audio device, or silence when none opens
        Silent,  // nowhere
    };

    // Most recent started sounds kept for `startedEffects()` / `startedMusic()`.
    static constexpr size_t kStartedLimit = 1024;

    static AudioEngine* getInstance();

    // Closes any open output and opens `output`.
    void open(Output output = Output::Device);
    // Stops all sound, frees the cache and closes the output; the next use
    // opens the device again.
    void end();
    // Name of the output in use: "sdl", "silent", or "" before the first use.
    std::string outputName() const;

    // Decodes the music file ahead of playing it.
    void preloadBackgroundMusic(const std::string& name);
    // Starts the music, replacing any music playing; `loop` plays it forever.
    void playBackgroundMusic(const std::string& name, bool loop = false);
    // Stops the music.
    void stopBackgroundMusic();
    // Pauses and resumes the music (the host's background and foreground).
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True from a successful play until the music ends or is stopped (without
    // a device: until stopped).
    bool isBackgroundMusicPlaying();
    // Music volume, 0..1 (clamped).
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // Ducking: the music plays at its volume times `gain` (0..1, clamped; 1 = not
    // ducked). The music volume itself is unchanged.
    void setBackgroundMusicDucking(float gain);
    float getBackgroundMusicDucking() const { return musicDucking_; }

    // Decodes the effect ahead of playing it.
    void preloadEffect(const std::string& name);
    // Drops a decoded effect from the cache, stopping it where it plays.
    void unloadEffect(const std::string& name);
    // Starts an effect and returns its id, or 0 when it cannot play.
    // pitch: speed factor (0.25..4, 1 = as recorded; changes length too);
    // pan: -1 left .. 1 right; gain: 0..1, on top of the effects volume.
    unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1, float pan = 0,
                        float gain = 1);
    // Starts a spoken line: an effect at the speech volume (times `gain`)
    // rather than the effects volume. Returns its id, or 0 when it cannot play.
    unsigned playSpeech(const std::string& name, float gain = 1);
    // Whether the effect (or line) with this id still plays; a silent output
    // has no lengths, so there everything has ended once started.
    bool isEffectPlaying(unsigned id) const;
    // Stops one effect (nothing when it has already ended).
    void stopEffect(unsigned id);
    // Stops every effect, looping ones included.
    void stopAllEffects();
    // Pauses and resumes every effect playing.
    void pauseAllEffects();
    void resumeAllEffects();
    // Effects volume, 0..1 (clamped).
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    // Speech volume, 0..1 (clamped).
    void setSpeechVolume(float volume);
    float getSpeechVolume() const { return speechVolume_; }

    // For tests: the names of the effects and music started (as passed in),
    // oldest first, whatever the output and volume.
    const std::vector<std::string>& startedEffects() const { return startedEffects_; }
    const std::vector<std::string>& startedMusic() const { return startedMusic_; }
    void clearStartedSounds();

  private:
    AudioEngine();
    ~AudioEngine();
    detail::AudioBackend& output();
    std::string pathFor(const std::string& name, const char* what) const;
    unsigned startEffect(const std::string& name, const detail::EffectOptions& options);
    void applyMusicVolume();
    static void remember(std::vector<std::string>& list, const std::string& name);

    std::unique_ptr<detail::AudioBackend> backend_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    float speechVolume_ = 1;
    float musicDucking_ = 1;
    std::vector<std::string> startedEffects_;
    std::vector<std::string> startedMusic_;
};

}  // namespace engine
