#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace engine {

AudioEngine* AudioEngine::getInstance() {
    // Never destroyed: closing the device at exit would race the host's own
    // shutdown of SDL. The host calls end() instead.
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() = default;

void AudioEngine::open(Output output) {
    end();
    if (output == Output::Device) {
        std::string error;
        backend_ = detail::SdlAudioBackend::open(error);
        if (!backend_)
            logWarning("AudioEngine: no audio device (%s); sound is silent", error.c_str());
    }
    // Reached for Output::Silent and for a device that failed to open, so backend_ is set from
    // here on.
    if (!backend_)
        backend_ = std::make_unique<detail::NullAudioBackend>();
    // A new output knows nothing of volumes set earlier, so each one is handed over here.
    applyMusicVolume();
    backend_->setEffectsVolume(effectsVolume_);
    backend_->setSpeechVolume(speechVolume_);
}

// The choice of a silent output is not remembered: after this, the next sound started or preloaded
// opens the device.
void AudioEngine::end() {
    backend_.reset();
}

std::string AudioEngine::outputName() const {
    return backend_ ? backend_->name() : "";
}

detail::AudioBackend& AudioEngine::output() {
    if (!backend_)
        open(Output::Device);
    return *backend_;
}

// Returns an empty path for a missing file. Callers test for that before calling output(), so a
// wrong name does not open the device.
std::string AudioEngine::pathFor(const std::string& name, const char* what) const {
    std::string path = FileSystem::getInstance().fullPathForFilename(name);
    if (path.empty())
        logWarning("AudioEngine: %s file %s not found", what, name.c_str());
    return path;
}

void AudioEngine::remember(std::vector<std::string>& list, const std::string& name) {
    // At 1024 names the oldest is dropped before the new one is added, so the list never grows
    // past the limit.
    if (list.size() >= kStartedLimit)
        list.erase(list.begin());
    list.push_back(name);
}

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
    std::string path = pathFor(name, "music");
    if (!path.empty())
        output().preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    std::string path = pathFor(name, "music");
    // The order of the tests matters: music is recorded only once the output has accepted it.
    if (!path.empty() && output().playMusic(path, loop))
        remember(startedMusic_, name);
}

void AudioEngine::stopBackgroundMusic() {
    if (backend_)
        backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    if (backend_)
        backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (backend_)
        backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    return backend_ && backend_->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    applyMusicVolume();
}

void AudioEngine::setBackgroundMusicDucking(float gain) {
    musicDucking_ = std::clamp(gain, 0.0f, 1.0f);
    applyMusicVolume();
}

void AudioEngine::applyMusicVolume() {
    // The two factors are stored apart, so ending a duck restores the set volume: 0.5 ducked to
    // 0.4 plays at 0.2, and back at 0.5 when the ducking returns to 1.
    if (backend_)
        backend_->setMusicVolume(musicVolume_ * musicDucking_);
}

void AudioEngine::preloadEffect(const std::string& name) {
    std::string path = pathFor(name, "effect");
    if (!path.empty())
        output().preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& name) {
    // Looked up without pathFor, so unloading a missing file logs no warning here.
    std::string path = FileSystem::getInstance().fullPathForFilename(name);
    if (backend_ && !path.empty())
        backend_->unloadEffect(path);
}

unsigned AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan,
                                 float gain) {
    // The values follow the field order of EffectOptions, so both must change together; the final
    // false selects the effects volume.
    return startEffect(name, {loop, pitch, pan, gain, false});
}

unsigned AudioEngine::playSpeech(const std::string& name, float gain) {
    return startEffect(name, {false, 1, 0, gain, true});
}

unsigned AudioEngine::startEffect(const std::string& name, const detail::EffectOptions& options) {
    std::string path = pathFor(name, "effect");
    if (path.empty())
        return 0;
    // An id of 0 means the output could not play the effect, and such a start is not recorded.
    unsigned id = output().playEffect(path, options);
    if (id)
        remember(startedEffects_, name);
    return id;
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    // Id 0 stands for a failed start, so it counts as not playing without asking the output.
    return backend_ && id && backend_->isEffectPlaying(id);
}

void AudioEngine::stopEffect(unsigned id) {
    if (backend_ && id)
        backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    if (backend_)
        backend_->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    if (backend_)
        backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    if (backend_)
        backend_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    // The clamped value is kept even with no output open; open() passes it on later.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_)
        backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::setSpeechVolume(float volume) {
    speechVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_)
        backend_->setSpeechVolume(speechVolume_);
}

// Clears only the records; sounds that are playing carry on.
void AudioEngine::clearStartedSounds() {
    startedEffects_.clear();
    startedMusic_.clear();
}

}  // namespace engine
