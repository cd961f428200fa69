// What the player hears, recorded through SDL's disk audio driver (the raw
// 16-bit stereo mix at 44.1 kHz, written in real time).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/RecordedSound.h"

namespace {

using e2e::kSoundRate;
using e2e::peakDbfs;

// Runs the game with its sound recorded into `folder`/sound.raw; returns the samples.
std::vector<int16_t> recordRun(const std::string& folder, std::vector<std::string> args,
                               e2e::Run& run) {
    std::string file = folder + "/sound.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    run = e2e::runGame(args);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    return e2e::readRecordedSound(file);
}

// The longest run of silent stereo frames, as (first sample, length in samples).
std::pair<size_t, size_t> longestSilence(const std::vector<int16_t>& samples) {
    std::pair<size_t, size_t> best{0, 0};
    size_t start = 0;
    for (size_t i = 0; i <= samples.size(); i += 2) {
        bool quiet =
            i < samples.size() && std::abs(samples[i]) <= 2 && std::abs(samples[i + 1]) <= 2;
        if (quiet)
            continue;
        if (i - start > best.second)
            best = {start, i - start};
        start = i + 2;
    }
    return best;
}

}  // namespace

// The music plays at home; in the background it pauses (silence, held in
// real time by the host) and it comes back on return.
TEST(Sound, TheBackgroundIsQuietAndTheMusicComesBack) {
    std::string folder = e2e::makeTempFolder();
    std::string script = folder + "/away.txt";
    std::ofstream(script) << "wait 5\nbackground\nwait 2\nforeground\nwait 6\nquit\n";
    e2e::Run run;
    std::vector<int16_t> sound = recordRun(folder, {"--paced", "--script", script}, run);
    ASSERT_EQ(run.status, 0) << run.output;
    auto [start, length] = longestSilence(sound);
    EXPECT_GE(length, size_t(kSoundRate) * 2 * 3 / 2) << "no silence of 1.5 s while away";
    EXPECT_GT(peakDbfs(sound, 0, start), -40) << "no music before leaving";
    EXPECT_GT(peakDbfs(sound, start + length), -40) << "no music after coming back";
    std::filesystem::remove_all(folder);
}
