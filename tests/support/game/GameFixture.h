#pragma once

#include "engine/scene/Layer.h"
#include "tests/support/HeadlessGame.h"

namespace testsupport {

// The headless game with the game's own services as a fresh run has them:
// screen adaptation for the test's window, GameMaster moving along the game's
// round with the first flavor and no cupcake handed on, no decoration type
// chosen, the offline advertising service. Every test of the game that needs
// the engine or a game service starts from here.
class GameFixture : public HeadlessGame {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a new scene holding one new empty layer, a stand-in for a screen,
    // and returns the layer after a frame.
    engine::Layer* runEmptyScreen();
};

}  // namespace testsupport
