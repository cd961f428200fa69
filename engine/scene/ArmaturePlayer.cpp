/*
 * Turns a movement index and a running time into bone poses and movement events. play() resets the
 * clock, keeps the present poses for blending and leaves the Start event pending; update() then
 * delivers that event, advances the clock, poses the bones through applyPose() and reports loop
 * ends or completion. Since a callback may call play() again, emit() compares generation_ before
 * and after it, and update() quits when the two differ.
 */
#include "engine/scene/ArmaturePlayer.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Armature.h"

namespace engine {

namespace {
// Loop ends reported by one update at most (a huge step over a tiny loop).
constexpr int kMaxLoopsPerUpdate = 16;
const std::string kNoMovement;
}  // namespace

int ArmaturePlayer::getMovementCount() const {
    const ArmatureDefinition* definition = armature_->getDefinition();
    return definition ? static_cast<int>(definition->movements.size()) : 0;
}

const MovementDefinition* ArmaturePlayer::current() const {
    const ArmatureDefinition* definition = armature_->getDefinition();
    if (!definition || movement_ < 0 || movement_ >= static_cast<int>(definition->movements.size()))
        return nullptr;
    return &definition->movements[static_cast<size_t>(movement_)];
}

const std::string& ArmaturePlayer::getCurrentMovementName() const {
    const MovementDefinition* movement = current();
    return movement ? movement->name : kNoMovement;
}

void ArmaturePlayer::play(int index, float blendDuration, int loop) {
    if (index < 0 || index >= getMovementCount()) {
        logWarning("Armature %s: no movement %d", armature_->getArmatureName().c_str(), index);
        return;
    }
    if (blendDuration < 0)
        blendDuration = kDefaultBlendDuration;
    // Taken before applyPose() below overwrites the bones, and in the order of getBones(), by
    // which applyPose() pairs each start pose with its bone.
    blendFrom_.clear();
    for (ArmatureBone* bone : armature_->getBones())
        blendFrom_.push_back(bone->getPose());
    blendDuration_ = std::isfinite(blendDuration) ? blendDuration : 0;
    blendElapsed_ = 0;

    movement_ = index;
    const MovementDefinition* movement = current();
    loop_ = loop < 0 ? movement->loop : loop > 0;
    time_ = 0;
    playing_ = true;
    paused_ = false;
    pendingStart_ = true;
    ++generation_;
    applyPose();
}

void ArmaturePlayer::playByName(const std::string& name, float blendDuration, int loop) {
    const ArmatureDefinition* definition = armature_->getDefinition();
    int index = definition ? definition->movementIndex(name) : -1;
    if (index < 0) {
        logWarning("Armature %s: no movement named %s", armature_->getArmatureName().c_str(),
                   name.c_str());
        return;
    }
    play(index, blendDuration, loop);
}

void ArmaturePlayer::stop() {
    playing_ = false;
    pendingStart_ = false;
}

void ArmaturePlayer::applyPose() {
    const MovementDefinition* movement = current();
    if (!movement)
        return;
    const std::vector<ArmatureBone*>& bones = armature_->getBones();
    std::vector<BonePose> poses(bones.size());
    // A blend duration of 0 makes this false from the start, so the division below never divides
    // by zero. At 0.05 s into a 0.2 s blend the weight is 0.25; a changed bone count drops the
    // blend.
    bool blending = blendElapsed_ < blendDuration_ && blendFrom_.size() == bones.size();
    float blend = blending ? blendElapsed_ / blendDuration_ : 1;
    for (size_t i = 0; i < bones.size(); ++i) {
        poses[i] = movement->sample(bones[i]->getDefinition().name, time_);
        if (blending)
            poses[i] = BonePose::lerp(blendFrom_[i], poses[i], blend);
    }
    armature_->applyPoses(poses);
}

bool ArmaturePlayer::emit(MovementEventType type) {
    if (!callback_)
        return true;
    unsigned generation = generation_;
    std::string name = getCurrentMovementName();
    MovementEventCallback callback = callback_;  // it may replace itself
    callback(armature_, type, name);
    return generation == generation_;
}

void ArmaturePlayer::update(float dt) {
    const MovementDefinition* movement = current();
    if (!movement)
        return;
    // The player belongs to the armature, so this also keeps alive the members read after a
    // callback.
    RefPtr<Armature> keep(armature_);  // a callback may take the armature off the stage
    if (pendingStart_) {
        pendingStart_ = false;
        if (!emit(MovementEventType::Start))
            return;
    }
    // Tested after Start, so a callback that stops or pauses takes effect in this same update, and
    // a paused movement still announces its start.
    if (!playing_ || paused_)
        return;

    float step = dt * speedScale_;
    if (!std::isfinite(step) || step < 0)
        step = 0;
    time_ += step;
    blendElapsed_ += step;
    int loopsEnded = 0;
    bool completed = false;
    // A looping movement of duration 0 takes the other branch and completes, which keeps 0 out of
    // the division and fmod.
    if (loop_ && movement->duration > 0) {
        if (time_ >= movement->duration) {
            // With a duration of 0.5 and a time of 1.3, floor(2.6) gives 2 loop ends and the time
            // wraps to 0.3. The cap is compared as a float, before a huge count could overflow the
            // int.
            float loops = std::floor(time_ / movement->duration);
            loopsEnded = loops > kMaxLoopsPerUpdate ? kMaxLoopsPerUpdate : static_cast<int>(loops);
            time_ = std::fmod(time_, movement->duration);
        }
    } else if (time_ >= movement->duration) {
        time_ = movement->duration;
        // Cleared before the event goes out, so a play() made by the Complete callback is not
        // undone here.
        playing_ = false;
        completed = true;
    }
    applyPose();
    for (int i = 0; i < loopsEnded; ++i) {
        if (!emit(MovementEventType::LoopComplete))
            return;
    }
    if (completed)
        emit(MovementEventType::Complete);
}

}  // namespace engine
