/*
 * Keeps the sound switch and the three volumes in the settings and carries them to the audio
 * engine. A volume is read from its preview while one is held, otherwise from the settings, and
 * reaches the engine through resumAudio(); muteAudio() sends zeros instead. init() has to run
 * before the switch is read, because a missing switch reads as off and init() is what turns it on
 * at a first launch. After that, taps arrive through touchEvent() and switchBtnStatus(), and
 * volume changes through the preview methods and storeVolumes().
 */
#include "core/AudioController.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/storage/Settings.h"

namespace {
constexpr const char* kEverLaunch = "everLaunchA";
constexpr const char* kFirstLaunch = "firstLaunchA";
constexpr const char* kAudioStatus = "audioStatus";
constexpr const char* kMusicVolume = "musicVolume";
constexpr const char* kEffectsVolume = "effectsVolume";
constexpr const char* kVoiceVolume = "voiceVolume";
constexpr const char* kSoundOn = "start/btn_sound.png";
constexpr const char* kSoundOff = "start/btn_sound_h.png";

engine::Settings* settings() {
    return engine::Settings::getInstance();
}
engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}
}  // namespace

AudioController* AudioController::getInstance() {
    static auto* instance = new AudioController();
    return instance;
}

// On the first run both flags become true; on the second, kEverLaunch is found set and
// kFirstLaunch turns false, and it stays false from then on.
void AudioController::checkFirstLaunch() {
    if (!settings()->getBoolForKey(kEverLaunch, false)) {
        settings()->setBoolForKey(kEverLaunch, true);
        settings()->setBoolForKey(kFirstLaunch, true);
    } else {
        settings()->setBoolForKey(kFirstLaunch, false);
    }
}

void AudioController::init() {
    for (const char* key : {kEverLaunch, kFirstLaunch, kAudioStatus})
        settings()->expectKind(key, engine::Settings::Kind::Bool);
    for (const char* key : {kMusicVolume, kEffectsVolume, kVoiceVolume})
        settings()->expectKind(key, engine::Settings::Kind::Number);
    // Must come before the read of kFirstLaunch below, which would otherwise see the previous
    // launch's answer.
    checkFirstLaunch();
    if (settings()->getBoolForKey(kFirstLaunch, false))
        settings()->setBoolForKey(kAudioStatus, true);
    if (settings()->getBoolForKey(kAudioStatus, false))
        resumAudio(kAudioChannel);
    else
        muteAudio(kAudioChannel);
}

void AudioController::playBackGroundMusic() {
    audio()->playBackgroundMusic("sound/funny-sunny-day.mp3", true);
}

engine::Button* AudioController::initWithAudioBtn() {
    bool on = settings()->getBoolForKey(kAudioStatus, false);
    engine::Button* button = engine::Button::create(on ? kSoundOn : kSoundOff);
    button->setFallbackSize({104, 104});  // still a switch if its picture is damaged
    button->setTouchCallback(
        [this](engine::Ref* sender, engine::TouchEventType type) { touchEvent(sender, type); });
    // touchEvent() hands this tag to switchBtnStatus(), which ignores any other number, so without
    // it a tap would change nothing.
    button->setTag(kAudioChannel);
    audioButton_ = button;
    return button;
}

void AudioController::touchEvent(engine::Ref* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended)
        return;
    if (auto* button = dynamic_cast<engine::Button*>(sender)) {
        // The touched button becomes the one whose picture changes, even if another was created
        // after it.
        audioButton_ = button;
        switchBtnStatus(button->getTag());
    }
}

void AudioController::switchBtnStatus(int channel) {
    if (channel != kAudioChannel)
        return;
    if (settings()->getBoolForKey(kAudioStatus, false)) {
        // With no button made yet, only the picture change is skipped; the setting and the engine
        // still follow.
        if (audioButton_)
            audioButton_->setNormalPicture(kSoundOff);
        settings()->setBoolForKey(kAudioStatus, false);
        muteAudio(channel);
    } else {
        if (audioButton_)
            audioButton_->setNormalPicture(kSoundOn);
        settings()->setBoolForKey(kAudioStatus, true);
        resumAudio(channel);
    }
}

// Only the engine's volumes change. The stored and previewed ones stay, which is how resumAudio()
// can bring them back.
void AudioController::muteAudio(int channel) {
    if (channel != kAudioChannel)
        return;
    audio()->setBackgroundMusicVolume(0);
    audio()->setEffectsVolume(0);
    audio()->setSpeechVolume(0);
}

// Does not look at the switch itself, so callers decide beforehand that the sound is on.
void AudioController::resumAudio(int channel) {
    if (channel != kAudioChannel)
        return;
    audio()->setBackgroundMusicVolume(getMusicVolume());
    audio()->setEffectsVolume(getEffectsVolume());
    audio()->setSpeechVolume(getVoiceVolume());
}

bool AudioController::isSoundOn() const {
    return settings()->getBoolForKey(kAudioStatus, false);
}

float AudioController::getMusicVolume() const {
    if (previewMusic_)
        return *previewMusic_;
    // A volume never stored counts as 1, and a stored 1.5 reads as 1.
    return std::clamp(settings()->getFloatForKey(kMusicVolume, 1.0f), 0.f, 1.f);
}

float AudioController::getEffectsVolume() const {
    if (previewEffects_)
        return *previewEffects_;
    return std::clamp(settings()->getFloatForKey(kEffectsVolume, 1.0f), 0.f, 1.f);
}

float AudioController::getVoiceVolume() const {
    if (previewVoice_)
        return *previewVoice_;
    return std::clamp(settings()->getFloatForKey(kVoiceVolume, 1.0f), 0.f, 1.f);
}

void AudioController::setMusicVolume(float volume) {
    previewMusicVolume(volume);
    // Stores the pending previews of the other two volumes as well.
    storeVolumes();
}

void AudioController::setEffectsVolume(float volume) {
    previewEffectsVolume(volume);
    storeVolumes();
}

void AudioController::previewMusicVolume(float volume) {
    // A volume of 1.3 is held as 1. With the sound off it is only held, and is heard once the
    // switch goes on.
    previewMusic_ = std::clamp(volume, 0.f, 1.f);
    applyVolumes();
}

void AudioController::previewEffectsVolume(float volume) {
    previewEffects_ = std::clamp(volume, 0.f, 1.f);
    applyVolumes();
}

void AudioController::previewVoiceVolume(float volume) {
    previewVoice_ = std::clamp(volume, 0.f, 1.f);
    applyVolumes();
}

void AudioController::storeVolumes() {
    auto store = [](const char* key, std::optional<float>& preview) {
        // The hasKey() test makes sure a first value is written even if it equals what reading a
        // missing key returns; without it that choice could be dropped and the getter would answer
        // 1 again.
        if (preview && (!settings()->hasKey(key) || settings()->getFloatForKey(key) != *preview))
            settings()->setFloatForKey(key, *preview);
        // From here the getter reads the settings again.
        preview.reset();
    };
    store(kMusicVolume, previewMusic_);
    store(kEffectsVolume, previewEffects_);
    store(kVoiceVolume, previewVoice_);
}

void AudioController::applyVolumes() {
    if (isSoundOn())
        resumAudio(kAudioChannel);
}

void AudioController::setVoiceVolume(float volume) {
    previewVoiceVolume(volume);
    storeVolumes();
}
