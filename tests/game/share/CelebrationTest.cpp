// The share screen's celebration: confetti and a cheer when it opens, the
// mascot tasting at the first bite, and at the last one "All gone!", another
// cheer and a play button that goes home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/GameMaster.h"
#include "brush/EatScribbleView.h"
#include "core/VisibleRect.h"
#include "decoration/MakeLayer.h"
#include "decoration/DecorationLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ArmaturePlayer.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "screens/HomeLayer.h"
#include "share/Celebration.h"
#include "share/ShareLayer.h"
#include "tests/support/game/GameFixture.h"
#include "tests/support/Nodes.h"

using namespace engine;

namespace {

// Counts exact path matches among the effects started since the log was last cleared, which SetUp
// does just before leaving the decoration screen.
size_t timesPlayed(const std::string& sound) {
    const auto& started = AudioEngine::getInstance()->startedEffects();
    return static_cast<size_t>(std::count(started.begin(), started.end(), sound));
}

}  // namespace

// Reaches the share screen through the decoration screen's next button, so each test starts with
// an uneaten cupcake and a fresh celebration.
class CelebrationTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        VisibleRect::setupVisibleRect(director()->getVisibleSize(), {640, 960});
        GameMaster::getInstance()->setFlavor(4);
        GameMaster::getInstance()->goToDecorationLayer();
        frame();
        step(0.3f);
        DecorationLayer* decoration = runningLayer<DecorationLayer>();
        ASSERT_NE(decoration, nullptr);
        // Must come before the tap: the opening cheer then counts from zero. Clearing after the
        // share screen is up would erase that cheer and break the exact counts of one and two
        // below.
        AudioEngine::getInstance()->clearStartedSounds();
        tapNode(testsupport::childByTag<engine::Button>(decoration, BaseLayer::kNextTag));
        // The share screen does not replace this one at once, so wait for it before share_ is read
        // and dereferenced.
        ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }, 7));
        share_ = runningLayer<ShareLayer>();
        frame();
        party_ = share_->getCelebration();
        ASSERT_NE(party_, nullptr);
    }
    // Bites the whole cupcake, row by row, until it is all gone (or the rows end).
    void eatItAll() {
        // At most 11 rows (y 120 to 670) of 7 taps (x 120 to 480), 77 in all. Both loops test
        // isAllGone(), so no tap follows the finishing bite and the sounds counted afterwards
        // belong to that bite alone. If the grid runs out first, the caller's assertion reports
        // it.
        for (float y = 120; y <= 670 && !party_->isAllGone(); y += 55)
            for (float x = 120; x <= 520 && !party_->isAllGone(); x += 60)
                tap(x, y);
    }

    ShareLayer* share_ = nullptr;
    Celebration* party_ = nullptr;
};

TEST_F(CelebrationTest, TheScreenOpensWithConfettiAndACheer) {
    EXPECT_EQ(timesPlayed(Celebration::kCheerSound), 1u);
    EXPECT_NE(dynamic_cast<ParticleEmitter*>(party_->getChildByTag(Celebration::kConfettiTag)),
              nullptr);
    step(5);
    // A null lookup means the emitter has left the tree, not merely stopped emitting.
    EXPECT_EQ(party_->getChildByTag(Celebration::kConfettiTag), nullptr) << "the confetti stays";
}

TEST_F(CelebrationTest, TheMascotComesInAndTastesAtTheFirstBite) {
    // The mascot is not a child at all before the first bite, rather than present and hidden.
    EXPECT_EQ(party_->getChildByTag(Celebration::kMascotTag), nullptr);
    tap(320, 450);
    auto* mascot = dynamic_cast<Armature*>(party_->getChildByTag(Celebration::kMascotTag));
    ASSERT_NE(mascot, nullptr);
    // The extra 0.1 lets the walk-in end, because the position is compared exactly.
    step(Celebration::kWalkInSeconds + 0.1f);
    EXPECT_EQ(mascot->getPosition(),
              VisibleRect::getPosition(Celebration::kMascotAt.x, Celebration::kMascotAt.y));
    EXPECT_EQ(mascot->getAnimation()->getCurrentMovementName(), Celebration::kTasteMovement);
    EXPECT_TRUE(mascot->getAnimation()->isPlaying());
    EXPECT_EQ(timesPlayed(Celebration::kTasteSound), 1u);
    tap(300, 400);
    step(1);
    EXPECT_EQ(timesPlayed(Celebration::kTasteSound), 1u) << "it tastes at every bite";
    EXPECT_FALSE(party_->isAllGone());
}

TEST_F(CelebrationTest, TheLastBiteSaysAllGoneAndThePlayButtonGoesHome) {
    eatItAll();
    ASSERT_TRUE(party_->isAllGone()) << "the cupcake is never all gone";
    EXPECT_EQ(timesPlayed("voice/all_gone.mp3"), 1u);
    // One cheer from the opening plus one from the last bite.
    EXPECT_EQ(timesPlayed(Celebration::kCheerSound), 2u);
    Node* play = party_->getChildByTag(Celebration::kPlayTag);
    ASSERT_NE(play, nullptr);
    tap(520, 650);  // a bite more: nothing new
    EXPECT_EQ(timesPlayed("voice/all_gone.mp3"), 1u);
    step(ShareLayer::kCrumbsFadeSeconds + 0.1f);
    // Both eaten layers are checked, as either could leave remains. The canvas may be removed or
    // just hidden, but its holder must still exist because the lookup goes through it.
    for (EatScribbleView* view : {share_->getMakeLayer()->getCupcakeLayer(),
                                  share_->getMakeLayer()->getEatLayer()}) {
        Node* crumbs = view->getChildByTag(EatScribbleView::kCanvasHolderTag)
                           ->getChildByTag(EatScribbleView::kCanvasTag);
        EXPECT_TRUE(!crumbs || !crumbs->isVisible()) << "crumbs or stickers are left floating";
    }
    tapNode(play);
    EXPECT_TRUE(runUntil([this] { return runningLayer<HomeLayer>() != nullptr; }, 8));
}
