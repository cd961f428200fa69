/*
 * Turns play requests by file path into SDL_mixer calls, decoding a file on first use and keeping
 * the result for later requests. An effect request gets its chunk, resampled if a pitch is asked
 * for, then an idle mixer channel, whose entry in channels_ keeps the id and gain so that later
 * calls can find and rescale the sound. Music goes straight to the mixer's single music stream.
 * The finished mix passes through limitMix() on the audio thread, so what that callback reads is
 * set up before it is installed and outlives it.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine::detail {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kStartChannels = 16;
constexpr int kMaxChannels = 64;
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

// Resamples interleaved 16-bit frames by linear interpolation so that they
// play `pitch` times faster (and higher).
std::vector<Uint8> resample(const Mix_Chunk& source, float pitch, int channels) {
    const auto* in = reinterpret_cast<const Sint16*>(source.abuf);
    size_t frames = source.alen / (sizeof(Sint16) * channels);
    // 1000 frames at pitch 2 become 500, at pitch 0.5 they become 2000. At least one frame is
    // made, so the chunk built on these bytes is not empty.
    size_t outFrames = std::max<size_t>(1, static_cast<size_t>(frames / pitch));
    std::vector<Uint8> bytes(outFrames * channels * sizeof(Sint16));
    auto* out = reinterpret_cast<Sint16*>(bytes.data());
    for (size_t i = 0; i < outFrames; ++i) {
        double position = static_cast<double>(i) * pitch;
        // With pitch 1.5, output frame 3 sits at position 4.5: j is 4, t is 0.5, and the result is
        // halfway between input frames 4 and 5. The clamp keeps j on the last frame, where b falls
        // back to a, so nothing past the end is read.
        size_t j = std::min(static_cast<size_t>(position), frames ? frames - 1 : 0);
        double t = position - static_cast<double>(j);
        for (int c = 0; c < channels; ++c) {
            double a = frames ? in[j * channels + c] : 0;
            double b = j + 1 < frames ? in[(j + 1) * channels + c] : a;
            out[i * channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
        }
    }
    return bytes;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The failure path below undoes this and the subsystem start in reverse order, since no object
    // exists yet whose destructor would do it.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // The values the device reports, not those requested, drive the limiter, the resampling and
    // the frame size in limitMix().
    Mix_QuerySpec(&backend->frequency_, &backend->format_, &backend->outputChannels_);
    if (backend->format_ == AUDIO_S16SYS) {
        // The limiter must exist before the callback is installed, because the audio thread may
        // call limitMix() at once.
        backend->limiter_ = std::make_unique<MixLimiter>(backend->frequency_);
        Mix_SetPostMix(&SdlAudioBackend::limitMix, backend.get());
    }
    // An index in channels_ is the mixer's channel number, so the vector takes the count the mixer
    // really allocated.
    backend->channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)));
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // The callback goes first: it uses limiter_ and this object. Chunks and music are freed while
    // the device is still open, and the sample vectors behind pitched chunks die only after this
    // body, when their chunks are gone.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [key, pitched] : pitched_)
        Mix_FreeChunk(pitched.chunk);
    for (auto& [path, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    for (auto& [path, music] : music_)
        Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudioBackend::music(const std::string& path) {
    auto it = music_.find(path);
    if (it != music_.end())
        return it->second;
    if (undecodableMusic_.count(path))
        return nullptr;
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (!loaded) {
        logWarning("AudioEngine: cannot decode music %s (%s); it stays silent", path.c_str(),
                   Mix_GetError());
        undecodableMusic_.insert(path);
        return nullptr;
    }
    music_[path] = loaded;
    return loaded;
}

bool SdlAudioBackend::preloadMusic(const std::string& path) {
    return music(path) != nullptr;
}

bool SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    Mix_Music* loaded = music(path);
    if (!loaded)
        return false;
    // -1 repeats until stopped, 0 plays once.
    if (Mix_PlayMusic(loaded, loop ? -1 : 0) != 0) {
        logWarning("AudioEngine: cannot play music %s (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudioBackend::stopMusic() {
    Mix_HaltMusic();
}
void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}
void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}
bool SdlAudioBackend::isMusicPlaying() const {
    // Paused music still counts as playing here.
    return Mix_PlayingMusic() != 0;
}

// Runs on the audio thread with the frame's whole mix.
void SdlAudioBackend::limitMix(void* backend, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioBackend*>(backend);
    // For 16-bit stereo a frame is 4 bytes, so a 4096-byte stream holds 1024 frames.
    size_t frameBytes = sizeof(Sint16) * static_cast<size_t>(self->outputChannels_);
    self->limiter_->process(reinterpret_cast<Sint16*>(stream), static_cast<size_t>(bytes) / frameBytes,
                            self->outputChannels_);
}

int SdlAudioBackend::mixerVolume(float volume) const {
    float headroom = limiter_ ? MixLimiter::kHeadroom : 1.0f;
    // Without a limiter, 0.5 becomes 64 of the mixer's 128; with one, kHeadroom scales that
    // further.
    return static_cast<int>(std::lround(volume * headroom * MIX_MAX_VOLUME));
}

void SdlAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end())
        return it->second;
    if (undecodableEffects_.count(path))
        return nullptr;
    // The file is opened and closed here: Mix_LoadWAV leaks its file handle
    // when the data does not decode.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* loaded = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file)
        SDL_RWclose(file);
    if (loaded && loaded->alen == 0) {  // a file cut off before its first sound
        Mix_FreeChunk(loaded);
        loaded = nullptr;
        // The load itself succeeded, so the warning below needs a reason set by hand.
        SDL_SetError("no sound in it");
    }
    if (!loaded) {
        logWarning("AudioEngine: cannot decode effect %s (%s); it stays silent", path.c_str(),
                   Mix_GetError());
        undecodableEffects_.insert(path);
        return nullptr;
    }
    chunks_[path] = loaded;
    return loaded;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path, float pitch) {
    Mix_Chunk* original = chunk(path);
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    // Pitch needs 16-bit samples; the device is opened so, but stay safe otherwise.
    if (!original || std::fabs(pitch - 1) < 0.005f || format_ != AUDIO_S16SYS)
        return original;
    // The pitch is keyed in hundredths: 1.234 becomes 123 and is resampled at 1.23, so nearly
    // equal pitches share one cached chunk.
    auto key = std::make_pair(path, static_cast<int>(std::lround(pitch * 100)));
    auto it = pitched_.find(key);
    if (it != pitched_.end())
        return it->second.chunk;
    PitchedChunk pitched;
    pitched.samples = resample(*original, key.second / 100.0f, outputChannels_);
    // The mixer does not copy these samples. Moving the struct into the map keeps the vector's
    // buffer where it is, so the chunk's pointer stays valid.
    pitched.chunk =
        Mix_QuickLoad_RAW(pitched.samples.data(), static_cast<Uint32>(pitched.samples.size()));
    if (!pitched.chunk)
        return original;
    return pitched_.emplace(key, std::move(pitched)).first->second.chunk;
}

bool SdlAudioBackend::preloadEffect(const std::string& path) {
    return chunk(path) != nullptr;
}

void SdlAudioBackend::unloadEffect(const std::string& path) {
    for (auto it = pitched_.begin(); it != pitched_.end();) {
        if (it->first.first != path) {
            ++it;
            continue;
        }
        // Freeing a chunk also halts the channels playing it, so it must come before erase()
        // destroys the samples they read.
        Mix_FreeChunk(it->second.chunk);
        it = pitched_.erase(it);
    }
    auto it = chunks_.find(path);
    if (it == chunks_.end())
        return;
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

// Returns the lowest idle channel. When all are busy it doubles the pool, 16 to 32 to 64, and
// returns the first new one; at kMaxChannels, or if the mixer adds none, it returns -1. Paused
// channels count as busy.
int SdlAudioBackend::freeChannel() {
    for (size_t c = 0; c < channels_.size(); ++c) {
        if (!Mix_Playing(static_cast<int>(c)))
            return static_cast<int>(c);
    }
    if (channels_.size() >= kMaxChannels)
        return -1;
    int first = static_cast<int>(channels_.size());
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(first * 2)));
    return static_cast<int>(channels_.size()) > first ? first : -1;
}

int SdlAudioBackend::volumeFor(const Channel& channel) const {
    return mixerVolume((channel.speech ? speechVolume_ : effectsVolume_) * channel.gain);
}

// Returns 0 when nothing was started; ids begin at 1.
unsigned SdlAudioBackend::playEffect(const std::string& path, const EffectOptions& options) {
    Mix_Chunk* sound = chunk(path, options.pitch);
    if (!sound)
        return 0;
    // This may resize channels_, so it has to run before a reference into the vector is taken.
    int channel = freeChannel();
    if (channel < 0) {
        logInfo("AudioEngine: all %d effect channels are busy; %s not played", kMaxChannels,
            path.c_str());
        return 0;
    }
    // Volume and panning are set before the channel starts, so no sample
    // plays at the previous effect's settings.
    Channel& state = channels_[static_cast<size_t>(channel)];
    state.gain = std::clamp(options.gain, 0.0f, 1.0f);
    state.speech = options.speech;
    Mix_Volume(channel, volumeFor(state));
    float pan = std::clamp(options.pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, and pan 0 leaves
    // both at 255.
    auto left = static_cast<Uint8>(std::lround(255 * (pan > 0 ? 1 - pan : 1)));
    auto right = static_cast<Uint8>(std::lround(255 * (pan < 0 ? 1 + pan : 1)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, sound, options.loop ? -1 : 0) < 0) {
        logWarning("AudioEngine: cannot play effect %s (%s)", path.c_str(), Mix_GetError());
        return 0;
    }
    state.id = nextId_++;
    return state.id;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    for (size_t c = 0; c < channels_.size(); ++c) {
        // A channel keeps its id after its sound ends and gets a new one when reused, so an old id
        // cannot stop a newer sound.
        if (channels_[c].id == id && Mix_Playing(static_cast<int>(c))) {
            Mix_HaltChannel(static_cast<int>(c));
        }
    }
}

void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}
void SdlAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}
void SdlAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    applyChannelVolumes();
}

void SdlAudioBackend::setSpeechVolume(float volume) {
    speechVolume_ = volume;
    applyChannelVolumes();
}

// Recomputes from each channel's stored gain, so effects keep their balance: gain 0.5 under a
// group volume of 0.5 gives 0.25 before headroom. Idle channels are set too, but playEffect() sets
// theirs again.
void SdlAudioBackend::applyChannelVolumes() {
    for (size_t c = 0; c < channels_.size(); ++c)
        Mix_Volume(static_cast<int>(c), volumeFor(channels_[c]));
}

bool SdlAudioBackend::isEffectPlaying(unsigned id) const {
    for (size_t c = 0; c < channels_.size(); ++c) {
        // An id whose channel has since been reused matches nothing and reports false; a paused
        // effect reports true.
        if (channels_[c].id == id)
            return Mix_Playing(static_cast<int>(c)) != 0;
    }
    return false;
}

}  // namespace engine::detail
