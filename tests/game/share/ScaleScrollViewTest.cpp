#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ScreenShape.h"
#include "core/VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Menu.h"
#include "flow/AppDelegate.h"
#include "share/FavManager.h"
#include "share/ScaleScrollView.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"
#include "ui/Dialog.h"
#include "ui/REScrollView.h"

using namespace engine;

namespace {

const Color4B kRed{220, 40, 40, 255}, kGreen{40, 200, 60, 255}, kBlue{40, 60, 220, 255};

// Allows fewer than 8 steps of difference per channel, which absorbs scaling and blending while
// still telling the three test colors apart: red and green differ by 180 in the red channel alone.
// Alpha is not compared.
bool near(Color4B a, Color4B b) {
    return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
}

}  // namespace

// The carousel alone on a 640 x 960 screen, at the design area's origin as the
// gallery places it. Favorites are 640 x 960 pictures (the screen's size).
class ScaleScrollViewTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FavManager::getInstance()->init();
    }
    // Writes favorite picture `number` and raises "fileNumber" past it.
    void addFavorite(int number, Color4B color = kRed) {
        ASSERT_TRUE(testsupport::writePicture(path(number), 640, 960, color));
        if (number >= settings()->getIntegerForKey("fileNumber"))
            settings()->setIntegerForKey("fileNumber", number + 1);
    }
    std::string path(int number) {
        return dataDir() + "favImage_" + std::to_string(number) + ".png";
    }
    void show() {
        carousel_ = ScaleScrollView::create();
        ASSERT_NE(carousel_, nullptr);
        carousel_->setPosition(VisibleRect::getPosition(0, 0));
        Scene* scene = Scene::create();
        scene->addChild(carousel_);
        director()->runWithScene(scene);
        frame();
    }
    Settings* settings() { return Settings::getInstance(); }
    REScrollView* strip() {
        return testsupport::childByTag<REScrollView>(carousel_, ScaleScrollView::kScrollViewTag);
    }
    Sprite* frameAt(size_t index) { return carousel_->getFrames()[index]; }
    static Node* pictureOf(Node* frame) {
        return frame->getChildByTag(ScaleScrollView::kClipTag)
            ->getChildByTag(ScaleScrollView::kClipTag);
    }
    // Whether `frame` has the big look (its frame picture is the big one, 430 x 660).
    static bool isBig(Node* frame) { return frame->getContentSize() == Size(430, 660); }
    // A tap on the strip away from the delete button: a release without movement.
    void tapStrip() { tap(200, 650); }
    Dialog* deleteDialog() {
        return static_cast<Dialog*>(carousel_->getChildByTag(ScaleScrollView::kDialogTag));
    }
    // Taps the delete button and answers the question (yes or no).
    void deleteSelected(bool yes) {
        tapNode(testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag));
        ASSERT_NE(deleteDialog(), nullptr);
        answerDialog(deleteDialog(), yes ? 1 : 0, 0.4f);
        ASSERT_EQ(deleteDialog(), nullptr);
    }
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (Ref* name : *FavManager::getInstance()->getFavArray())
            names.push_back(static_cast<String*>(name)->value());
        return names;
    }
    size_t deleteSounds() {
        size_t count = 0;
        for (const std::string& effect : AudioEngine::getInstance()->startedEffects())
            count += effect == "sound/delete.mp3";
        return count;
    }

    ScaleScrollView* carousel_ = nullptr;
};

TEST_F(ScaleScrollViewTest, TheStripShowsEveryExistingFavoriteInAFrame) {
    addFavorite(0, kRed);
    addFavorite(2, kGreen);
    addFavorite(3, kBlue);
    settings()->setIntegerForKey("fileNumber", 5);  // 1 and 4 are gone
    show();
    // The pictures are decoded off the main thread and arrive at later frames.
    EXPECT_FALSE(carousel_->isPictureShown(0));
    ASSERT_TRUE(waitForPictures());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(carousel_->isPictureShown(i)) << i;

    ASSERT_NE(strip(), nullptr);
    EXPECT_EQ(strip()->getPosition(), Vec2(-40, 100));
    EXPECT_EQ(strip()->getViewSize(), Size(800, 700));
    EXPECT_EQ(strip()->getDirection(), ScrollView::Direction::Horizontal);
    EXPECT_FALSE(strip()->isBounceable());
    EXPECT_EQ(strip()->getContainer()->getContentSize(), Size(1900, 700));
    EXPECT_EQ(strip()->getContentOffset(), Vec2(0, 0));
    EXPECT_TRUE(testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag)
                    ->isVisible());
    EXPECT_EQ(testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag)
                  ->getPosition(),
              Vec2(310, 60));
    EXPECT_EQ(carousel_->getChildByTag(ScaleScrollView::kDeleteBtnTag),
              testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag));

    ASSERT_EQ(carousel_->getFrames().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Sprite* frame = frameAt(static_cast<size_t>(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(frame->getTag(), 50 + i);
        EXPECT_EQ(frame->getPosition(), Vec2(250.f * static_cast<float>(i) + 350, 350));
        ASSERT_NE(frame->getChildByTag(50), nullptr);
        // Drawn at the favorite's size, whatever pixels its thumbnail has.
        EXPECT_EQ(pictureOf(frame)->getContentSize(), Size(640, 960));
    }
    // The first picture is selected: big look at full size above the others.
    Sprite* first = frameAt(0);
    EXPECT_TRUE(isBig(first));
    EXPECT_EQ(first->getScale(), 1);
    EXPECT_EQ(first->getLocalZOrder(), 10);
    EXPECT_EQ(first->getChildByTag(50)->getChildByTag(50)->getPosition(), Vec2(215, 350));
    EXPECT_FLOAT_EQ(pictureOf(first)->getScale(), 0.6f);
    Sprite* second = frameAt(1);
    EXPECT_EQ(second->getContentSize(), Size(290, 440));
    EXPECT_FLOAT_EQ(second->getScale(), 1.3f);
    EXPECT_EQ(second->getLocalZOrder(), 10 - 51);
    EXPECT_EQ(frameAt(2)->getLocalZOrder(), 10 - 52);
    EXPECT_EQ(pictureOf(second)->getPosition(), Vec2(145, 231));
    EXPECT_FLOAT_EQ(pictureOf(second)->getScale(), 0.4f);

    // The picture shows through the frame's window only: not in the window's
    // rounded corner, which shows the frame instead.
    Vec2 middle = first->convertToWorldSpace({215, 350});
    EXPECT_TRUE(near(pixelAt(middle.x, middle.y), kRed));
    Vec2 corner = first->convertToWorldSpace({23 + 3, 638 - 3});
    EXPECT_FALSE(near(pixelAt(corner.x, corner.y), kRed));
    Vec2 secondMiddle = second->convertToWorldSpace({145, 231});
    EXPECT_TRUE(near(pixelAt(secondMiddle.x, secondMiddle.y), kGreen));
}

TEST_F(ScaleScrollViewTest, WithoutFavoritesThereIsNoStripAndNoDeleteButton) {
    // The counter alone must not produce frames; the strip depends on files that exist.
    settings()->setIntegerForKey("fileNumber", 3);  // counted, but every file is gone
    show();
    EXPECT_EQ(strip(), nullptr);
    EXPECT_TRUE(carousel_->getFrames().empty());
    EXPECT_FALSE(testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag)
                     ->isVisible());
    // The touch is passed in directly because a hidden button cannot be tapped. The handler itself
    // has to refuse when there is nothing to delete.
    carousel_->touchEvent(
        testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag),
        TouchEventType::Ended);
    EXPECT_EQ(deleteDialog(), nullptr);
    tapStrip();
    EXPECT_EQ(carousel_->getCurIdx(), 0);
}

// A drag of the strip whooshes once as it starts, heard through SDL's disk
// driver; a tap on it does not.
TEST_F(ScaleScrollViewTest, EachDragWhooshesOnce) {
    for (int i = 0; i < 3; ++i)
        addFavorite(i);
    show();
    auto whooshes = [] {
        const auto& started = AudioEngine::getInstance()->startedEffects();
        return std::count(started.begin(), started.end(), ScaleScrollView::kDragSound);
    };
    testsupport::DiskAudio disk(dataDir() + "whoosh.raw");
    ASSERT_TRUE(disk.open());
    drag({500, 600}, {300, 600}, 10);
    EXPECT_EQ(whooshes(), 1);
    EXPECT_GT(disk.heardFrames(0.4), 0u) << "the whoosh is not heard";
    step(1);
    drag({300, 600}, {500, 600}, 10);
    tap(420, 600);
    EXPECT_EQ(whooshes(), 2);
}

TEST_F(ScaleScrollViewTest, DraggingScalesEveryFrameByItsDistanceFromTheFocus) {
    for (int i = 0; i < 3; ++i)
        addFavorite(i);
    show();
    touchDown(500, 600);
    // Moves exactly far enough to start the drag. These 10 units are not applied to the content,
    // so the next move from 490 to 390 gives an offset of -100 and not -110.
    touchMove(490, 600);  // past the drag threshold: the drag starts, the content stays
    EXPECT_FALSE(testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag)
                     ->isVisible());
    touchMove(390, 600);
    EXPECT_EQ(strip()->getContentOffset(), Vec2(-100, 0));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Sprite* frame = frameAt(i);
        float x = -40 - 100 + 350 + 250 * static_cast<float>(i);  // world x
        // The focus is at x 420 and the divisor is 2240. At offset -100 the frames stand at 210,
        // 460 and 710, so v is about 0.094, 0.018 and 0.129, and the scales are about 1.206, 1.282
        // and 1.171.
        float v = std::fabs(420 - x) / (640 * 0.35f * 10);
        EXPECT_NEAR(carousel_->checkOffset(frame), v, 1e-5);
        EXPECT_NEAR(frame->getScale(), 1.3f - v, 1e-5);
        EXPECT_EQ(frame->getContentSize(), Size(290, 440));  // all small while dragging
        EXPECT_EQ(frame->getLocalZOrder(), 2);
    }
    touchUp(390, 600);
    EXPECT_TRUE(testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag)
                    ->isVisible());
    EXPECT_EQ(carousel_->getCurIdx(), 0);
    // Lets the snap animation finish. Offset -100 is less than one step of 250, so the strip
    // returns to picture 0.
    step(0.3f);
    EXPECT_FALSE(strip()->isDecelerating());
    EXPECT_EQ(strip()->getContentOffset(), Vec2(0, 0));
    EXPECT_TRUE(isBig(frameAt(0)));
    EXPECT_FLOAT_EQ(frameAt(0)->getScale(), 1);
    // The others keep the scale and look of the last move.
    EXPECT_FALSE(isBig(frameAt(1)));
    // Frame 1 was at x 460 on the last move, so its scale stays at 1.3 - 40 / 2240, about 1.282,
    // although the strip has since moved back.
    EXPECT_NEAR(frameAt(1)->getScale(), 1.3f - std::fabs(420 - 460.f) / 2240, 1e-5);
}

// The index is the offset divided by 250 with the fraction dropped, not rounded: -249 still
// selects 0 and -250 selects 1. The result is then held to the last picture, so -1100, which would
// give 4, selects 2.
TEST_F(ScaleScrollViewTest, ReleaseSelectsThePictureTheStripRestsOn) {
    struct Case {
        float offset;  // content offset x when the finger lifts
        int selected;
    };
    const Case cases[] = {
        {0, 0},    {-124, 0}, {-249, 0}, {-250, 1},  {-373.7f, 1}, {-374, 1},
        {-499, 1}, {-500, 2}, {-620, 2}, {-1100, 2},  // dragged to the strip's end, well past the
                                                      // last picture
    };
    for (int i = 0; i < 3; ++i)
        addFavorite(i);
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // The offset is set directly and then released with a tap that does not move, so each case
        // tests the release alone, without any drag or speed. It also overrides whatever the
        // previous case left behind.
        strip()->setContentOffset({c.offset, 0});
        tapStrip();
        EXPECT_EQ(carousel_->getCurIdx(), c.selected);
        step(0.3f);
        EXPECT_NEAR(strip()->getContentOffset().x, -250.f * static_cast<float>(c.selected), 1e-3);
        for (size_t i = 0; i < 3; ++i) {
            Sprite* frame = frameAt(i);
            int distance = std::abs(static_cast<int>(i) - c.selected);
            // With picture 2 selected, frames 0, 1 and 2 get 8, 9 and 10, so frames nearer to the
            // selection cover those farther away.
            EXPECT_EQ(frame->getLocalZOrder(), 10 - distance) << i;
            EXPECT_EQ(isBig(frame), distance == 0) << i;  // one big frame at a time
            if (distance == 0) {
                EXPECT_FLOAT_EQ(frame->getScale(), 1);
            }
        }
        EXPECT_TRUE(
            testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag)
                ->isVisible());
        // A tap without movement keeps the selection where the strip has snapped.
        tapStrip();
        EXPECT_EQ(carousel_->getCurIdx(), c.selected);
        step(0.3f);
        EXPECT_NEAR(strip()->getContentOffset().x, -250.f * static_cast<float>(c.selected), 1e-3);
    }
}

TEST_F(ScaleScrollViewTest, ReleaseStopsTheCoastingOfAFling) {
    for (int i = 0; i < 3; ++i)
        addFavorite(i);
    show();
    touchDown(600, 600);
    // Starts the drag without moving the content. The loop then goes from 590 down to 240, which
    // makes the offset -350, and 350 / 250 drops to index 1.
    touchMove(590, 600);
    for (float x = 540; x >= 240; x -= 60)
        touchMove(x, 600);
    touchUp(240, 600);  // lifted while still moving fast
    EXPECT_FALSE(strip()->isDecelerating());
    EXPECT_EQ(carousel_->getCurIdx(), 1);  // offset -350 when the finger lifted
    // Long enough for coasting to carry the strip farther if the release had not stopped it; it
    // must rest on picture 1 instead.
    step(0.5f);
    EXPECT_EQ(strip()->getContentOffset(), Vec2(-250, 0));
}

TEST_F(ScaleScrollViewTest, DeletingTheSelectedPictureRebuildsTheStripFromItsStart) {
    addFavorite(0, kRed);
    addFavorite(1, kGreen);
    addFavorite(2, kBlue);
    show();
    strip()->setContentOffset({-250, 0});
    tapStrip();
    step(0.3f);
    ASSERT_EQ(carousel_->getCurIdx(), 1);

    deleteSelected(false);  // no: nothing changes
    EXPECT_TRUE(FileSystem::getInstance().isFileExist(path(1)));
    EXPECT_EQ(carousel_->getFrames().size(), 3u);
    EXPECT_EQ(deleteSounds(), 0u);

    deleteSelected(true);
    EXPECT_FALSE(FileSystem::getInstance().isFileExist(path(1)));
    EXPECT_EQ(listed(), (std::vector<std::string>{"favImage_0.png", "favImage_2.png"}));
    EXPECT_EQ(settings()->getIntegerForKey("fileNumber"), 3);  // numbers are not reused
    EXPECT_EQ(deleteSounds(), 1u);
    ASSERT_NE(strip(), nullptr);
    EXPECT_EQ(carousel_->getChildrenCount(), 3u);  // the delete and undo buttons, the new strip
    EXPECT_EQ(carousel_->getCurIdx(), 0);
    EXPECT_EQ(strip()->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(strip()->getContainer()->getContentSize(), Size(1400, 700));
    ASSERT_EQ(carousel_->getFrames().size(), 2u);
    ASSERT_TRUE(waitForPictures());
    EXPECT_TRUE(isBig(frameAt(0)));
    EXPECT_FALSE(isBig(frameAt(1)));
    Vec2 middle = frameAt(1)->convertToWorldSpace({145, 231});
    EXPECT_TRUE(near(pixelAt(middle.x, middle.y), kBlue));
}

// Children press the green check by reflex: while the gallery is open a
// deleted picture only waits aside, and undo brings it back, newest first.
TEST_F(ScaleScrollViewTest, ADeletedPictureComesBackWithUndo) {
    addFavorite(0, kRed);
    addFavorite(1, kGreen);
    addFavorite(2, kBlue);
    show();
    auto* undo = testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kUndoBtnTag);
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isVisible()) << "nothing to bring back yet";
    strip()->setContentOffset({-250, 0});
    tapStrip();
    step(0.3f);
    deleteSelected(true);  // the green one
    deleteSelected(true);  // then the red one, selected after the rebuild
    EXPECT_EQ(listed(), (std::vector<std::string>{"favImage_2.png"}));
    EXPECT_FALSE(FileSystem::getInstance().isFileExist(path(1)));
    EXPECT_TRUE(undo->isVisible());

    // Its number stays taken while it waits, even with the counter lost.
    settings()->removeKey("fileNumber");
    EXPECT_EQ(FavManager::getInstance()->nextNumber(), 3);

    tapNode(undo);
    EXPECT_EQ(listed(), (std::vector<std::string>{"favImage_0.png", "favImage_2.png"}));
    EXPECT_EQ(carousel_->getCurIdx(), 0);
    tapNode(undo);
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"favImage_0.png", "favImage_1.png", "favImage_2.png"}));
    EXPECT_FALSE(undo->isVisible());
    step(0.3f);
    EXPECT_EQ(carousel_->getCurIdx(), 1) << "the picture brought back is selected";
    ASSERT_TRUE(waitForPictures());
    EXPECT_TRUE(isBig(frameAt(1)));
    Vec2 middle = frameAt(1)->convertToWorldSpace({215, 350});
    EXPECT_TRUE(near(pixelAt(middle.x, middle.y), kGreen));
}

// A game that ended with the gallery open restores nothing at the next start.
TEST_F(ScaleScrollViewTest, APictureWaitingAsideIsGoneAtTheNextStart) {
    addFavorite(0);
    addFavorite(1);
    show();
    deleteSelected(true);
    FavManager::getInstance()->init();  // the next start
    EXPECT_FALSE(FavManager::getInstance()->bringBack("favImage_0.png"));
    FavManager::getInstance()->getAllFavImage();
    EXPECT_EQ(listed(), (std::vector<std::string>{"favImage_1.png"}));
    EXPECT_FALSE(FileSystem::getInstance().isFileExist(path(0)));
    EXPECT_FALSE(FileSystem::getInstance().isFileExist(path(0) + ".deleted"));
}

TEST_F(ScaleScrollViewTest, DeletingTheOnlyPictureLeavesNothingToDelete) {
    addFavorite(0);
    show();
    deleteSelected(true);
    EXPECT_FALSE(FileSystem::getInstance().isFileExist(path(0)));
    EXPECT_EQ(strip(), nullptr);
    EXPECT_TRUE(carousel_->getFrames().empty());
    EXPECT_FALSE(testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag)
                     ->isVisible());
    carousel_->touchEvent(
        testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag),
        TouchEventType::Ended);
    EXPECT_EQ(deleteDialog(), nullptr);
    // A "yes" arriving with no picture left must find nothing to delete and must not play the
    // sound again, so the count stays at the one from the real deletion.
    carousel_->onPositiveClick(reinterpret_cast<void*>(108));  // a stray answer
    EXPECT_EQ(deleteSounds(), 1u);
}

TEST_F(ScaleScrollViewTest, APictureGoneMissingIsNotDeletedButTheSoundPlays) {
    addFavorite(0);
    addFavorite(1);
    show();
    // The file disappears while its frame is still on screen, as if something else had removed it.
    std::remove(path(0).c_str());
    REScrollView* oldStrip = strip();
    deleteSelected(true);
    // The same pointer means that the strip was not rebuilt. Both frames stay, including the one
    // whose file is gone, and the sound plays because it follows the answer and not the result.
    EXPECT_EQ(strip(), oldStrip);
    EXPECT_EQ(carousel_->getFrames().size(), 2u);
    EXPECT_TRUE(FileSystem::getInstance().isFileExist(path(1)));
    EXPECT_EQ(deleteSounds(), 1u);
}

TEST_F(ScaleScrollViewTest, OnlyTheDeleteQuestionAndAnEndedTouchAct) {
    addFavorite(0);
    show();
    for (TouchEventType type :
         {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Canceled}) {
        carousel_->touchEvent(
            testsupport::childByTag<engine::Button>(carousel_, ScaleScrollView::kDeleteBtnTag),
            type);
    }
    EXPECT_EQ(deleteDialog(), nullptr);
    // The id of the question travels in the pointer value itself. A "yes" to another question and
    // a "no" to the delete question must both leave the file alone.
    carousel_->onPositiveClick(reinterpret_cast<void*>(101));
    carousel_->onNegativeClick(reinterpret_cast<void*>(108));
    EXPECT_TRUE(FileSystem::getInstance().isFileExist(path(0)));
    EXPECT_EQ(deleteSounds(), 0u);
}

TEST_F(ScaleScrollViewTest, AnUnreadablePictureKeepsItsFrameAtFullSizeWhileDragging) {
    // The name is valid, so the favorite is listed and gets a frame, but the content cannot be
    // decoded.
    std::ofstream(path(0)) << "not a picture";
    settings()->setIntegerForKey("fileNumber", 1);
    show();
    ASSERT_EQ(carousel_->getFrames().size(), 1u);
    // Without a picture the offset term is 0, so the drag below leaves the scale at 1.3 - 0 = 1.3.
    // With a picture, the frame at x 260 would shrink by 160 / 2240, about 0.071.
    EXPECT_EQ(carousel_->checkOffset(frameAt(0)), 0);
    touchDown(500, 600);
    touchMove(490, 600);
    touchMove(440, 600);
    EXPECT_FLOAT_EQ(frameAt(0)->getScale(), 1.3f);
    touchUp(440, 600);
}

TEST_F(ScaleScrollViewTest, OnlyTheFramesNearTheViewHoldTheirPictures) {
    for (int i = 0; i < 30; ++i)
        addFavorite(i, i % 2 ? kGreen : kRed);
    show();
    ASSERT_TRUE(waitForPictures());
    auto shown = [this] {
        std::vector<size_t> indices;
        for (size_t i = 0; i < carousel_->getFrames().size(); ++i) {
            if (carousel_->isPictureShown(i))
                indices.push_back(i);
        }
        return indices;
    };
    // The view shows frames 0 to 2; the next ones are kept ready.
    EXPECT_EQ(shown(), (std::vector<size_t>{0, 1, 2, 3, 4}));
    size_t cached = director()->getTextureCache()->count();

    // Dragged far along: the pictures there arrive, the ones left behind go.
    strip()->setContentOffset({-250 * 20, 0});
    tapStrip();
    ASSERT_TRUE(waitForPictures());
    EXPECT_EQ(carousel_->getCurIdx(), 20);
    EXPECT_EQ(shown(), (std::vector<size_t>{16, 17, 18, 19, 20, 21, 22, 23, 24}));
    // The thumbnails are the carousel's own, made for this screen: never cached.
    EXPECT_EQ(director()->getTextureCache()->count(), cached);
    step(0.3f);
    Vec2 middle = frameAt(20)->convertToWorldSpace({215, 350});
    EXPECT_TRUE(near(pixelAt(middle.x, middle.y), kRed));
}

TEST_F(ScaleScrollViewTest, APictureTooLargeToShowLeavesAnEmptyFrame) {
    addFavorite(0, kGreen);
    // A picture declaring 20000 x 20000 (a few bytes that would decode to 1.6 GB).
    ASSERT_TRUE(testsupport::writePicture(path(1), 64, 64, kRed));
    ASSERT_TRUE(testsupport::declarePictureSize(path(1), 20000, 20000));
    settings()->setIntegerForKey("fileNumber", 2);
    show();
    // Waiting must come to an end even though picture 1 is never shown; a refused picture counts
    // as finished.
    ASSERT_TRUE(waitForPictures());
    ASSERT_EQ(carousel_->getFrames().size(), 2u);
    EXPECT_TRUE(carousel_->isPictureShown(0));
    EXPECT_FALSE(carousel_->isPictureShown(1));
    // A refused picture behaves like an unreadable one: the frame stays and the distance from the
    // focus has no effect on its scale.
    EXPECT_EQ(carousel_->checkOffset(frameAt(1)), 0);
    Vec2 middle = frameAt(1)->convertToWorldSpace({145, 231});
    EXPECT_FALSE(near(pixelAt(middle.x, middle.y), kRed));
}

TEST_F(ScaleScrollViewTest, AFavoriteOfAnOlderShapeStillShows) {
    // Favorites saved before they had the design area's size: the window's shape.
    ASSERT_TRUE(testsupport::writePicture(path(0), 640, 1422, kBlue));
    settings()->setIntegerForKey("fileNumber", 1);
    show();
    ASSERT_TRUE(waitForPictures());
    // The picture keeps its own proportions instead of being squeezed to 640 x 960, and the
    // frame's clipping window cuts off what sticks out.
    EXPECT_EQ(pictureOf(frameAt(0))->getContentSize(), Size(640, 1422));
    Vec2 middle = frameAt(0)->convertToWorldSpace({215, 350});
    EXPECT_TRUE(near(pixelAt(middle.x, middle.y), kBlue));
}

// A picture whose header is whole but whose pixels are cut short fails on the
// worker, after its frame has asked for it.
TEST_F(ScaleScrollViewTest, AFavoriteThatFailsToDecodeLeavesItsFrameEmptyAndTheOthersShow) {
    addFavorite(0, kGreen);
    addFavorite(1, kBlue);
    std::filesystem::resize_file(path(1), 200);
    addFavorite(2, kRed);
    show();
    ASSERT_TRUE(waitForPictures());
    ASSERT_EQ(carousel_->getFrames().size(), 3u);
    EXPECT_TRUE(carousel_->isPictureShown(0));
    EXPECT_FALSE(carousel_->isPictureShown(1));
    EXPECT_TRUE(carousel_->isPictureShown(2));
    EXPECT_EQ(carousel_->checkOffset(frameAt(1)), 0);  // no width to scale it by
    // The empty frame shows its window, and drags as any other.
    Vec2 middle = frameAt(1)->convertToWorldSpace({145, 231});
    EXPECT_FALSE(near(pixelAt(middle.x, middle.y), kBlue));
    drag({500, 600}, {200, 600});
    step(0.3f);
    EXPECT_EQ(carousel_->getCurIdx(), 1);
    EXPECT_FALSE(carousel_->isPictureShown(1));
}

// The strip is built again while the pictures of the old one are still being
// decoded: those arrive for nobody and are dropped, and the new strip's own show.
TEST_F(ScaleScrollViewTest, DeletingAndUndoingWhileThePicturesAreDecodingShowsTheRightOnes) {
    addFavorite(0, kRed);
    addFavorite(1, kGreen);
    addFavorite(2, kBlue);
    show();
    ASSERT_GT(director()->getTextureCache()->pendingImageCount(), 0u);
    carousel_->onPositiveClick(reinterpret_cast<void*>(108));  // deletes the first, red
    ASSERT_EQ(listed(), (std::vector<std::string>{"favImage_1.png", "favImage_2.png"}));
    frame();
    carousel_->undoDelete();  // before anything arrived, again
    ASSERT_EQ(listed().size(), 3u);
    ASSERT_TRUE(waitForPictures());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(carousel_->isPictureShown(i)) << i;
    EXPECT_EQ(carousel_->getCurIdx(), 0);
    step(0.3f);
    Vec2 middle = frameAt(0)->convertToWorldSpace({215, 350});
    EXPECT_TRUE(near(pixelAt(middle.x, middle.y), kRed));
    Vec2 second = frameAt(1)->convertToWorldSpace({145, 231});
    EXPECT_TRUE(near(pixelAt(second.x, second.y), kGreen));
}

// Each favorite is made into one thumbnail per look, of the most pixels that
// look shows on this window (the big frame at rest at 0.6 of the design size,
// the small ones up to 1.3 x 0.4), never more than the file's, and drawn at
// the favorite's size.
struct ThumbnailCase {
    Size window;
    Size big, small;  // in pixels
};

class ThumbnailSizeTest : public ScaleScrollViewTest,
                          public ::testing::WithParamInterface<ThumbnailCase> {
  protected:
    void SetUp() override {
        useWindowSize(static_cast<int>(GetParam().window.width),
                      static_cast<int>(GetParam().window.height));
        ScaleScrollViewTest::SetUp();
        ScreenShape::setUp(AppDelegate::kDesignSize);  // scaled to the window, as the game is
    }
    void TearDown() override {
        ScaleScrollViewTest::TearDown();
        useWindowSize(640, 960);
    }
    static Size pixelsOf(Node* picture) {
        Texture* texture = static_cast<Sprite*>(picture)->getTexture();
        return {static_cast<float>(texture->getPixelsWide()),
                static_cast<float>(texture->getPixelsHigh())};
    }
};

TEST_P(ThumbnailSizeTest, EachLookGetsThePixelsItShows) {
    addFavorite(0, kRed);
    addFavorite(1, kGreen);
    show();
    ASSERT_TRUE(waitForPictures());
    Node* big = pictureOf(frameAt(0));
    Node* small = pictureOf(frameAt(1));
    EXPECT_EQ(pixelsOf(big), GetParam().big);
    EXPECT_EQ(pixelsOf(small), GetParam().small);
    EXPECT_EQ(big->getContentSize(), Size(640, 960));
    EXPECT_EQ(small->getContentSize(), Size(640, 960));

    // Selecting the second swaps their looks, and their thumbnails with them.
    strip()->setContentOffset({-250, 0});
    carousel_->scrollViewTouchEnd({});  // a finger lifted there
    EXPECT_EQ(pixelsOf(small), GetParam().big);
    EXPECT_EQ(pixelsOf(big), GetParam().small);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ThumbnailSizeTest,
    ::testing::Values(ThumbnailCase{{640, 960}, {384, 576}, {333, 500}},
                      // 1.6875 pixels a point: the big frame shows more than the file has.
                      ThumbnailCase{{1080, 1920}, {640, 960}, {562, 843}},
                      ThumbnailCase{{2560, 1080}, {432, 648}, {375, 562}},
                      ThumbnailCase{{1536, 2048}, {640, 960}, {640, 960}}),
    [](const auto& info) {
        return std::to_string(static_cast<int>(info.param.window.width)) + "x" +
               std::to_string(static_cast<int>(info.param.window.height));
    });
