/*
 * Drives the favorites gallery as a player would and checks how it is left, what the back key asks
 * and when a deleted picture is really gone. Each test starts with the gallery as the second scene
 * on the stack and one picture saved, then taps buttons or sends keys and looks at the running
 * layer, the scene count, the sounds started and the files on disk. Two questions can appear, one
 * on the gallery about leaving and one on the carousel about deleting, and the back key closes
 * whichever is open. A second fixture repeats the layout on a taller window.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AudioController.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/Event.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Menu.h"
#include "screens/HomeLayer.h"
#include "share/FavLayer.h"
#include "share/FavManager.h"
#include "share/ScaleScrollView.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"
#include "ui/Dialog.h"

using namespace engine;

// The gallery pushed over the home screen, as the favorites button does, with
// one saved favorite.
class FavLayerTest : public testsupport::GameFixture {
  protected:
    // The picture and the counter are written before the gallery is opened, because it shows the
    // favorites it finds then. A frame runs after each change of scene so that the new layer is
    // the running one when it is fetched. The sounds are cleared last, which leaves only those a
    // test causes itself.
    void SetUp() override {
        GameFixture::SetUp();
        Size window = director()->getVisibleSize();
        VisibleRect::setupVisibleRect(window, {640, 960});
        AudioController::getInstance()->init();
        FavManager::getInstance()->init();
        ASSERT_TRUE(
            testsupport::writePicture(dataDir() + "favImage_0.png", 640, 960, {220, 40, 40, 255}));
        Settings::getInstance()->setIntegerForKey("fileNumber", 1);
        GameMaster::getInstance()->goToHomeLayer();
        frame();
        home_ = runningLayer<HomeLayer>();
        ASSERT_NE(home_, nullptr);
        GameMaster::getInstance()->goToFavLayer();
        frame();
        gallery_ = runningLayer<FavLayer>();
        ASSERT_NE(gallery_, nullptr);
        ASSERT_EQ(director()->getSceneCount(), 2u);
        AudioEngine::getInstance()->clearStartedSounds();
    }
    // The question about leaving, or null when none is open. The delete question is a child of the
    // carousel and is not found here.
    Dialog* question() { return static_cast<Dialog*>(gallery_->getChildByTag(129)); }
    // Taps "no" (0) or "yes" (1) on `dialog` and lets it close.
    void answer(Dialog* dialog, size_t button) { answerDialog(dialog, button, 0.4f); }
    // Comparing pointers shows that the old home screen came back and was not built anew. One
    // scene left and a director that is not ending show that only the gallery was popped.
    bool backAtHome() {
        return runningLayer<HomeLayer>() == home_ && director()->getSceneCount() == 1 &&
               !director()->isEnding();
    }
    // Looks at the latest effect only, and tests for an empty list first because back() needs an
    // element.
    bool playedGoingBack() {
        const auto& effects = AudioEngine::getInstance()->startedEffects();
        return !effects.empty() && effects.back() == "sound/previouspage.mp3";
    }
    HomeLayer* home_ = nullptr;
    FavLayer* gallery_ = nullptr;
};

TEST_F(FavLayerTest, TheScreenShowsTheBackButtonAndTheCarousel) {
    Node* back = gallery_->getChildByTag(FavLayer::kBackBtnTag);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(back->getPosition(), Vec2(10, 10));
    EXPECT_EQ(back->getLocalZOrder(), 10);
    // The carousel is placed by the design offset, unlike the back button with its fixed distance
    // from the corner.
    ScaleScrollView* carousel =
        testsupport::childByTag<ScaleScrollView>(gallery_, FavLayer::kCarouselTag);
    ASSERT_NE(carousel, nullptr);
    EXPECT_EQ(carousel->getParent(), gallery_);
    EXPECT_EQ(carousel->getLocalZOrder(), 99);
    EXPECT_EQ(carousel->getPosition(), VisibleRect::getDesignOffset());
    EXPECT_EQ(carousel->getFrames().size(), 1u);
}

// The button leaves without a question, unlike the back key.
TEST_F(FavLayerTest, TheBackButtonReturnsHomeAtOnce) {
    tapNode(gallery_->getChildByTag(FavLayer::kBackBtnTag));
    frame();
    EXPECT_TRUE(backAtHome());
    EXPECT_TRUE(playedGoingBack());
}

// Both releases reach the layer before a frame runs, as the scene change is still pending. Popping
// for each would take the stack from 2 scenes to 0 and end the game. The handler is called
// directly to keep a frame from running between them.
TEST_F(FavLayerTest, LeavingTwiceInOneFramePopsOnlyTheGallery) {
    Node* back = gallery_->getChildByTag(FavLayer::kBackBtnTag);
    gallery_->touchEvent(back, TouchEventType::Ended);
    gallery_->touchEvent(back, TouchEventType::Ended);
    frame();
    EXPECT_TRUE(backAtHome());
}

TEST_F(FavLayerTest, TheBackKeyAsksAndASecondBackKeyClosesTheQuestionSilently) {
    // The second round shows that a question closed by the key can be asked again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        key(kKeyBack);
        ASSERT_NE(question(), nullptr);
        EXPECT_EQ(question()->getLocalZOrder(), 9999);
        EXPECT_EQ(question()->getPosition(), Vec2(0, 0));
        EXPECT_EQ(question()->getContentLabel()->getString(),
                  "Are you sure you want to start over?");
        key(kKeyBack);
        EXPECT_EQ(question(), nullptr);
        // Gives a late effect of the closed question time to show, since closing it must not count
        // as a yes.
        step(0.3f);
        EXPECT_EQ(runningLayer<FavLayer>(), gallery_);
    }
    key(65);  // other keys ask nothing
    EXPECT_EQ(question(), nullptr);
}

// Answers no first and then yes in the same gallery, so a no must also leave it able to ask again.
// The sound of going back belongs to the yes alone.
TEST_F(FavLayerTest, NoKeepsTheGalleryAndYesReturnsHome) {
    key(kKeyBack);
    answer(question(), 0);
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(runningLayer<FavLayer>(), gallery_);
    EXPECT_FALSE(playedGoingBack());

    key(kKeyBack);
    answer(question(), 1);
    EXPECT_TRUE(backAtHome());
    EXPECT_TRUE(playedGoingBack());
}

// While the delete question is open the back key belongs to it: it is closed as a no, and the
// question about leaving does not open in its place.
TEST_F(FavLayerTest, TheBackKeyClosesTheDeleteQuestionAndDeletesNothing) {
    ScaleScrollView* carousel =
        testsupport::childByTag<ScaleScrollView>(gallery_, FavLayer::kCarouselTag);
    tapNode(testsupport::childByTag<engine::Button>(carousel, ScaleScrollView::kDeleteBtnTag));
    ASSERT_NE(carousel->getChildByTag(ScaleScrollView::kDialogTag), nullptr);
    key(kKeyBack);
    EXPECT_EQ(carousel->getChildByTag(ScaleScrollView::kDialogTag), nullptr);
    EXPECT_EQ(question(), nullptr);  // closing it does not ask about leaving
    // Time for a delayed deletion to happen, before the file and the frame are checked.
    step(0.5f);
    EXPECT_TRUE(FileSystem::getInstance().isFileExist(dataDir() + "favImage_0.png"));
    EXPECT_EQ(carousel->getFrames().size(), 1u);
    EXPECT_EQ(runningLayer<FavLayer>(), gallery_);
}

// Deletes the only picture, leaves, saves another and comes back. The second visit has to read the
// folder afresh, or it would show an empty carousel.
TEST_F(FavLayerTest, EveryVisitShowsTheFavoritesThatExistThen) {
    ScaleScrollView* carousel =
        testsupport::childByTag<ScaleScrollView>(gallery_, FavLayer::kCarouselTag);
    tapNode(testsupport::childByTag<engine::Button>(carousel, ScaleScrollView::kDeleteBtnTag));
    answer(static_cast<Dialog*>(carousel->getChildByTag(ScaleScrollView::kDialogTag)), 1);
    EXPECT_TRUE(carousel->getFrames().empty());
    tapNode(gallery_->getChildByTag(FavLayer::kBackBtnTag));
    frame();
    ASSERT_TRUE(backAtHome());

    ASSERT_TRUE(
        testsupport::writePicture(dataDir() + "favImage_1.png", 640, 960, {40, 60, 220, 255}));
    // The counter is 2 but only picture 1 exists, so a single frame is expected.
    Settings::getInstance()->setIntegerForKey("fileNumber", 2);
    GameMaster::getInstance()->goToFavLayer();
    frame();
    // A new layer. `gallery_` still points to the one that was popped and must not be used from
    // here on.
    auto* again = runningLayer<FavLayer>();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(
        testsupport::childByTag<ScaleScrollView>(again, FavLayer::kCarouselTag)->getFrames().size(),
        1u);
    // Frame tags count from 50 by place in the strip, not by picture number: picture 1 is the
    // first frame here and gets 50.
    EXPECT_EQ(testsupport::childByTag<ScaleScrollView>(again, FavLayer::kCarouselTag)
                  ->getFrames()[0]
                  ->getTag(),
              50);
    EXPECT_TRUE(testsupport::childByTag<engine::Button>(
                    testsupport::childByTag<ScaleScrollView>(again, FavLayer::kCarouselTag),
                    ScaleScrollView::kDeleteBtnTag)
                    ->isVisible());
}

// On a screen taller than 2:3 the carousel sits on the centred design area,
// the back button and the questions keep to the screen's lower-left corner.
class TallFavLayerTest : public FavLayerTest {
  protected:
    // Runs once before the first test's SetUp, so every gallery of this suite is laid out for the
    // tall window. The usual size is put back for the suites that follow.
    static void SetUpTestSuite() { useWindowSize(640, 1422); }
    static void TearDownTestSuite() { useWindowSize(640, 960); }
};

TEST_F(TallFavLayerTest, TheCarouselSitsOnTheDesignAreaAndTheDialogsOnTheScreen) {
    // The design area is 960 high and centred: (1422 - 960) / 2 = 231.
    ASSERT_EQ(VisibleRect::getDesignOffset(), Vec2(0, 231));
    ScaleScrollView* carousel =
        testsupport::childByTag<ScaleScrollView>(gallery_, FavLayer::kCarouselTag);
    EXPECT_EQ(carousel->getPosition(), Vec2(0, 231));
    EXPECT_EQ(gallery_->getChildByTag(FavLayer::kBackBtnTag)->getPosition(), Vec2(10, 10));
    tapNode(testsupport::childByTag<engine::Button>(carousel, ScaleScrollView::kDeleteBtnTag));
    Node* dialog = carousel->getChildByTag(ScaleScrollView::kDialogTag);
    ASSERT_NE(dialog, nullptr);
    // The dialog is a child of the carousel, which sits 231 up, so its own position has to cancel
    // that offset to reach the screen's corner.
    EXPECT_EQ(dialog->convertToWorldSpace({0, 0}), Vec2(0, 0));
    // The first key closes the delete question, the second opens the one about leaving.
    key(kKeyBack);
    key(kKeyBack);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->convertToWorldSpace({0, 0}), Vec2(0, 0));
}

// A deleted picture waits aside while the gallery is open; leaving it deletes for good.
TEST_F(FavLayerTest, LeavingTheGalleryDeletesForGood) {
    auto* carousel = testsupport::childByTag<ScaleScrollView>(gallery_, FavLayer::kCarouselTag);
    tapNode(carousel->getChildByTag(ScaleScrollView::kDeleteBtnTag));
    answer(static_cast<Dialog*>(carousel->getChildByTag(ScaleScrollView::kDialogTag)), 1);
    // Deleting only renames the file at first, with ".deleted" added to its name.
    EXPECT_TRUE(FileSystem::getInstance().isFileExist(dataDir() + "favImage_0.png.deleted"));
    tapNode(gallery_->getChildByTag(FavLayer::kBackBtnTag));
    frame();
    ASSERT_TRUE(backAtHome());
    // Both names are checked: the picture must be neither left aside nor put back.
    EXPECT_FALSE(FileSystem::getInstance().isFileExist(dataDir() + "favImage_0.png.deleted"));
    EXPECT_FALSE(FileSystem::getInstance().isFileExist(dataDir() + "favImage_0.png"));
}
