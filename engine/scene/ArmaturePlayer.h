#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ArmatureDefinition.h"

namespace engine {

class Armature;

enum class MovementEventType { Start, Complete, LoopComplete };

// Plays the movements of one armature (reached through Armature::getAnimation()).
//
// play() shows the movement's first pose at once; time then advances in the
// armature's per-frame update, which also delivers the movement events: Start
// on the first update after play(), LoopComplete at each loop end of a looping
// movement, Complete once when a non-looping movement reaches its duration (it
// then holds its last pose). A callback registered right after play() still
// hears that movement's Start. A movement of duration 0 completes at once.
// Ownership: owned by its armature; holds no references.
class ArmaturePlayer {
  public:
    using MovementEventCallback = std::function<void(Armature* armature, MovementEventType type,
                                                     const std::string& movement)>;
    // Blend duration used when play() is given a negative one (seconds).
    static constexpr float kDefaultBlendDuration = 0;

    explicit ArmaturePlayer(Armature* armature) : armature_(armature) {}

    // Starts movement `index`. `blendDuration` (seconds; negative = the default)
    // eases from the current pose into the movement; `loop` is -1 for the
    // movement's own setting, 0 for once, 1 for looping. An unknown index logs
    // and changes nothing.
    void play(int index, float blendDuration = -1, int loop = -1);
    // play() by movement name.
    void playByName(const std::string& name, float blendDuration = -1, int loop = -1);
    // Stops where it is (no event); the pose stays.
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPlaying() const { return playing_ && !paused_; }
    // Speed factor of time (default 1).
    void setSpeedScale(float scale) { speedScale_ = scale; }
    float getSpeedScale() const { return speedScale_; }

    int getMovementCount() const;
    // The movement played last (-1 / "" before any).
    int getCurrentMovementIndex() const { return movement_; }
    const std::string& getCurrentMovementName() const;
    // Seconds into the current movement (within one loop).
    float getCurrentTime() const { return time_; }

    // The one receiver of movement events (replaces any earlier one).
    void setMovementEventCallFunc(MovementEventCallback callback) {
        callback_ = std::move(callback);
    }

    // Advances by `dt` seconds, poses the bones and delivers events (called by the armature).
    void update(float dt);

  private:
    const MovementDefinition* current() const;
    void applyPose();
    // Sends `type`; false when the callback started another movement (stop this update).
    bool emit(MovementEventType type);

    Armature* armature_;
    int movement_ = -1;
    float time_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool pendingStart_ = false;
    unsigned generation_ = 0;  // counts play() calls
    float speedScale_ = 1;
    float blendDuration_ = 0, blendElapsed_ = 0;
    std::vector<BonePose> blendFrom_;
    MovementEventCallback callback_;
};

}  // namespace engine
