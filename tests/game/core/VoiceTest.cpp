/*
 * Tests that the texts the game shows are also spoken, from the naming of the sound files down to
 * the samples that reach the output. Most tests open real screens through GameMaster and compare
 * the effects the shared AudioEngine has started with the path expected under voice/.
 * SpokenTextTest runs one test body over a table, where each row holds a function that brings a
 * text up and the line it must speak. VoiceOutputTest swaps the silent output for a recording and
 * closes the engine before reading the raw file, so that the samples themselves can be measured.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/AudioController.h"
#include "core/GameMaster.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "core/Voice.h"
#include "decoration/DecorationLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Menu.h"
#include "screens/BakeLayer.h"
#include "screens/GrownUpsLayer.h"
#include "screens/HomeLayer.h"
#include "screens/MixLayer.h"
#include "screens/PourLayer.h"
#include "share/FavLayer.h"
#include "share/FavManager.h"
#include "share/ScaleScrollView.h"
#include "share/ShareLayer.h"
#include "tests/support/game/GameFixture.h"
#include "tests/support/Nodes.h"
#include "ui/BaseLayer.h"
#include "ui/Dialog.h"

using namespace engine;

namespace {

AudioEngine* audio() {
    return AudioEngine::getInstance();
}

// The spoken lines started so far, oldest first.
std::vector<std::string> spoken() {
    std::vector<std::string> lines;
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test: "voice/yummy.mp3" is kept, while "sound/voice/x.mp3" is not.
    for (const std::string& effect : audio()->startedEffects())
        if (effect.rfind("voice/", 0) == 0)
            lines.push_back(effect);
    return lines;
}

// Compares whole paths and counts from the last clearStartedSounds(), so a line spoken while a
// screen was opening is included.
size_t timesSpoken(const std::string& file) {
    std::vector<std::string> lines = spoken();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), file));
}

}  // namespace

// The cases fix the naming rule: letters become lower case, a run of spaces and punctuation
// becomes one underscore ("done! Swipe" gives "done_swipe"), and nothing is left at either end. A
// text without words gives an empty name.
TEST(VoiceFiles, AreNamedAfterTheWordsOfTheirText) {
    struct Case {
        std::string text, file;
    } cases[] = {
        {"Stir the batter", "voice/stir_the_batter.mp3"},
        {"Are you sure you want to start over?", "voice/are_you_sure_you_want_to_start_over.mp3"},
        {"Your cupcakes are done! Swipe to remove the cupcakes!",
         "voice/your_cupcakes_are_done_swipe_to_remove_the_cupcakes.mp3"},
        {"  Yummy!  ", "voice/yummy.mp3"},
        {"?!", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Voice::fileFor(c.text), c.file) << c.text;
    // For a hint the folder and the extension are dropped before the same rule is applied. The
    // bare name below has neither and is accepted too.
    EXPECT_EQ(Voice::fileForHint("hint/Shake phone or touch cupcakes.png"),
              "voice/shake_phone_or_touch_cupcakes.mp3");
    EXPECT_EQ(Voice::fileForHint("Add Ingredients"), "voice/add_ingredients.mp3");
}

class VoiceTest : public testsupport::GameFixture {
  protected:
    // The tests jump straight to later screens, so a flavor is set before any of them opens.
    void SetUp() override {
        GameFixture::SetUp();
        GameMaster::getInstance()->setFlavor(2);
    }

    // Takes a pointer to the GameMaster method that opens a screen, so one helper serves them all.
    // It runs two frames before returning; after that, screen() has to be asked again, since an
    // earlier result belongs to the screen that was left.
    void go(void (GameMaster::*to)()) {
        (GameMaster::getInstance()->*to)();
        frame();
        frame();
    }
    BaseLayer* screen() const { return runningLayer<BaseLayer>(); }
    // The dialog open on the running screen (or on a part of it), if any.
    static Dialog* dialogIn(Node* node) {
        // The search is depth first and starts with the node itself, so the first dialog met in
        // child order is returned.
        if (auto* dialog = dynamic_cast<Dialog*>(node))
            return dialog;
        for (Node* child : node->getChildren())
            if (Dialog* dialog = dialogIn(child))
                return dialog;
        return nullptr;
    }
    Dialog* openDialog() const {
        Scene* scene = director()->getRunningScene();
        return scene ? dialogIn(scene) : nullptr;
    }
    // One saved favorite, for the screens that show or delete them.
    void saveFavorite() {
        FavManager::getInstance()->init();
        // A fatal assertion leaves only this helper, not the test that called it: on failure
        // fileNumber is not written and the caller carries on.
        ASSERT_TRUE(
            testsupport::writePicture(dataDir() + "favImage_0.png", 64, 96, {200, 100, 50, 255}));
        Settings::getInstance()->setIntegerForKey("fileNumber", 1);
    }
    // The line of the text on show: the open dialog's question, else the step's hint.
    std::string shownLine() const {
        // The dialog is asked first because the hint can still be visible underneath it.
        if (Dialog* dialog = openDialog())
            return Voice::fileFor(dialog->getContentLabel()->getString());
        // The hint says the name of the picture it shows.
        auto* hint = testsupport::childByTag<engine::Sprite>(screen(), BaseLayer::kHintTag);
        // A hidden hint, or one without a texture, counts as no text. The empty string returned
        // then differs from every line in the table, so the comparison fails.
        if (hint && hint->isVisible() && hint->getTexture())
            return Voice::fileForHint(hint->getTexture()->getPath());
        return "";
    }
    // Taps button `index` of the open dialog and lets it close.
    void answer(size_t index) { answerDialog(openDialog(), index); }
    // The baking screen to its pan-out hint: both questions answered, in and out of the oven.
    void bakeAndTakeThePanOut() {
        // Each answer closes the message that stands before the next swipe, and the 2.1 seconds
        // bring up the second message. Leaving out a step would send a later answer or swipe to
        // the wrong state.
        go(&GameMaster::goToBakeLayer);
        answer(0);
        swipe(20);
        step(2.1f);
        answer(0);
        swipe(-20);
    }
    // `dy` is the distance of one move, not of the whole swipe: 20 goes from y 480 to 580 in five
    // moves, and -20 goes to 380.
    void swipe(float dy) {
        Vec2 p{320, 480};
        touchDown(p.x, p.y);
        for (int i = 0; i < 5; ++i) {
            p.y += dy;
            touchMove(p.x, p.y);
        }
        touchUp(p.x, p.y);
    }
    void mixAll() {
        // One drag for each ingredient. The stirring case reads the spoken line straight after the
        // last drag, so all six have to be in the bowl by then.
        const Vec2 starts[] = {MixLayer::kFlourAt, MixLayer::kFirstEggAt, MixLayer::kSecondEggAt,
                               MixLayer::kMilkAt,  MixLayer::kFirstOilAt, MixLayer::kSecondOilAt};
        for (Vec2 start : starts)
            drag(start, MixLayer::kBowlAt, 6);
    }
    void goToShare() {
        go(&GameMaster::goToDecorationLayer);
        // The Next button is locked for a moment after the screen appears, and a tap before that
        // would do nothing.
        step(0.3f);
        tapNode(testsupport::childByTag<engine::Button>(screen(), BaseLayer::kNextTag));
        // An overlay stands between the two screens, so the share screen is waited for rather than
        // expected in the next frame.
        ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }, 7));
        frame();
    }
};

// A text the game shows, how a player makes it show, and the line it speaks.
struct SpokenText {
    // Names must stay distinct once their punctuation is replaced by underscores.
    // IsSpokenWhenItShows also compares this text with "share banner", so renaming that row
    // changes what is checked.
    const char* what;  // also the test's name
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // running test as their argument. Writing `class` here also declares SpokenTextTest before its
    // definition.
    void (*show)(class SpokenTextTest&);
    const char* line;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const SpokenText& text, std::ostream* out) {
    *out << text.what;
}

class SpokenTextTest : public VoiceTest, public ::testing::WithParamInterface<SpokenText> {
  public:
    // A member rather than a free function, because the lambdas written inside it may then call
    // the protected helpers of VoiceTest.
    static std::vector<SpokenText> all();
};

std::vector<SpokenText> SpokenTextTest::all() {
    return {
        {"flavor pick hint", [](SpokenTextTest& t) { t.go(&GameMaster::goToFlavorPickLayer); },
         "voice/choose_a_cupcake.mp3"},
        {"mixing hint", [](SpokenTextTest& t) { t.go(&GameMaster::goToMixLayer); },
         "voice/add_ingredients.mp3"},
        {"stirring hint",
         [](SpokenTextTest& t) {
             t.go(&GameMaster::goToMixLayer);
             t.mixAll();
         },
         "voice/stir_the_batter.mp3"},
        {"pouring hint", [](SpokenTextTest& t) { t.go(&GameMaster::goToPourLayer); },
         "voice/tap_to_pour_batter.mp3"},
        {"baking: swipe-in message", [](SpokenTextTest& t) { t.go(&GameMaster::goToBakeLayer); },
         "voice/swipe_the_screen_to_put_cupcakes_inside_the_oven.mp3"},
        {"baking hint",
         [](SpokenTextTest& t) {
             t.go(&GameMaster::goToBakeLayer);
             t.answer(0);
         },
         "voice/now_baking_cupcakes.mp3"},
        {"baking: done message",
         [](SpokenTextTest& t) {
             t.go(&GameMaster::goToBakeLayer);
             t.answer(0);
             t.swipe(20);
             t.step(2.1f);
         },
         "voice/your_cupcakes_are_done_swipe_to_remove_the_cupcakes.mp3"},
        {"baking: pan out hint", [](SpokenTextTest& t) { t.bakeAndTakeThePanOut(); },
         "voice/shake_phone_or_touch_cupcakes.mp3"},
        {"back key question",
         [](SpokenTextTest& t) {
             // The question is asked over a screen in the middle of the game; the same key on the
             // home screen, in the next case, asks about leaving instead.
             t.go(&GameMaster::goToPourLayer);
             t.key(6);
         },
         "voice/are_you_sure_you_want_to_start_over.mp3"},
        {"exit question",
         [](SpokenTextTest& t) {
             t.go(&GameMaster::goToHomeLayer);
             t.key(6);
         },
         "voice/are_you_sure_you_want_to_exit.mp3"},
        {"reset question",
         [](SpokenTextTest& t) {
             t.go(&GameMaster::goToDecorationLayer);
             t.step(0.3f);
             t.tapNode(testsupport::childByTag<engine::Button>(t.screen(), BaseLayer::kResetTag));
         },
         "voice/do_you_want_to_reset_your_cupcake.mp3"},
        {"favorite question",
         [](SpokenTextTest& t) {
             t.goToShare();
             t.tapNode(
                 testsupport::childByTag<engine::Button>(t.screen(), BaseLayer::kFavoritesTag));
         },
         "voice/do_you_want_to_add_your_cupcake_to_favorite.mp3"},
        {"favorite message",
         [](SpokenTextTest& t) {
             t.goToShare();
             t.tapNode(
                 testsupport::childByTag<engine::Button>(t.screen(), BaseLayer::kFavoritesTag));
             t.answer(1);
             t.frame();
         },
         "voice/your_cupcake_has_been_added_to_your_favorite.mp3"},
        {"share banner", [](SpokenTextTest& t) { t.goToShare(); }, "voice/yummy.mp3"},
        {"baking: pan out hint without a shake",
         [](SpokenTextTest& t) {
             // Device state is shared by all tests, so shaking is turned off just while the hint
             // is brought up and then restored; the plain pan out case expects the shake wording.
             Device::setShakeAvailable(false);
             t.bakeAndTakeThePanOut();
             Device::setShakeAvailable(true);
         },
         "voice/touch_the_cupcakes.mp3"},
        {"gallery delete question",
         [](SpokenTextTest& t) {
             t.saveFavorite();
             t.go(&GameMaster::goToFavLayer);
             auto* carousel = testsupport::childByTag<ScaleScrollView>(t.runningLayer<FavLayer>(),
                                                                       FavLayer::kCarouselTag);
             t.tapNode(testsupport::childByTag(carousel, ScaleScrollView::kDeleteBtnTag));
         },
         "voice/do_you_want_to_delete_your_cupcake.mp3"},
        {"home line", [](SpokenTextTest& t) { t.go(&GameMaster::goToHomeLayer); },
         "voice/tap_play_to_bake_a_cupcake.mp3"},
        {"cooling tray: tap the arrow",
         [](SpokenTextTest& t) { t.go(&GameMaster::goToCookDoneLayer); }, "voice/tap_the_arrow.mp3"},
        {"pouring done: tap the arrow",
         [](SpokenTextTest& t) {
             t.go(&GameMaster::goToPourLayer);
             for (int cup = 0; cup < 6; ++cup) {
                 // kCupCorners holds a corner of each cup, so half the cup size is added to both
                 // coordinates to tap its middle.
                 Vec2 at = PourLayer::kCupCorners[cup] +
                           Vec2(PourLayer::kCupSize / 2, PourLayer::kCupSize / 2);
                 t.tap(at.x, at.y);
             }
         },
         "voice/tap_the_arrow.mp3"},
        {"decoration line",
         [](SpokenTextTest& t) {
             t.go(&GameMaster::goToDecorationLayer);
             t.frame();
         },
         "voice/choose_a_frosting_and_paint_it_on.mp3"},
        {"share: how to bite",
         [](SpokenTextTest& t) {
             t.goToShare();
             // The 0.1 on top carries the clock past the delay instead of landing exactly on it.
             t.step(ShareLayer::kBiteLineDelay + 0.1f);
         },
         "voice/tap_the_cupcake_to_take_a_bite.mp3"},
        {"gallery line",
         [](SpokenTextTest& t) {
             // The saved picture decides the line: the next case opens the same screen without one
             // and expects the empty gallery's words.
             t.saveFavorite();
             t.go(&GameMaster::goToFavLayer);
         },
         "voice/here_are_your_cupcakes_swipe_to_see_them_all.mp3"},
        {"empty gallery line", [](SpokenTextTest& t) { t.go(&GameMaster::goToFavLayer); },
         "voice/bake_a_cupcake_and_keep_it_here.mp3"},
        {"grown-ups delete question",
         [](SpokenTextTest& t) {
             t.saveFavorite();
             t.go(&GameMaster::goToGrownUpsLayer);
             t.tapNode(t.runningLayer<GrownUpsLayer>()->getChildByTag(GrownUpsLayer::kDeleteTag));
         },
         "voice/delete_all_the_favorite_pictures.mp3"},
    };
}

// Every text the game shows is spoken the moment it shows, and its line is built.
TEST_P(SpokenTextTest, IsSpokenWhenItShows) {
    const SpokenText& c = GetParam();
    // Drops whatever was spoken during set-up, so every line found below comes from show().
    audio()->clearStartedSounds();
    c.show(*this);
    std::vector<std::string> lines = spoken();
    // Has to be fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty()) << c.what << ": nothing spoken";
    // Only the last line counts, because the way there may speak others: the done message is
    // reached through the swipe-in message and the baking hint.
    EXPECT_EQ(lines.back(), c.line) << c.what;
    // A hint or a question shows what is said; the screens' own lines have no picture.
    bool pictured = std::none_of(std::begin(texts::kScreenLines), std::end(texts::kScreenLines),
                                 [&c](const char* text) { return Voice::fileFor(text) == c.line; });
    // shownLine() can read dialogs and hints, not the share banner or the screens' own lines, so
    // for those just the spoken line and its file are checked.
    if (std::string(c.what) != "share banner" && pictured) {
        EXPECT_EQ(shownLine(), c.line) << c.what << ": spoken, but another text shows";
    }
    // startedEffects() yields names, so the file behind the name is looked up separately.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(CK_TEST_ASSETS) + "/" + c.line))
        << c.line << " is not built";
}

INSTANTIATE_TEST_SUITE_P(Texts, SpokenTextTest, ::testing::ValuesIn(SpokenTextTest::all()),
                         [](const ::testing::TestParamInfo<SpokenText>& info) {
                             // GoogleTest test names may hold letters, digits and underscores, so
                             // each other character is replaced: "baking: done message" becomes
                             // "baking__done_message", with one underscore for the colon and one
                             // for the space.
                             std::string name;
                             // The cast matters because isalnum is undefined for a negative char.
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Every question, message and instruction the game has is spoken: each one
// names a line that is built, so a changed text cannot go unspoken.
TEST(VoiceLines, EveryTextOfTheGameHasABuiltLine) {
    // A text without words has an empty file name, which counts as not built.
    auto built = [](const std::string& file) {
        return !file.empty() &&
               std::filesystem::is_regular_file(std::string(CK_TEST_ASSETS) + "/" + file);
    };
    for (const char* text : texts::kDialogTexts)
        EXPECT_TRUE(built(Voice::fileFor(text)))
            << "\"" << text << "\" has no spoken line " << Voice::fileFor(text);
    // A hint entry is itself the path of a picture and also the source of the line's name, so two
    // files have to exist for it.
    for (const char* hint : texts::kHints) {
        EXPECT_TRUE(built(hint)) << hint << " is not a built picture";
        EXPECT_TRUE(built(Voice::fileForHint(hint)))
            << hint << " has no spoken line " << Voice::fileForHint(hint);
    }
    EXPECT_TRUE(built(Voice::fileFor(texts::kBanner))) << texts::kBanner;
    for (const char* text : texts::kScreenLines)
        EXPECT_TRUE(built(Voice::fileFor(text)))
            << "\"" << text << "\" has no spoken line " << Voice::fileFor(text);
}

// Counts are compared instead of the last line, since saying a line again leaves the last line
// unchanged. Each count starts at 1 from the moment the text first showed.
TEST_F(VoiceTest, ATapOnTheHintOrTheQuestionSaysItAgain) {
    go(&GameMaster::goToMixLayer);
    const std::string line = "voice/add_ingredients.mp3";
    ASSERT_EQ(timesSpoken(line), 1u);
    tapNode(testsupport::childByTag<engine::Sprite>(screen(), BaseLayer::kHintTag));
    EXPECT_EQ(timesSpoken(line), 2u);
    tap(320, 40);  // beside the hint
    EXPECT_EQ(timesSpoken(line), 2u);

    // From here the question lies over the hint. The two lines are counted apart, and the hint's
    // count must stay at 2 to the end.
    key(6);
    const std::string question = "voice/are_you_sure_you_want_to_start_over.mp3";
    ASSERT_EQ(timesSpoken(question), 1u);
    tap(320, 480);  // on the popup, between its text and its buttons
    EXPECT_EQ(timesSpoken(question), 2u);
    tap(20, 900);  // on the dimmed screen around it
    EXPECT_EQ(timesSpoken(question), 2u);
    tapNode(testsupport::childByTag<engine::Sprite>(
        screen(), BaseLayer::kHintTag));  // under the dialog: the dialog takes the touch
    EXPECT_EQ(timesSpoken(line), 2u);
}

// The real output through SDL's "disk" driver, which writes the mixed samples
// (16-bit stereo) to a file in about real time.
class VoiceOutputTest : public VoiceTest {
  protected:
    // The order matters: the engine is closed before its file is removed, and the variables are
    // unset before it opens again, so later tests start with the silent output. The base fixture
    // is torn down last.
    void TearDown() override {
        audio()->end();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(output_);
        audio()->open(AudioEngine::Output::Silent);
        VoiceTest::TearDown();
    }
    void openDisk() {
        output_ = dataDir() + "voice-out.raw";
        // SDL reads both variables while it opens the audio device, so they are set before open(),
        // and the running output is closed first.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        audio()->end();
        audio()->open();
        ASSERT_EQ(audio()->outputName(), "sdl");
    }
    // Lets the output run for `seconds` of real time, then closes it and
    // counts the written frames that are not silent.
    size_t heardFrames(double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        // Closing comes before reading, so that the samples still held back by the output are in
        // the file.
        audio()->end();
        std::ifstream in(output_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        size_t heard = 0;
        // A frame is 4 bytes, two for each channel, and only the left sample is looked at. A
        // cut-off frame at the end is skipped: of 10 bytes, the frames at 0 and 4 are read, and 8
        // + 4 exceeds 10.
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
            heard += bytes[at] != 0 || bytes[at + 1] != 0;
        return heard;
    }
    std::string output_;
};

TEST_F(VoiceOutputTest, TheLineIsHeardAndTheSoundSwitchSilencesIt) {
    AudioController::getInstance()->init();  // first launch: sound on
    openDisk();
    go(&GameMaster::goToPourLayer);
    // 4410 frames are 0.1 s at 44100 frames a second; the longer recording leaves time for the
    // output to start.
    EXPECT_GT(heardFrames(0.8), 4410u) << "less than 0.1 s of the spoken hint was heard";

    AudioController::getInstance()->muteAudio(AudioController::kAudioChannel);
    // The zero expected below relies on the recording beginning afresh, as frames from the first
    // run would be counted too.
    openDisk();
    audio()->clearStartedSounds();
    go(&GameMaster::goToMixLayer);
    EXPECT_EQ(timesSpoken("voice/add_ingredients.mp3"), 1u);  // started, as always
    EXPECT_EQ(heardFrames(0.8), 0u) << "the sound switch is off, but the line was heard";
    // AudioController is shared, so the channel is switched on again for the tests that follow.
    AudioController::getInstance()->resumAudio(AudioController::kAudioChannel);
}

namespace {

// A mono 16-bit WAV of a steady square wave, `seconds` long (loops without a seam).
void writeSteadyTone(const std::string& path, double seconds) {
    std::ofstream out(path, std::ios::binary);
    // Both helpers write in the machine's own byte order, which is the order WAV needs only on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t rate = 44100, frames = static_cast<uint32_t>(rate * seconds), bytes = frames * 2;
    out.write("RIFF", 4);
    // The size covers all that follows this field: 4 bytes of "WAVE", 24 of the format block, 8 of
    // the data header, then the samples. One second has 88200 sample bytes, so 88236 is written.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the frame rate, bytes per second, bytes
    // per frame and bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The sign changes every 50 frames, so a full wave takes 100. One second holds exactly 441
    // waves, which is why the loop has no seam; a length that is not a multiple of 100 frames
    // would break one.
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>((i / 50) % 2 ? 6000 : -6000));
}

}  // namespace

// The music dips about 10 dB under a spoken line, with short fades, and comes
// back once it has ended. The line itself is spoken very softly here, so that
// the output is the music alone.
TEST_F(VoiceOutputTest, TheMusicDipsUnderALineAndComesBack) {
    AudioController::getInstance()->init();
    AudioController::getInstance()->setVoiceVolume(0.01f);
    openDisk();
    std::string tone = dataDir() + "tone.wav";
    writeSteadyTone(tone, 1);
    audio()->playBackgroundMusic(tone, true);
    auto written = [this] {
        // The file size divided by 4 is the number of frames written so far, which serves as a
        // position in the recording. It is 0 while the file does not exist.
        struct stat info {};
        return stat(output_.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) / 4 : 0;
    };
    // Frames a few milliseconds of real time apart, as a window runs them.
    auto runFor = [this](double seconds, const std::function<bool()>& until = nullptr) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // An empty `until` tests as false, so without a condition the loop runs for the full time.
        while (std::chrono::steady_clock::now() < end && !(until && until())) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
        }
    };
    runFor(0.8);
    size_t lineStart = written();
    Voice::say(texts::kStartOver);
    // The dip has to be seen first: straight after say() the ducking may still be 1, and the
    // second wait would then end at once. Both waits give up after 5 seconds.
    runFor(5, [] { return audio()->getBackgroundMusicDucking() < 1; });
    runFor(5, [] { return audio()->getBackgroundMusicDucking() >= 1; });  // the line has ended
    size_t lineEnd = written();
    runFor(0.8);
    audio()->end();

    std::ifstream in(output_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> left(bytes.size() / 4);
    // The left sample is the first two bytes of each frame; memcpy reads it without treating the
    // char buffer as int16_t.
    for (size_t f = 0; f < left.size(); ++f)
        std::memcpy(&left[f], &bytes[f * 4], 2);
    // Mean power relative to full scale: a square wave of 6000 gives 36,000,000 / 32768², about
    // -14.7 dB. The floor of 1.0 keeps the logarithm defined for silence, and the minimum count of
    // 1 avoids dividing by zero. `from` must not lie beyond `to`, as the unsigned difference would
    // wrap.
    auto dbfs = [&left](size_t from, size_t to) {
        double sum = 0;
        to = std::min(to, left.size());
        for (size_t f = from; f < to; ++f)
            sum += static_cast<double>(left[f]) * left[f];
        return 10 * std::log10(std::max(sum / std::max<size_t>(to - from, 1), 1.0) / (32768.0 * 32768));
    };
    const size_t second = 44100;
    // More than a second between the marks also keeps the middle range valid: after taking off
    // 11025 frames in front and 22050 behind, at least 11025 remain.
    ASSERT_GT(lineEnd, lineStart + second) << "the line was not heard out";
    // The ranges stay clear of the start of playback and of both fades: 0.2 s is skipped at the
    // beginning, 0.25 s after each mark and 0.5 s before the line's end.
    double before = dbfs(second / 5, lineStart);
    double under = dbfs(lineStart + second / 4, lineEnd - second / 2);
    double after = dbfs(lineEnd + second / 4, left.size());
    // This absolute check comes first because two silent stretches would also compare as equal.
    // The dip is then relative: -10 dB is about 0.32 of the amplitude, and -8.5 to -11.5 passes.
    EXPECT_GT(before, -30) << "no music";
    EXPECT_NEAR(under - before, -10, 1.5);
    EXPECT_NEAR(after, before, 1);
}
