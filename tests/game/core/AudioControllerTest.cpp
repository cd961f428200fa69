/*
 * Drives the sound switch through its whole path: init settles the stored flags and the volumes,
 * an ended touch on the button flips the stored status, volume and picture, and a second init has
 * to bring the same state back from disk. The settings, the audio engine and the controller are
 * singletons that outlive a simulated relaunch, so state left in memory has to be reset before
 * init runs again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/AudioController.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/Settings.h"
#include "platform/KioskMode.h"
#include "tests/support/game/GameFixture.h"

class AudioControllerTest : public testsupport::GameFixture {
  protected:
    engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    engine::Settings* settings() { return engine::Settings::getInstance(); }
    // A new launch over the same data directory: the store is read from disk again.
    void relaunch() {
        settings()->reload();
        // Full volume is put back by hand because the engine object is still the old one. A volume
        // of 0 seen after relaunch() can then only have been set by init, not left over from
        // before.
        audio()->setBackgroundMusicVolume(1);
        audio()->setEffectsVolume(1);
        AudioController::getInstance()->init();
    }
};

TEST_F(AudioControllerTest, TheFirstStartTurnsSoundOn) {
    AudioController::getInstance()->init();
    EXPECT_TRUE(settings()->getBoolForKey("everLaunchA"));
    EXPECT_TRUE(settings()->getBoolForKey("firstLaunchA"));
    EXPECT_TRUE(settings()->getBoolForKey("audioStatus"));
    EXPECT_EQ(audio()->getEffectsVolume(), 1);
    engine::Button* button = AudioController::getInstance()->initWithAudioBtn();
    EXPECT_EQ(button->getTag(), 10);
    EXPECT_EQ(button->getNormalPictureName(), "start/btn_sound.png");
}

TEST_F(AudioControllerTest, SwitchingOffSurvivesARestartAndOnRestoresFullVolume) {
    AudioController::getInstance()->init();
    engine::Button* button = AudioController::getInstance()->initWithAudioBtn();
    AudioController::getInstance()->touchEvent(button, engine::TouchEventType::Began);
    EXPECT_TRUE(settings()->getBoolForKey("audioStatus"));  // only an ended touch counts
    AudioController::getInstance()->touchEvent(button, engine::TouchEventType::Ended);
    EXPECT_FALSE(settings()->getBoolForKey("audioStatus"));
    EXPECT_EQ(button->getNormalPictureName(), "start/btn_sound_h.png");
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0);

    relaunch();
    // The flag was true after the first init on this store; the second init finds the earlier
    // launch recorded and clears it.
    EXPECT_FALSE(settings()->getBoolForKey("firstLaunchA"));
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0);
    EXPECT_EQ(audio()->getEffectsVolume(), 0);
    engine::Button* next = AudioController::getInstance()->initWithAudioBtn();
    EXPECT_EQ(next->getNormalPictureName(), "start/btn_sound_h.png");

    AudioController::getInstance()->touchEvent(next, engine::TouchEventType::Ended);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio()->getEffectsVolume(), 1.0f);
    EXPECT_EQ(next->getNormalPictureName(), "start/btn_sound.png");
}

// The game's own keys of the wrong kind make the file damaged, as the README says:
// it is kept aside and the game starts with defaults (sound on, full volume).
TEST_F(AudioControllerTest, TheGrownUpsKeysOfTheWrongKindMakeTheSettingsDamaged) {
    const std::string file = dataDir() + engine::Settings::kFileName;
    // The first three texts hold a valid audioStatus of false beside one bad value. Sound is still
    // expected on afterwards, which shows that the whole file is dropped and not just the
    // offending key.
    const char* const cases[] = {
        R"({"audioStatus": false, "musicVolume": "loud"})",
        R"({"audioStatus": false, "effectsVolume": [0.5]})",
        R"({"audioStatus": false, "kioskMode": "yes"})",
        R"({"audioStatus": 3, "everLaunchA": true})",
    };
    // Counts the damaged files, since those set aside earlier stay in the same directory: the
    // first case expects the suffix .corrupt-1, the fourth .corrupt-4.
    int n = 0;
    for (const char* text : cases) {
        ++n;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before relaunch() reads the file.
        std::ofstream(file) << text;
        KioskMode::getInstance()->init();  // declared before the sound is read, as at launch
        relaunch();
        EXPECT_TRUE(std::filesystem::exists(file + ".corrupt-" + std::to_string(n))) << text;
        EXPECT_TRUE(settings()->getBoolForKey("audioStatus")) << text;
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1) << text;
        EXPECT_FALSE(KioskMode::getInstance()->isOn()) << text;
    }
}
