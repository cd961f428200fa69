#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The splash after launch: the baker mascot greets the player over an orange
// screen with a jingle; when the greeting has played once, the music starts
// and the home screen takes over. Takes no input.
class LoadingPage : public engine::Layer {
  public:
    static engine::Scene* scene();
    static LoadingPage* create();
    bool init() override;
    // Starts the music and moves on to the home screen (once).
    void goToNextPage();

    // How long the jingle plays, in seconds: a splash whose greeting cannot
    // play (a damaged animation file) moves on after it.
    static constexpr float kJingleSeconds = 2.0f;
    // The latest the splash moves on, whatever its animation does.
    static constexpr float kLongestSplashSeconds = 8.0f;

  private:
    // Moves on `delay` seconds from now.
    void moveOnAfter(float delay);

    bool leaving_ = false;
};
