#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/AudioController.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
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
        home_.emplace(dataDir() + "home");
        VisibleRect::setupVisibleRect({640, 960}, {640, 960});
        AudioController::getInstance()->init();
        FavManager::getInstance()->init();
        GameMaster::getInstance()->goToHomeLayer();
        frame();
    }
    void TearDown() override {
        KioskMode::getInstance()->setOn(false);
        home_.reset();
        GateFixture::TearDown();
    }
    Node* padlock() { return runningLayer<HomeLayer>()->getChildByTag(HomeLayer::kGrownUpsTag); }
    // Holds the padlock for `seconds`, then lifts the finger.
    void holdPadlock(float seconds) {
        Node* node = padlock();
        Vec2 centre = node->convertToWorldSpace(
            {node->getContentSize().width / 2, node->getContentSize().height / 2});
        touchDown(centre.x, centre.y);
        step(seconds);
        touchUp(centre.x, centre.y);
    }
    GrownUpsLayer* openCorner() {
        holdPadlock(HomeLayer::kGrownUpsHold + 0.1f);
        EXPECT_NE(gate(), nullptr);
        answerGate(true);
        frame();
        return runningLayer<GrownUpsLayer>();
    }
    void writeFavorite(int n) {
        ASSERT_TRUE(testsupport::writePicture(dataDir() + "favImage_" + std::to_string(n) + ".png",
                                              64, 96, {200, 100, 50, 255}));
        Settings::getInstance()->setIntegerForKey("fileNumber", n + 1);
    }
    Vec2 dialogButton(Node* screen, size_t index) {
        auto* dialog = static_cast<Dialog*>(screen->getChildByTag(GrownUpsLayer::kDialogTag));
        Node* item = dialog->getMenu()->getChildren()[index];
        Size size = item->getContentSize();
        return item->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    std::optional<testsupport::ScopedHome> home_;
};

TEST_F(GrownUpsTest, OnlyATwoSecondHoldOfThePadlockOpensTheGateAndTheGateTheCorner) {
    holdPadlock(0.5f);
    EXPECT_EQ(gate(), nullptr);
    holdPadlock(HomeLayer::kGrownUpsHold + 0.1f);
    ASSERT_NE(gate(), nullptr);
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
    drag(middle, left + Vec2(-50, 0));  // dragged past the quiet end
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0);
    tapNode(corner->getChildByTag(GrownUpsLayer::kEffectsTag));  // the middle: half volume
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0);
    EXPECT_NEAR(audio->getEffectsVolume(), 0.5f, 0.01f);
    EXPECT_EQ(audio->getSpeechVolume(), 1) << "the voice has its own volume";
    auto* voice = corner->getChildByTag(GrownUpsLayer::kVoiceTag);
    ASSERT_NE(voice, nullptr);
    Vec2 voiceLeft = voice->convertToWorldSpace({0, voice->getContentSize().height / 2});
    drag(voice->convertToWorldSpace(
             {voice->getContentSize().width / 2, voice->getContentSize().height / 2}),
         voiceLeft + Vec2(voice->getContentSize().width * 0.8f, 0));
    float voiceVolume = audio->getSpeechVolume();
    EXPECT_GT(voiceVolume, 0.6f);
    EXPECT_LT(voiceVolume, 0.95f);
    EXPECT_NEAR(audio->getEffectsVolume(), 0.5f, 0.01f);

    // A restart applies them; the switch silences and brings back these volumes.
    Settings::getInstance()->reload();
    audio->setEffectsVolume(1);
    audio->setSpeechVolume(1);
    AudioController::getInstance()->init();
    EXPECT_NEAR(audio->getEffectsVolume(), 0.5f, 0.01f);
    EXPECT_NEAR(audio->getSpeechVolume(), voiceVolume, 0.01f);
    AudioController::getInstance()->switchBtnStatus(AudioController::kAudioChannel);
    EXPECT_EQ(audio->getEffectsVolume(), 0);
    EXPECT_EQ(audio->getSpeechVolume(), 0);
    AudioController::getInstance()->switchBtnStatus(AudioController::kAudioChannel);
    EXPECT_NEAR(audio->getEffectsVolume(), 0.5f, 0.01f);
    EXPECT_NEAR(audio->getSpeechVolume(), voiceVolume, 0.01f);
}

TEST_F(GrownUpsTest, ExportAllCopiesEveryFavoriteIntoPicturesWithoutReplacingAny) {
    writeFavorite(0);
    writeFavorite(1);
    std::string pictures = home_->path() + "/Drawings";
    fs::create_directories(home_->path() + "/.config");
    std::ofstream(home_->path() + "/.config/user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"$HOME/Drawings\"\n";
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    tapNode(corner->getChildByTag(GrownUpsLayer::kExportTag));
    tapNode(corner->getChildByTag(GrownUpsLayer::kExportTag));
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(pictures)) {
        EXPECT_EQ(entry.path().filename().string().rfind("Cupcake Kitchen ", 0), 0u);
        EXPECT_EQ(fs::file_size(entry.path()), fs::file_size(dataDir() + "favImage_0.png"));
        ++copies;
    }
    EXPECT_EQ(copies, 4);  // the second export added two more beside the first two
}

TEST_F(GrownUpsTest, DeleteAllAsksFirstAndThenRemovesEveryFavorite) {
    writeFavorite(0);
    writeFavorite(1);
    GrownUpsLayer* corner = openCorner();
    ASSERT_NE(corner, nullptr);
    tapNode(corner->getChildByTag(GrownUpsLayer::kDeleteTag));
    Vec2 no = dialogButton(corner, 0);
    tap(no.x, no.y);
    step(0.3f);
    EXPECT_TRUE(fs::exists(dataDir() + "favImage_0.png"));
    tapNode(corner->getChildByTag(GrownUpsLayer::kDeleteTag));
    Vec2 yes = dialogButton(corner, 1);
    tap(yes.x, yes.y);
    step(0.3f);
    EXPECT_FALSE(fs::exists(dataDir() + "favImage_0.png"));
    EXPECT_FALSE(fs::exists(dataDir() + "favImage_1.png"));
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
    EXPECT_FALSE(director()->isEnding());
    ASSERT_NE(gate(), nullptr);
    answerGate(true);
    EXPECT_TRUE(director()->isEnding());
}
