#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;
constexpr size_t kFrameBytes = 4;     // the device: 16-bit stereo
constexpr size_t kToneFrames = 4410;  // 0.1 s
constexpr size_t kMargin = 4 * 1024;  // frames the mixer may have queued before a change

// A mono 16-bit WAV of a square wave that never touches zero, so every frame
// that carries it is non-silent in the output.
void writeTone(const std::string& path, size_t frames) {
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes as they lie in memory, which matches WAV's little-endian order on a
    // little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(frames * 2);
    out.write("RIFF", 4);
    // The size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the head
    // of the data chunk, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The level changes every 50 samples, so a period is 100 samples, or 441 Hz; both levels are
    // above zero.
    for (size_t i = 0; i < frames; ++i)
        u16((i / 50) % 2 ? 12000 : 4000);
}

AudioEngine& audio() {
    return *AudioEngine::getInstance();
}

// Runs the real SDL_mixer output into SDL's "disk" driver, which writes the
// mixed samples (16-bit stereo) to a file in about real time.
class DiskAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = testsupport::makeTempFolder("audio-test") + "/";
        FileSystem::getInstance().setWritablePath(folder_);
        tone_ = folder_ + "tone.wav";
        writeTone(tone_, kToneFrames);
        // The engine is one shared instance, so volumes and records left by an earlier test are
        // reset here.
        audio().setEffectsVolume(1);
        audio().setBackgroundMusicVolume(1);
        audio().clearStartedSounds();
    }
    void TearDown() override {
        // The device is closed before its folder is removed, so nothing is still writing there.
        audio().end();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove_all(folder_);
    }

    // Opens the device anew, writing into a fresh file.
    void openDisk() {
        // SDL reads the driver and the file name from the environment when the device opens, so
        // the old device is closed and both variables are set before open().
        audio().end();
        output_ = folder_ + "out-" + std::to_string(++outputs_) + ".raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        audio().open();
        // The silent output would write no file, and a test that expects silence could then pass
        // for the wrong reason.
        ASSERT_EQ(audio().outputName(), "sdl");
    }
    // Frames written so far.
    size_t framesWritten() const {
        struct stat info {};
        // A file that does not exist yet counts as 0 frames, and the division drops a frame that
        // is only partly written.
        return stat(output_.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) / kFrameBytes
                                                 : 0;
    }
    // Waits until `frames` more frames have been written (at most a few seconds).
    void waitFrames(size_t frames) const {
        // The count starts from what is in the file now, so frames still queued in the mixer use
        // up part of the wait; callers add kMargin for them.
        size_t target = framesWritten() + frames;
        // Without a deadline a stalled device would hang the test; with it, the caller goes on and
        // checks the frames that arrived.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (framesWritten() < target && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Closes the device and returns the interleaved samples it wrote.
    std::vector<int16_t> samples() const {
        // Closing ends the writing, so the file no longer grows while it is read; more sound needs
        // another openDisk().
        audio().end();
        std::ifstream in(output_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<int16_t> result(bytes.size() / 2);
        std::memcpy(result.data(), bytes.data(), result.size() * 2);
        return result;
    }
    // Frames from `from` on (up to `to`) with a non-zero sample on channel `c`.
    static size_t heard(const std::vector<int16_t>& s, int c, size_t from = 0,
                        size_t to = SIZE_MAX) {
        size_t n = 0;
        // Counting frames, rather than comparing positions, makes the silence before a sound
        // starts irrelevant.
        for (size_t f = from; f < s.size() / 2 && f < to; ++f)
            n += s[f * 2 + c] != 0;
        return n;
    }

    // Starts a looping sound, silences it, and checks that it was heard
    // before and not after while the output kept running.
    struct Silencer {
        const char* what;
        std::function<unsigned()> start;
        std::function<void(unsigned id)> silence;
    };
    void expectSilenced(const std::vector<Silencer>& cases) {
        for (const Silencer& c : cases) {
            // The case before may have left a volume at 0.
            audio().setEffectsVolume(1);
            audio().setBackgroundMusicVolume(1);
            openDisk();
            unsigned id = c.start();
            ASSERT_NE(id, 0u) << c.what;
            waitFrames(kToneFrames * 3 / 2);  // plays past its first loop
            c.silence(id);
            // Frames mixed before the change may still reach the file after this point, so silence
            // is demanded only from kMargin frames later.
            size_t silencedAt = framesWritten();
            waitFrames(kMargin + kToneFrames * 3 / 2);
            std::vector<int16_t> s = samples();
            // More sound than one tone holds, 4410 frames, shows that it was looping.
            EXPECT_GT(heard(s, 0, 0, silencedAt), kToneFrames) << c.what;
            EXPECT_EQ(heard(s, 0, silencedAt + kMargin), 0u) << c.what;
            // The file must reach well past the start of the silent part, or zero heard frames
            // there would prove nothing.
            EXPECT_GT(s.size() / 2, silencedAt + kMargin + kToneFrames) << c.what;
        }
    }

    std::string folder_, tone_, output_;
    int outputs_ = 0;
};

}  // namespace

TEST_F(DiskAudio, EffectsAreHeardWithTheirPitchAndPan) {
    // Pitch 2 halves the 4410 frames of the tone to 2205 and pitch 0.5 doubles them to 8820; pan
    // -1 leaves only the left channel and 1 only the right.
    struct Case {
        float pitch, pan;
        size_t frames;
        bool left, right;
    } cases[] = {
        {1, 0, kToneFrames, true, true},
        {2, -1, kToneFrames / 2, true, false},
        {0.5f, 1, kToneFrames * 2, false, true},
    };
    for (const Case& c : cases) {
        openDisk();
        EXPECT_NE(audio().playEffect(tone_, false, c.pitch, c.pan), 0u);
        waitFrames(c.frames + kMargin);
        std::vector<int16_t> s = samples();
        size_t expected = c.frames;
        EXPECT_NEAR(heard(s, 0), c.left ? expected : 0, 2) << c.pitch << " " << c.pan;
        EXPECT_NEAR(heard(s, 1), c.right ? expected : 0, 2) << c.pitch << " " << c.pan;
    }
    EXPECT_EQ(audio().startedEffects(), std::vector<std::string>(3, tone_));
}

TEST_F(DiskAudio, EffectsAreSilencedByVolumeZeroAndByStopping) {
    auto loop = [&] { return audio().playEffect(tone_, true); };
    expectSilenced({
        {"effects volume 0", loop, [](unsigned) { audio().setEffectsVolume(0); }},
        {"stop all effects", loop, [](unsigned) { audio().stopAllEffects(); }},
        {"stop one effect", loop, [](unsigned id) { audio().stopEffect(id); }},
    });
}

TEST_F(DiskAudio, MusicIsSilencedByVolumeZeroAndByStopping) {
    // Starting music yields no id here, so 1 stands for "playing" to pass the non-zero check in
    // expectSilenced().
    auto loop = [&] {
        audio().playBackgroundMusic(tone_, true);
        return audio().isBackgroundMusicPlaying() ? 1u : 0u;
    };
    expectSilenced({
        {"music volume 0", loop, [](unsigned) { audio().setBackgroundMusicVolume(0); }},
        {"stop music", loop, [](unsigned) { audio().stopBackgroundMusic(); }},
    });
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(DiskAudio, VolumeZeroSilencesEffectsStartedLaterAndIsKept) {
    audio().setEffectsVolume(0);
    // The volume was set before this device opened, so the silence also shows that the setting
    // carries over to a new device.
    openDisk();
    EXPECT_NE(audio().playEffect(tone_), 0u);
    waitFrames(kToneFrames + kMargin);
    EXPECT_EQ(heard(samples(), 0), 0u);
    EXPECT_EQ(audio().getEffectsVolume(), 0.0f);
    // A muted effect still counts as started.
    EXPECT_EQ(audio().startedEffects(), std::vector<std::string>{tone_});

    audio().setEffectsVolume(1);  // back to full volume
    openDisk();
    audio().playEffect(tone_);
    waitFrames(kToneFrames + kMargin);
    EXPECT_NEAR(heard(samples(), 0), kToneFrames, 2);
}

// Spoken lines have a volume of their own: the effects volume does not reach
// them, the speech volume does; they can be told apart while they play.
TEST_F(DiskAudio, SpeechPlaysAtTheSpeechVolumeAndIsSeenPlaying) {
    struct Case {
        float effects, speech;
        bool heard;
    } cases[] = {{0, 1, true}, {1, 0, false}};
    for (const Case& c : cases) {
        audio().setEffectsVolume(c.effects);
        audio().setSpeechVolume(c.speech);
        openDisk();
        unsigned id = audio().playSpeech(tone_);
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(audio().isEffectPlaying(id));
        waitFrames(kToneFrames + kMargin);
        EXPECT_FALSE(audio().isEffectPlaying(id)) << "ended";
        EXPECT_NEAR(heard(samples(), 0), c.heard ? kToneFrames : 0, 2) << c.effects;
    }
    audio().setSpeechVolume(1);
    EXPECT_FALSE(audio().isEffectPlaying(0));
}

// Ducking lowers the music playing without changing its volume setting.
TEST_F(DiskAudio, DuckingLowersTheMusic) {
    openDisk();
    audio().playBackgroundMusic(tone_, true);
    waitFrames(kMargin * 2);
    size_t duckedAt = framesWritten();
    audio().setBackgroundMusicDucking(0.25f);
    waitFrames(kMargin * 3);
    std::vector<int16_t> s = samples();
    auto peak = [&s](size_t from, size_t to) {
        int p = 0;
        for (size_t f = from; f < to && f < s.size() / 2; ++f)
            p = std::max(p, std::abs(static_cast<int>(s[f * 2])));
        return p;
    };
    int before = peak(kMargin / 2, duckedAt), after = peak(duckedAt + kMargin, s.size() / 2);
    ASSERT_GT(before, 1000);
    EXPECT_NEAR(static_cast<double>(after) / before, 0.25, 0.03);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    audio().setBackgroundMusicDucking(1);
}

TEST_F(DiskAudio, WithoutADeviceTheSilentOutputKeepsTheSameBehaviour) {
    // SDL has no driver of this name, so opening a device fails and the engine falls back to its
    // silent output.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testsupport::LogCapture log;
    audio().end();
    unsigned first = audio().playEffect(tone_);  // opens the output on first use
    EXPECT_EQ(audio().outputName(), "silent");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("AudioEngine: no audio device"), 1);

    unsigned second = audio().playEffect(tone_, true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    audio().stopEffect(second);
    audio().stopAllEffects();

    audio().playBackgroundMusic(tone_, true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    // Both volumes must survive the reopening below: 0 stays 0, and 2 is held at 1.
    audio().setBackgroundMusicVolume(0);
    audio().setEffectsVolume(2);  // clamped
    audio().open(AudioEngine::Output::Silent);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
    // The records hold both effects and the music although nothing could be heard.
    EXPECT_EQ(audio().startedEffects(), std::vector<std::string>(2, tone_));
    EXPECT_EQ(audio().startedMusic(), std::vector<std::string>{tone_});
    EXPECT_EQ(log.lines().size(), 1u);  // choosing silence is not an error
}

TEST_F(DiskAudio, MissingOrUndecodableFilesPlayNothingWithALogLine) {
    openDisk();
    std::ofstream noise(folder_ + "noise.wav", std::ios::binary);
    std::mt19937 random(3);
    for (int i = 0; i < 20000; ++i)
        noise.put(static_cast<char>(random()));
    noise.close();
    testsupport::LogCapture log;
    EXPECT_EQ(audio().playEffect("sound/missing.mp3"), 0u);
    EXPECT_EQ(log.count("effect file sound/missing.mp3 not found"), 1);
    audio().playBackgroundMusic("sound/missing.mp3", true);
    EXPECT_EQ(log.count("music file sound/missing.mp3 not found"), 1);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().playEffect(folder_ + "noise.wav"), 0u);
    EXPECT_EQ(log.count("cannot decode effect"), 1);
    audio().playBackgroundMusic(folder_ + "noise.wav", true);
    EXPECT_EQ(log.count("cannot decode music"), 1);
    // Named once: a file that did not decode is not decoded (nor logged) again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio().playEffect(folder_ + "noise.wav"), 0u);
        audio().preloadEffect(folder_ + "noise.wav");
        audio().playBackgroundMusic(folder_ + "noise.wav", true);
    }
    EXPECT_EQ(log.count("noise.wav"), 2);
    EXPECT_EQ(log.lines().size(), 4u);

    // A real effect cut off before its first sound is named too, once.
    std::ifstream whole(std::string(CK_TEST_ASSETS) + "/sound/add.mp3", std::ios::binary);
    std::string start(300, '\0');
    whole.read(start.data(), static_cast<std::streamsize>(start.size()));
    std::ofstream(folder_ + "cut.mp3", std::ios::binary) << start;
    EXPECT_EQ(audio().playEffect(folder_ + "cut.mp3"), 0u);
    EXPECT_EQ(audio().playEffect(folder_ + "cut.mp3"), 0u);
    EXPECT_EQ(log.count("cut.mp3"), 1);
    EXPECT_TRUE(audio().startedEffects().empty());
    EXPECT_TRUE(audio().startedMusic().empty());
}
