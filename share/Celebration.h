#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Armature;
class Button;
}  // namespace engine

// The share screen's party: confetti and a cheer when it opens; at the first
// bite the splash's mascot walks in beside the cupcake and tastes it (a
// movement of its own, "taste") with a happy hum; when the cupcake is all gone,
// "All gone!" is said, the confetti and the cheer come again, and a big play
// button offers a new cupcake. Nothing flashes: the confetti drifts, the
// button breathes once a second. Every sound is an effect or a spoken line,
// so the sound switch silences them.
// Ownership: a child of the share screen; the confetti, the mascot and the
// button are its children. The play button's callback is the screen's.
class Celebration : public engine::Node {
  public:
    static constexpr const char* kCheerSound = "sound/cheer.mp3";
    static constexpr const char* kTasteSound = "sound/yum.mp3";
    static constexpr const char* kTasteMovement = "taste";
    static constexpr const char* kAllGoneText = "All gone!";
    static constexpr const char* kPlayPicture = "start/btn_play.png";
    static constexpr int kConfettiTag = 1;
    static constexpr int kMascotTag = 2;
    static constexpr int kPlayTag = 3;
    // Where the mascot stands to taste (design units), and how big it is.
    static constexpr engine::Vec2 kMascotAt{548, 540};  // above the favorites button
    static constexpr engine::Vec2 kPlayAt{320, 480};  // the play button, design units
    static constexpr float kMascotScale = 0.3f;
    static constexpr float kWalkInSeconds = 0.6f;
    // The cupcake is all gone once less than this part of it is left.
    static constexpr float kAllGoneBelow = 0.12f;

    static Celebration* create();
    bool init() override;

    // Confetti and a cheer.
    void cheer();
    // The mascot comes in and tastes (once).
    void taste();
    // "All gone!", a cheer and the play button (once).
    void allGone();
    bool hasTasted() const { return tasted_; }
    bool isAllGone() const { return allGone_; }
    // Called when the play button is pressed.
    void setPlay(std::function<void()> play) { play_ = std::move(play); }

  private:
    std::function<void()> play_;
    bool tasted_ = false;
    bool allGone_ = false;
};
