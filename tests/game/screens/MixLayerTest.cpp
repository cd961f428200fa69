#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Texture.h"
#include "screens/MixLayer.h"
#include "screens/PourLayer.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"
#include "ui/HintHand.h"

using namespace engine;

namespace {

struct Ingredient {
    int tag;
    Vec2 start;
};
const Ingredient kIngredients[] = {
    {MixLayer::kFlourTag, MixLayer::kFlourAt},
    {MixLayer::kFirstEggTag, MixLayer::kFirstEggAt},
    {MixLayer::kSecondEggTag, MixLayer::kSecondEggAt},
    {MixLayer::kMilkTag, MixLayer::kMilkAt},
    {MixLayer::kFirstOilTag, MixLayer::kFirstOilAt},
    {MixLayer::kSecondOilTag, MixLayer::kSecondOilAt},
};
constexpr Vec2 kBowlCentre = MixLayer::kBowlAt;

size_t countOf(const std::string& sound) {
    const auto& started = AudioEngine::getInstance()->startedEffects();
    return static_cast<size_t>(std::count(started.begin(), started.end(), sound));
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

class MixLayerTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameMaster::getInstance()->setFlavor(1);  // Brownie
        GameMaster::getInstance()->goToMixLayer();
        frame();
        takeScreen();
    }
    void takeScreen() {
        mix_ = runningLayer<MixLayer>();
        ASSERT_NE(mix_, nullptr);
        for (const Ingredient& ingredient : kIngredients)
            items_[ingredient.tag] = mix_->getChildByTag(ingredient.tag);
        items_[MixLayer::kSpoonTag] = mix_->getChildByTag(MixLayer::kSpoonTag);
    }
    // The ingredient or spoon first tagged `tag` (its tag changes once it is used).
    Node* item(int tag) { return items_.at(tag); }
    Node* spoon() { return item(MixLayer::kSpoonTag); }
    Node* theBowl() { return mix_->getChildByTag(MixLayer::kBowlTag); }
    // The batter in the bowl (null until the six are in).
    Sprite* batter() { return testsupport::childByTag<Sprite>(theBowl(), MixLayer::kBatterTag); }
    // Picture `index` of what the ingredients put into the bowl (null once the batter is made).
    Node* content(int index) {
        return theBowl()->getChildByTag(MixLayer::kFirstContentTag + index);
    }
    // Box `index` at the top (MixLayer::kFlourBox ..).
    Node* box(int index) { return mix_->getChildByTag(MixLayer::kFirstBoxTag + index); }
    // Drags an ingredient so that its middle ends at `to`. The first oil bottle
    // is held above the second one, which covers its middle.
    void dragIngredient(int tag, Vec2 to) {
        Vec2 hold = tag == MixLayer::kFirstOilTag ? Vec2(0, 40) : Vec2();
        Vec2 from = item(tag)->getPosition() + hold;
        drag(from, to + hold, 6);
    }
    void addAll() {
        for (const Ingredient& ingredient : kIngredients)
            dragIngredient(ingredient.tag, kBowlCentre);
        step(0.6f);  // the spoon slides in
    }
    // Holds the spoon and moves it `moves` times by `step` (one move a frame).
    void stir(int moves, Vec2 by = {3, 0}) {
        Vec2 p = spoon()->getPosition();
        touchDown(p.x, p.y);
        for (int i = 0; i < moves; ++i) {
            Vec2 d = i % 2 == 0 ? by : -by;
            p += d;
            touchMove(p.x, p.y);
        }
        touchUp(p.x, p.y);
    }
    // Holds the spoon and takes it `turns` times round the batter's middle
    // (counter-clockwise), in `movesPerTurn` moves a turn.
    void turnSpoon(float turns, int movesPerTurn, Vec2 middle = MixLayer::kStirMiddle) {
        Vec2 p = spoon()->getPosition();
        Vec2 offset = p - middle;
        float radius = offset.length(), start = std::atan2(offset.y, offset.x);
        touchDown(p.x, p.y);
        int moves = static_cast<int>(std::lround(turns * static_cast<float>(movesPerTurn)));
        for (int i = 1; i <= moves; ++i) {
            float angle = start + 2 * static_cast<float>(M_PI) * static_cast<float>(i) /
                                      static_cast<float>(movesPerTurn);
            p = middle + Vec2(radius * std::cos(angle), radius * std::sin(angle));
            touchMove(p.x, p.y);
        }
        touchUp(p.x, p.y);
    }
    bool nextShown() {
        return testsupport::childByTag<engine::Button>(mix_, BaseLayer::kNextTag)->isVisible();
    }
    MixLayer* mix_ = nullptr;
    std::map<int, Node*> items_;
};

// Each box at the top shows its own ingredient: the oil box is not a second flour sack.
TEST_F(MixLayerTest, EachBoxShowsItsOwnIngredient) {
    const char* const pictures[] = {"ingredient/flour.png", "ingredient/egg0.png",
                                    "ingredient/milk0.png", "ingredient/oil0.png"};
    for (int index = 0; index < 4; ++index) {
        auto* sprite = dynamic_cast<Sprite*>(box(index));
        ASSERT_TRUE(sprite && sprite->getTexture()) << index;
        EXPECT_NE(sprite->getTexture()->getPath().find(pictures[index]), std::string::npos)
            << index << ": " << sprite->getTexture()->getPath();
    }
}

TEST_F(MixLayerTest, AnIngredientCountsOnlyWhenItsMiddleIsInsideTheBowl) {
    Rect bowl = theBowl()->getBoundingBox();
    ASSERT_EQ(bowl, Rect(44, 116, 540, 500));
    struct Case {
        Vec2 drop;
        bool added;
    } cases[] = {
        {{120, bowl.getMaxY() + 2}, false},  // just above the bowl
        {{bowl.getMinX() - 2, 300}, false},  // just left of it
        {{120, bowl.getMaxY() - 1}, true},   // just inside the top edge
    };
    for (const Case& c : cases) {
        dragIngredient(MixLayer::kFlourTag, c.drop);
        Node* flour = item(MixLayer::kFlourTag);
        EXPECT_EQ(flour->isVisible(), !c.added) << c.drop.y;
        EXPECT_EQ(mix_->getAddedCount(), c.added ? 1 : 0) << c.drop.y;
        if (!c.added) {
            EXPECT_EQ(flour->getPosition(), MixLayer::kFlourAt);  // back at once
        }
    }
    EXPECT_EQ(item(MixLayer::kFlourTag)->getTag(), MixLayer::kUsedTag);
    EXPECT_TRUE(content(4)->isVisible());
    EXPECT_EQ(countOf("sound/add_powder.mp3"), 1u);
}

TEST_F(MixLayerTest, BoxesPopWhenTheirIngredientIsUsedUpInAnyOrder) {
    // After each addition: the expected scale of the four boxes.
    struct Case {
        int tag;
        const char* sound;
        float flour, eggs, milk, oil;
    } cases[] = {
        {MixLayer::kSecondEggTag, "sound/add_egg.mp3", 1, 1, 1, 1},
        {MixLayer::kFirstOilTag, "sound/add_milk_oil.mp3", 1, 1, 1, 1},
        {MixLayer::kMilkTag, "sound/add_milk_oil.mp3", 1, 1, 0, 1},
        {MixLayer::kFirstEggTag, "sound/add_egg.mp3", 1, 0, 0, 1},
        {MixLayer::kFlourTag, "sound/add_powder.mp3", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        dragIngredient(c.tag, kBowlCentre);
        step(0.4f);
        EXPECT_EQ(AudioEngine::getInstance()->startedEffects().back(), c.sound) << c.tag;
        EXPECT_FLOAT_EQ(box(0)->getScale(), c.flour) << c.tag;
        EXPECT_FLOAT_EQ(box(1)->getScale(), c.eggs) << c.tag;
        EXPECT_FLOAT_EQ(box(2)->getScale(), c.milk) << c.tag;
        EXPECT_FLOAT_EQ(box(3)->getScale(), c.oil) << c.tag;
    }
    EXPECT_EQ(MixLayer::getEggCount(), 2);
    EXPECT_EQ(MixLayer::getOilCount(), 1);
    EXPECT_EQ(batter(), nullptr);

    // An ingredient in the bowl stays hidden where it was dropped and cannot be picked up.
    Node* egg = item(MixLayer::kSecondEggTag);
    touchDown(kBowlCentre.x, kBowlCentre.y);
    touchMove(kBowlCentre.x + 100, kBowlCentre.y + 100);
    touchUp(kBowlCentre.x + 100, kBowlCentre.y + 100);
    EXPECT_EQ(egg->getPosition(), kBowlCentre);
    EXPECT_EQ(mix_->getAddedCount(), 5);

    dragIngredient(MixLayer::kSecondOilTag, kBowlCentre);
    step(0.4f);
    EXPECT_FLOAT_EQ(box(3)->getScale(), 0);
    EXPECT_EQ(mix_->getAddedCount(), 7);
}

TEST_F(MixLayerTest, TheSixthIngredientMakesTheBatterOfTheFlavorAndBringsTheSpoon) {
    Vec2 spoonStart = spoon()->getPosition();
    EXPECT_EQ(spoonStart, Vec2(1070, 262));
    // The spoon can be held before the batter exists, but its moves do not stir.
    stir(4);
    EXPECT_EQ(MixLayer::getStirCount(), 0);
    EXPECT_EQ(spoon()->getPosition(), spoonStart);

    addAll();
    ASSERT_NE(batter(), nullptr);
    EXPECT_EQ(batter()->getParent(), theBowl());
    EXPECT_TRUE(endsWith(batter()->getTexture()->getPath(), "Brownie/Brownie_batter2.png"));
    for (int i = 0; i < MixLayer::kContentCount; ++i)
        EXPECT_EQ(content(i), nullptr) << i;
    EXPECT_EQ(theBowl()->getChildrenCount(), 1u);  // only the batter
    EXPECT_EQ(spoon()->getPosition(), Vec2(470, 262));
    EXPECT_FALSE(testsupport::childByTag<engine::Button>(mix_, BaseLayer::kNextTag)->isVisible());
}

// Two full turns of the spoon finish the stirring, however many touch moves
// the device reports for them.
TEST_F(MixLayerTest, TwoTurnsOfTheSpoonFinishStirringSlowOrFast) {
    struct Case {
        const char* what;
        int movesPerTurn;
    } cases[] = {{"slow", 180}, {"fast", 8}};
    for (const Case& c : cases) {
        GameMaster::getInstance()->goToMixLayer();
        frame();
        takeScreen();
        addAll();
        turnSpoon(1.875f, c.movesPerTurn);
        EXPECT_NEAR(MixLayer::getStirCount(), 675, 1) << c.what;
        EXPECT_FALSE(nextShown()) << c.what;
        turnSpoon(0.15f, c.movesPerTurn * 2);
        EXPECT_TRUE(nextShown()) << c.what;
        EXPECT_EQ(spoon()->getTag(), MixLayer::kUsedTag) << c.what;
        EXPECT_FALSE(mix_->isScheduled("playStir")) << c.what;
        EXPECT_TRUE(endsWith(batter()->getTexture()->getPath(), "Brownie/Brownie_batter3.png"));
    }
}

TEST_F(MixLayerTest, TheBatterTurnsWithTheSpoonAndTheSpoonStaysInTheBowl) {
    addAll();
    Rect bowl = theBowl()->getBoundingBox();
    size_t stirSounds = countOf("sound/Stir.mp3");
    // A quarter turn counter-clockwise turns the batter a quarter the same way.
    turnSpoon(0.25f, 40);
    EXPECT_NEAR(batter()->getRotation(), -90, 1);
    EXPECT_NEAR(MixLayer::getStirCount(), 90, 1);
    EXPECT_EQ(countOf("sound/Stir.mp3"), stirSounds + 1);
    EXPECT_FALSE(mix_->isScheduled("playStir")) << "released: the sound stops";

    // Back and forth right over the middle: no angle to follow, nothing counts.
    Vec2 p = spoon()->getPosition();
    touchDown(p.x, p.y);
    Vec2 toMiddle = MixLayer::kStirMiddle - p;
    touchMove(p.x + toMiddle.x, p.y + toMiddle.y);
    for (int i = 0; i < 10; ++i)
        touchMove(p.x + toMiddle.x + (i % 2 ? 10 : -10), p.y + toMiddle.y);
    EXPECT_NEAR(MixLayer::getStirCount(), 90, 1);
    EXPECT_TRUE(mix_->isScheduled("playStir"));
    touchUp(p.x, p.y);

    // Dragged far out of the bowl, the spoon stops at its edge.
    p = spoon()->getPosition();
    touchDown(p.x, p.y);
    for (int i = 0; i < 10; ++i)
        touchMove(p.x + 100 * (i + 1), p.y - 100 * (i + 1));
    EXPECT_EQ(spoon()->getPosition(), Vec2(bowl.getMaxX(), bowl.getMinY()));
    touchUp(p.x + 1000, p.y - 1000);
    size_t afterRelease = countOf("sound/Stir.mp3");
    step(3.5f);
    EXPECT_EQ(countOf("sound/Stir.mp3"), afterRelease);

    turnSpoon(3, 60);  // round the bowl from its corner: finishes; next goes on to pouring
    ASSERT_TRUE(nextShown());
    step(0.6f);
    EXPECT_GT(spoon()->getPositionX(), 640 + 100);  // slid out of sight
    stir(5);
    EXPECT_EQ(MixLayer::getStirCount(), 0) << "the spoon has no listener any more";
    Node* next = testsupport::childByTag<engine::Button>(mix_, BaseLayer::kNextTag);
    Vec2 centre = next->convertToWorldSpace({52, 52});
    tap(centre.x, centre.y);
    frame();
    EXPECT_NE(runningLayer<PourLayer>(), nullptr);
}

TEST_F(MixLayerTest, ACancelledHoldOnTheSpoonStopsTheStirSound) {
    addAll();
    Vec2 p = spoon()->getPosition();
    touchDown(p.x, p.y);
    touchMove(p.x + 5, p.y);
    ASSERT_TRUE(mix_->isScheduled("playStir"));
    touchCancel(p.x + 5, p.y);
    EXPECT_FALSE(mix_->isScheduled("playStir"));
    EXPECT_EQ(spoon()->getPosition(), p + Vec2(5, 0));  // stays where it was moved
}

TEST_F(MixLayerTest, ANewCupcakeStirsAgainFromZero) {
    addAll();
    turnSpoon(1, 36);
    ASSERT_NEAR(MixLayer::getStirCount(), 360, 1);
    GameMaster::getInstance()->goToMixLayer();
    frame();
    takeScreen();
    EXPECT_EQ(MixLayer::getStirCount(), 0);
    EXPECT_EQ(MixLayer::getEggCount(), 0);
    addAll();
    turnSpoon(1.5f, 36);
    EXPECT_FALSE(nextShown());
    turnSpoon(0.6f, 36);
    EXPECT_TRUE(nextShown());
}

TEST_F(MixLayerTest, OnATallScreenTheSpoonStaysOverTheBowl) {
    VisibleRect::setupVisibleRect({720, 1280}, {640, 960});
    Size real = VisibleRect::getRealDesignSize();
    director()->getOpenGLView()->setDesignResolutionSize(real.width, real.height,
                                                         ResolutionPolicy::ShowAll);
    GameMaster::getInstance()->goToMixLayer();
    frame();
    takeScreen();
    float dy = VisibleRect::getDesignOffset().y;
    ASSERT_GT(dy, 80);
    for (const Ingredient& ingredient : kIngredients)
        dragIngredient(ingredient.tag, kBowlCentre + Vec2(0, dy));
    step(0.6f);
    ASSERT_NE(batter(), nullptr);
    Rect bowl = theBowl()->getBoundingBox();
    EXPECT_EQ(bowl.origin, Vec2(44, 116 + dy));
    stir(1, {0, -1000});
    EXPECT_EQ(spoon()->getPosition(), Vec2(470, bowl.getMinY()));
    stir(1, {0, 2000});
    EXPECT_EQ(spoon()->getPosition(), Vec2(470, bowl.getMaxY()));
}

TEST_F(MixLayerTest, HintHandsShowTheDragAndTheStirringUntilTheChildHasDoneThem) {
    HintHand::resetAll();
    GameMaster::getInstance()->goToMixLayer();
    frame();
    takeScreen();
    HintHand* hand = HintHand::shown(HintHand::Gesture::DragIngredient);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getParent(), mix_);
    EXPECT_EQ(hand->getPosition(), MixLayer::kFlourAt);  // on the flour, going to the bowl
    step(1.3f);
    EXPECT_NEAR(hand->getPosition().y, kBowlCentre.y, 1);

    dragIngredient(MixLayer::kMilkTag, {320, 60});  // dropped beside the bowl: not done yet
    EXPECT_EQ(HintHand::shown(HintHand::Gesture::DragIngredient), hand);
    dragIngredient(MixLayer::kMilkTag, kBowlCentre);
    EXPECT_EQ(HintHand::shown(HintHand::Gesture::DragIngredient), nullptr);
    EXPECT_EQ(HintHand::shown(HintHand::Gesture::Stir), nullptr) << "not before the batter";

    addAll();  // then a hand shows stirring until the spoon is moved
    ASSERT_NE(HintHand::shown(HintHand::Gesture::Stir), nullptr);
    stir(1);
    EXPECT_EQ(HintHand::shown(HintHand::Gesture::Stir), nullptr);

    GameMaster::getInstance()->goToMixLayer();  // done once: not shown again
    frame();
    EXPECT_EQ(HintHand::shown(HintHand::Gesture::DragIngredient), nullptr);
}
