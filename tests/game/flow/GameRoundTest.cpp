// The round is written once: the autoplay plays its steps in its order, the
// monkey starts on screens of it, and every screen's name is its class's.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "autoplay/AutoplayPlan.h"
#include "autoplay/Monkey.h"
#include "core/GameMaster.h"
#include "flow/GameRound.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"

namespace {

// Names must be unique across both lists together, because find() looks a screen up by name alone.
TEST(GameRound, NamesEachScreenOnce) {
    std::set<std::string> names;
    for (const auto* screens : {&gameRound().steps, &gameRound().sideScreens})
        for (const Step& step : *screens)
            EXPECT_TRUE(names.insert(step.name).second) << step.name;
    EXPECT_EQ(std::string(gameRound().steps.front().name), "LoadingPage");
}

TEST(GameRound, TheAutoplayShowsTheStepsInTheRoundsOrder) {
    std::vector<std::string> scenes = autoplay::autoplayScenes();
    // `at` only moves forward, so the steps must appear among the scenes in order, with other
    // scenes allowed between them. Steps A, B match scenes A, C, B but not B, A.
    size_t at = 0;
    for (const Step& step : gameRound().steps) {
        while (at < scenes.size() && scenes[at] != step.name)
            ++at;
        ASSERT_LT(at, scenes.size()) << step.name << " is not shown in the round's order";
    }
    // The other direction: scenes passed over above must still be screens of the round.
    for (const std::string& scene : scenes)
        EXPECT_NE(gameRound().find(scene), nullptr) << scene;
}

TEST(GameRound, TheMonkeyStartsOnScreensOfTheRound) {
    for (const std::string& screen : autoplay::monkeyScreens())
        EXPECT_NE(gameRound().find(screen), nullptr) << screen;
}

// Only the test that really builds scenes needs a running game; the ones above just compare names.
class GameRoundScreens : public testsupport::GameFixture {};

TEST_F(GameRoundScreens, EachFactoryBuildsTheScreenOfItsName) {
    for (const auto* screens : {&gameRound().steps, &gameRound().sideScreens}) {
        for (const Step& step : *screens) {
            engine::Scene* scene = step.scene();
            ASSERT_NE(scene, nullptr) << step.name;
            // Guards the index below: the screen is expected as the scene's first child.
            ASSERT_GT(scene->getChildrenCount(), 0u) << step.name;
            EXPECT_EQ(testsupport::className(*scene->getChildren()[0]), step.name);
        }
    }
}

}  // namespace
