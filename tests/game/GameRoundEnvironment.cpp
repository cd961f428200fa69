// Every game test moves between screens as the game does: along its round.
#include <gtest/gtest.h>

#include "core/GameMaster.h"
#include "flow/GameRound.h"

namespace {

class GameRoundEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { GameMaster::getInstance()->setRound(&gameRound()); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new GameRoundEnvironment);

}  // namespace
