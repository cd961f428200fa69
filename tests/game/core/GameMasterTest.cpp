// GameMaster moves along the round it is given: by name, to the step after a
// screen, pushing the screens that come on over another.
#include <gtest/gtest.h>

#include "core/GameMaster.h"
#include "core/Round.h"
#include "engine/scene/Scene.h"
#include "tests/support/game/GameFixture.h"

namespace {

// The name is a template argument so that each instance is a plain function without captures that
// can serve as a step's scene factory. Such an argument must be an object with static storage,
// hence the named arrays below rather than string literals.
template <const char* kName>
engine::Scene* namedScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->setName(kName);
    return scene;
}

constexpr char kFirst[] = "First", kSecond[] = "Second", kOver[] = "Over", kSide[] = "Side";

class GameMasterTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The first two steps leave out the entry and take the default, which replaces the running
        // scene; kOver is pushed over it.
        round_.steps = {{kFirst, namedScene<kFirst>},
                        {kSecond, namedScene<kSecond>},
                        {kOver, namedScene<kOver>, Step::Entry::Push}};
        round_.sideScreens = {{kSide, namedScene<kSide>, Step::Entry::Push}};
        round_.moreGames = [] { ++moreGamesOpened; };
        master()->setRound(&round_);
    }
    void TearDown() override {
        // GameMaster was handed a pointer to round_, which dies with this fixture, so the earlier
        // round has to be back in place before then.
        master()->setRound(previous_);
        GameFixture::TearDown();
    }
    static GameMaster* master() { return GameMaster::getInstance(); }
    std::string running() {
        // A frame has to run first so that a scene change just asked for has taken effect before
        // the name is read.
        frame();
        engine::Scene* scene = director()->getRunningScene();
        return scene ? scene->getName() : "";
    }

    // Read while the fixture is constructed, which is before SetUp() installs round_.
    const Round* previous_ = master()->getRound();
    Round round_;
    // Static so that the captureless lambda in SetUp() can reach it. It is not reset between
    // tests, so compare it with a value taken beforehand.
    static inline int moreGamesOpened = 0;
};

TEST_F(GameMasterTest, MovesToTheStepAfterAScreenAndPushesThoseThatComeOnTop) {
    master()->goToStep(kFirst);
    EXPECT_EQ(running(), kFirst);
    master()->goToStepAfter(kFirst);
    EXPECT_EQ(running(), kSecond);
    EXPECT_EQ(director()->getSceneCount(), 1u);

    master()->goToStepAfter(kSecond);
    EXPECT_EQ(running(), kOver);
    EXPECT_EQ(director()->getSceneCount(), 2u);  // the second step stays beneath
    director()->popScene();
    EXPECT_EQ(running(), kSecond);
}

TEST_F(GameMasterTest, StaysPutAfterTheLastStepOrForANameNotInTheRound) {
    master()->goToStep(kSide);
    EXPECT_EQ(running(), kSide);
    master()->goToStepAfter(kOver);
    master()->goToStepAfter(kSide);  // a side screen is not a step: nothing after it
    master()->goToStep("Missing");
    EXPECT_EQ(running(), kSide);
}

TEST_F(GameMasterTest, MoreGamesOpensWhatTheRoundSays) {
    int before = moreGamesOpened;
    master()->goToMoreGame();
    EXPECT_EQ(moreGamesOpened, before + 1);
    // Without a round both calls must return quietly, leaving the count at the one opening made
    // above.
    master()->setRound(nullptr);
    master()->goToMoreGame();
    master()->goToHomeLayer();
    EXPECT_EQ(moreGamesOpened, before + 1);
}

}  // namespace
