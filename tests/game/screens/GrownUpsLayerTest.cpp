/*
 * Tests the grown-ups' corner behind the home screen's padlock: volumes, saving and deleting the
 * favorite pictures, and kiosk mode. openCorner() takes the path a user takes, a long hold and
 * then a right answer at the gate, and the tests find the controls by tag. Favorites are real
 * files in the data folder plus a counter in the settings, while saved copies go to a home folder
 * made for the test. Saving runs on a background worker and reports at a later frame, so a frame
 * must pass before its status is read.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>

#include "core/AudioController.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/base/BackgroundWork.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/events/Event.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Menu.h"
#include "platform/KioskMode.h"
#include "screens/GrownUpsLayer.h"
#include "screens/HomeLayer.h"
#include "share/FavManager.h"
#include "tests/game/platform/GateFixture.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ScopedHome.h"
#include "ui/Dialog.h"
#include "ui/VolumeSlider.h"

using namespace engine;
namespace fs = std::filesystem;

class GrownUpsTest : public GateFixture {
  protected:
    void SetUp() override {
        GateFixture::SetUp();
        // Made after the base SetUp() and dropped before the base TearDown(), so the home folder's
        // lifetime lies inside that of the data folder it sits in.
        home_.emplace(dataDir() + "home");
        AudioController::getInstance()->init();
        FavManager::getInstance()->init();
        GameMaster::getInstance()->goToHomeLayer();
        frame();
    }
    void TearDown() override {
        // KioskMode is a single shared object that outlives the test, so the mode is switched off
        // for the next one.
        KioskMode::getInstance()->setOn(false);
        home_.reset();
        GateFixture::TearDown();
    }
    // Works only while the home screen is the running layer, since the padlock is its child.
    Node* padlock() { return runningLayer<HomeLayer>()->getChildByTag(HomeLayer::kGrownUpsTag); }
    // Holds the padlock for `seconds`, then lifts the finger.
    void holdPadlock(float seconds) {
        Node* node = padlock();
        Vec2 centre = node->convertToWorldSpace(
            {node->getContentSize().width / 2, node->getContentSize().height / 2});
        touchDown(centre.x, centre.y);
        // The time passes with the finger down, so a value under HomeLayer::kGrownUpsHold makes a
        // press that is too short.
        step(seconds);
        touchUp(centre.x, centre.y);
    }
    // Must be called from the home screen. It holds a tenth of a second longer than needed, so the
    // hold is not a borderline case, and returns null if the corner did not open.
    GrownUpsLayer* openCorner() {
        holdPadlock(HomeLayer::kGrownUpsHold + 0.1f);
        EXPECT_NE(gate(), nullptr);
        answerGate(true);
        frame();
        return runningLayer<GrownUpsLayer>();
    }
    // Writes favorite `n` and sets the counter to n + 1, so favorites must be written in rising
    // order: writing 0 after 1 would bring the counter back to 1. The pictures have the same size
    // and colour, which lets tests compare any copy with favorite 0 by file size.
    void writeFavorite(int n) {
        ASSERT_TRUE(testsupport::writePicture(dataDir() + "favImage_" + std::to_string(n) + ".png",
                                              64, 96, {200, 100, 50, 255}));
        Settings::getInstance()->setIntegerForKey("fileNumber", n + 1);
    }
    // The dialog must be up. In the questions asked here index 0 is no and index 1 is yes. The
    // home screen's exit question is found through the same tag.
    Vec2 dialogButton(Node* screen, size_t index) {
        auto* dialog = static_cast<Dialog*>(screen->getChildByTag(GrownUpsLayer::kDialogTag));
        Node* item = dialog->getMenu()->getChildren()[index];
        Size size = item->getContentSize();
        return item->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Gives an empty text when there is no status label, so a comparison fails with a message
    // instead of reading a null pointer.
    std::string status(Node* corner) {
        auto* label = dynamic_cast<Label*>(corner->getChildByTag(GrownUpsLayer::kStatusTag));
        return label ? label->getString() : "";
    }
    size_t filesIn(const std::string& folder) {
        // With an error code the iterator does not throw on a missing folder; the loop then has
        // nothing to visit and the count is 0.
        std::error_code error;
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            (void)entry;
            ++count;
        }
        return count;
    }
    // Optional, so that SetUp() and TearDown() decide when the home folder begins and ends.
    std::optional<testsupport::ScopedHome> home_;
};

TEST_F(GrownUpsTest, OnlyATwoSecondHoldOfThePadlockOpensTheGateAndTheGateTheCorner) {
    holdPadlock(0.5f);
    EXPECT_EQ(gate(), nullptr);
    holdPadlock(HomeLayer::kGrownUpsHold + 0.1f);
    ASSERT_NE(gate(), nullptr);
    // Three wrong answers in a row close the gate and leave the home screen running. The gate can
    // still be opened and passed afterwards.
    answerGate(false);
    answerGate(false);
    answerGate(false);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_NE(runningLayer<HomeLayer>(), nullptr);
    EXPECT_NE(openCorner(), nullptr);
}

TEST_F(GrownUpsTest, TheVolumesAreRememberedAndTheSoundSwitchStillSilencesThem) {
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    auto* music = static_cast<VolumeSlider*>(corner->getChildByTag(GrownUpsLayer::kMusicTag));
    Vec2 left = music->convertToWorldSpace({0, music->getContentSize().height / 2});
    Vec2 middle = music->convertToWorldSpace(
        {music->getContentSize().width / 2, music->getContentSize().height / 2});
    // The finger ends 50 to the left of the slider; the volume must stop at 0 and not go below it.
    drag(middle, left + Vec2(-50, 0));  // dragged past the quiet end
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0);
    tapNode(corner->getChildByTag(GrownUpsLayer::kEffectsTag));  // the middle: half volume
    // Read again to show that moving the effects slider leaves the music volume alone.
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0);
    EXPECT_NEAR(audio->getEffectsVolume(), 0.5f, 0.01f);
    EXPECT_EQ(audio->getSpeechVolume(), 1) << "the voice has its own volume";
    auto* voice = corner->getChildByTag(GrownUpsLayer::kVoiceTag);
    ASSERT_NE(voice, nullptr);
    Vec2 voiceLeft = voice->convertToWorldSpace({0, voice->getContentSize().height / 2});
    // The finger lifts at 0.8 of the width. The bounds 0.6 and 0.95 are loose, but they shut out
    // both the middle and the untouched full volume.
    drag(voice->convertToWorldSpace(
             {voice->getContentSize().width / 2, voice->getContentSize().height / 2}),
         voiceLeft + Vec2(voice->getContentSize().width * 0.8f, 0));
    float voiceVolume = audio->getSpeechVolume();
    EXPECT_GT(voiceVolume, 0.6f);
    EXPECT_LT(voiceVolume, 0.95f);
    EXPECT_NEAR(audio->getEffectsVolume(), 0.5f, 0.01f);

    // A restart applies them; the switch silences and brings back these volumes.
    Settings::getInstance()->reload();
    // Puts the engine at full volume first, so the values found after init() can only come from
    // the stored settings.
    audio->setEffectsVolume(1);
    audio->setSpeechVolume(1);
    AudioController::getInstance()->init();
    EXPECT_NEAR(audio->getEffectsVolume(), 0.5f, 0.01f);
    EXPECT_NEAR(audio->getSpeechVolume(), voiceVolume, 0.01f);
    // The first switch silences the channel and the second must bring back the chosen volumes, not
    // full ones.
    AudioController::getInstance()->switchBtnStatus(AudioController::kAudioChannel);
    EXPECT_EQ(audio->getEffectsVolume(), 0);
    EXPECT_EQ(audio->getSpeechVolume(), 0);
    AudioController::getInstance()->switchBtnStatus(AudioController::kAudioChannel);
    EXPECT_NEAR(audio->getEffectsVolume(), 0.5f, 0.01f);
    EXPECT_NEAR(audio->getSpeechVolume(), voiceVolume, 0.01f);
}

// A drag of a slider is heard at once and written to the settings once, when the
// finger lifts; a drag still held when the corner closes is kept too.
TEST_F(GrownUpsTest, ADragOfASliderWritesTheSettingsOnceWhenTheFingerLifts) {
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    auto* music = static_cast<VolumeSlider*>(corner->getChildByTag(GrownUpsLayer::kMusicTag));
    float y = music->getContentSize().height / 2;
    Vec2 left = music->convertToWorldSpace({0, y});
    Vec2 right = music->convertToWorldSpace({music->getContentSize().width, y});
    const std::string file = dataDir() + Settings::kFileName;
    // A changed inode number is the sign of a write, as saving puts a new file in the old one's
    // place. A missing file gives 0, so its creation counts as a change too.
    auto fileId = [&file] {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    ino_t before = fileId();
    AudioEngine* audio = AudioEngine::getInstance();
    touchDown(right.x, right.y);
    for (int i = 1; i <= 30; ++i) {
        // Thirty even steps from the loud end to the quiet one: move 15 is at the middle and move
        // 30 at the left edge.
        Vec2 at = right + (left - right) * (i / 30.f);
        touchMove(at.x, at.y);
        EXPECT_EQ(fileId(), before) << "written at move " << i;
    }
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0) << "heard while the finger moves";
    touchUp(left.x, left.y);
    // Taken right after the finger lifts, so the new number ties the write to the lift.
    ino_t afterDrag = fileId();
    EXPECT_NE(afterDrag, before);
    // The default of 1 is returned if the key is missing, so 0 proves that the value was stored.
    EXPECT_EQ(Settings::getInstance()->getFloatForKey("musicVolume", 1), 0);

    auto* effects = static_cast<VolumeSlider*>(corner->getChildByTag(GrownUpsLayer::kEffectsTag));
    Vec2 middle = effects->convertToWorldSpace(
        {effects->getContentSize().width / 2, effects->getContentSize().height / 2});
    touchDown(middle.x, middle.y);
    // Touching the middle already sets half volume, yet nothing may be written while the finger is
    // down.
    EXPECT_EQ(fileId(), afterDrag);
    key(kKeyBack);  // the corner closes with the finger still down
    frame();
    EXPECT_NEAR(Settings::getInstance()->getFloatForKey("effectsVolume", 1), 0.5f, 0.01f);
    // The lift comes after the slider's screen has closed and must do no harm.
    touchUp(middle.x, middle.y);
}

TEST_F(GrownUpsTest, SaveAllPicturesCopiesOnlyThePicturesNotSavedBeforeAndSaysHowMany) {
    std::string pictures = home_->path() + "/Drawings";
    // The folder has to exist before the stream can create a file in it. The stream is a
    // temporary, so the file is closed and complete at the end of the statement.
    fs::create_directories(home_->path() + "/.config");
    std::ofstream(home_->path() + "/.config/user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"$HOME/Drawings\"\n";
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    tapNode(corner->getChildByTag(GrownUpsLayer::kExportTag));
    frame();  // the corner shows the end of the run at the next frame
    EXPECT_EQ(status(corner), "There are no pictures to save yet.");

    writeFavorite(0);
    writeFavorite(1);
    tapNode(corner->getChildByTag(GrownUpsLayer::kExportTag));
    frame();  // the corner shows the end of the run at the next frame
    EXPECT_EQ(status(corner), "2 pictures saved in " + pictures);
    EXPECT_EQ(filesIn(pictures), 2u);
    for (const auto& entry : fs::directory_iterator(pictures)) {
        // rfind() with start 0 can match only at the beginning, so this tests for the prefix.
        EXPECT_EQ(entry.path().filename().string().rfind("Cupcake Kitchen ", 0), 0u);
        EXPECT_EQ(fs::file_size(entry.path()), fs::file_size(dataDir() + "favImage_0.png"));
    }

    tapNode(corner->getChildByTag(GrownUpsLayer::kExportTag));
    frame();  // the corner shows the end of the run at the next frame
    EXPECT_EQ(status(corner), "Every picture is saved already, in " + pictures);
    EXPECT_EQ(filesIn(pictures), 2u) << "a second run copies nothing twice";

    writeFavorite(2);
    // Drops the values in memory, so what was saved before must be known from the settings file.
    // Only favorite 2 is new, which also brings up the singular wording.
    Settings::getInstance()->reload();  // also after a restart
    tapNode(corner->getChildByTag(GrownUpsLayer::kExportTag));
    frame();  // the corner shows the end of the run at the next frame
    EXPECT_EQ(status(corner), "1 picture saved in " + pictures);
    EXPECT_EQ(filesIn(pictures), 3u);
}

// The copies run on the worker: the corner shows a bar while they run, can be
// left meanwhile, and the run goes on to the end without it.
TEST_F(GrownUpsTest, SaveAllPicturesRunsOffTheFrameWithABarAndGoesOnWhenTheCornerIsLeft) {
    for (int n = 0; n < 3; ++n)
        writeFavorite(n);
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    // A job that waits for this promise holds the worker, so the copies posted after it cannot
    // start until the test lets them. The future is shared because the job captures a copy, and a
    // plain future cannot be copied.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    director()->getBackgroundWork()->post([released] { released.wait(); }, [] {});

    Node* button = corner->getChildByTag(GrownUpsLayer::kExportTag);
    Vec2 centre = button->convertToWorldSpace(
        {button->getContentSize().width / 2, button->getContentSize().height / 2});
    // Frames of the game alone, which never wait for the worker.
    auto gameFrame = [this] { director()->mainLoop(kFrame); };
    // Events go straight to the dispatcher and gameFrame() stands in for frame(): a frame that
    // waits for the worker would not return while the worker is held.
    director()->getEventDispatcher()->dispatchTouchBegan(0, centre);
    gameFrame();
    director()->getEventDispatcher()->dispatchTouchEnded(0, centre);
    gameFrame();
    EXPECT_TRUE(corner->getChildByTag(GrownUpsLayer::kProgressTag)->isVisible());
    EXPECT_EQ(status(corner), "Saving pictures: 0 of 3");
    director()->getEventDispatcher()->dispatchKey(kKeyBack, true);  // the corner is left
    director()->getEventDispatcher()->dispatchKey(kKeyBack, false);  // while the worker waits
    gameFrame();
    gameFrame();
    EXPECT_NE(runningLayer<HomeLayer>(), nullptr);
    // The target folder does not exist yet, so leaving the corner happened before the first copy.
    EXPECT_FALSE(fs::exists(home_->path() + "/Pictures"));

    // Must come before the next frame(), which waits for the worker to finish the copies.
    release.set_value();
    frame();
    EXPECT_EQ(filesIn(home_->path() + "/Pictures"), 3u);
    // Holds the highest number saved, not a count: favorites 0, 1 and 2 give 2.
    EXPECT_EQ(Settings::getInstance()->getIntegerForKey("picturesSavedUpTo", -1), 2);
    corner = openCorner();
    ASSERT_NE(corner, nullptr);
    EXPECT_FALSE(corner->getChildByTag(GrownUpsLayer::kProgressTag)->isVisible());
}

// A favorite that is a link, or no regular file, is never copied; the others are.
TEST_F(GrownUpsTest, SaveAllPicturesCopiesNoLinkAndSaysWhatWasNotSaved) {
    writeFavorite(0);
    std::string secret = home_->path() + "/secret.txt";
    std::ofstream(secret) << "not a picture";
    // The link has the name of a favorite but points to a text file; following it would put that
    // file among the pictures.
    fs::create_symlink(secret, dataDir() + "favImage_1.png");
    fs::create_directory(dataDir() + "favImage_2.png");
    // Raises the counter to 4, so the run also meets numbers 1 and 2, for which no favorite was
    // written.
    writeFavorite(3);
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    tapNode(corner->getChildByTag(GrownUpsLayer::kExportTag));
    frame();
    std::string pictures = home_->path() + "/Pictures";
    EXPECT_EQ(filesIn(pictures), 2u);
    for (const auto& entry : fs::directory_iterator(pictures)) {
        // symlink_status() looks at the entry itself, where a plain status would follow a link to
        // its target.
        EXPECT_FALSE(fs::is_symlink(entry.symlink_status()));
        EXPECT_EQ(fs::file_size(entry.path()), fs::file_size(dataDir() + "favImage_0.png"));
    }
    // Only the start is compared, as the message may go on about what was not saved.
    EXPECT_EQ(status(corner).find("2 pictures saved in " + pictures), 0u) << status(corner);
}

TEST_F(GrownUpsTest, DeleteAllAsksFirstAndThenRemovesEveryFavorite) {
    writeFavorite(0);
    writeFavorite(1);
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    tapNode(corner->getChildByTag(GrownUpsLayer::kDeleteTag));
    Vec2 no = dialogButton(corner, 0);
    tap(no.x, no.y);
    // Gives the dialog time to close before the next question is asked.
    step(0.3f);
    EXPECT_TRUE(fs::exists(dataDir() + "favImage_0.png"));
    tapNode(corner->getChildByTag(GrownUpsLayer::kDeleteTag));
    Vec2 yes = dialogButton(corner, 1);
    tap(yes.x, yes.y);
    step(0.3f);
    EXPECT_FALSE(fs::exists(dataDir() + "favImage_0.png"));
    EXPECT_FALSE(fs::exists(dataDir() + "favImage_1.png"));
    // The list in memory has to be emptied along with the files.
    EXPECT_EQ(FavManager::getInstance()->getFavArray()->count(), 0u);
}

TEST_F(GrownUpsTest, InKioskModeLeavingTheGameNeedsTheGate) {
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    tapNode(corner->getChildByTag(GrownUpsLayer::kKioskTag));
    EXPECT_TRUE(Settings::getInstance()->getBoolForKey("kioskMode"));
    key(kKeyBack);  // back to the home screen
    frame();
    ASSERT_NE(runningLayer<HomeLayer>(), nullptr);

    key(kKeyBack);  // the exit question; yes
    Node* home = runningLayer<HomeLayer>();
    Vec2 yes = dialogButton(home, 1);
    tap(yes.x, yes.y);
    step(0.3f);
    // Yes alone must not end the game in kiosk mode; it brings up the gate, and a right answer
    // there ends it.
    EXPECT_FALSE(director()->isEnding());
    ASSERT_NE(gate(), nullptr);
    answerGate(true);
    EXPECT_TRUE(director()->isEnding());
}
