#include "core/MusicDucking.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scheduler/Scheduler.h"

namespace {

unsigned line_ = 0;  // the effect id of the line speaking, 0 when none
// The scheduler's target for the fade's update.
const int kFadeTarget = 0;

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

void MusicDucking::lineStarted(unsigned effectId) {
    if (!effectId)
        return;
    line_ = effectId;
    // Scheduling again only keeps the update that runs.
    scheduler()->unscheduleUpdate(&kFadeTarget);
    scheduler()->scheduleUpdate(&kFadeTarget, [](float dt) { update(dt); }, false);
    update(0);
}

void MusicDucking::update(float dt) {
    // A line nobody hears (the voice turned down to nothing) makes no room.
    bool speaking =
        line_ && audio()->getSpeechVolume() > 0 && audio()->isEffectPlaying(line_);
    if (!speaking)
        line_ = 0;
    float gain = audio()->getBackgroundMusicDucking();
    float range = 1 - kDuckedGain;
    if (speaking)
        gain = std::max(kDuckedGain, gain - range * dt / kDownSeconds);
    else
        gain = std::min(1.0f, gain + range * dt / kUpSeconds);
    audio()->setBackgroundMusicDucking(gain);
    if (!speaking && gain >= 1)
        scheduler()->unscheduleUpdate(&kFadeTarget);
}
