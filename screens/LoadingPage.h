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
    // Starts the music and moves on to the home screen.
    void goToNextPage();
};
