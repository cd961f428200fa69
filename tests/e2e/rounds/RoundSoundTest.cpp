// What a whole round sounds like, recorded by the 2:3 window's round: the
// frames run ahead of the real-time recording, so the round's effects and
// lines overlap more than a child would hear them, and still never clip.
#include <gtest/gtest.h>

#include "tests/e2e/RecordedSound.h"
#include "tests/e2e/rounds/PlayedRound.h"

TEST(Sound, AWholeRoundNeverClips) {
    const e2e::PlayedRound& round = e2e::playedRound("640x960");
    ASSERT_EQ(round.status, 0) << round.output;
    std::vector<int16_t> sound = e2e::readRecordedSound(round.sound);
    ASSERT_GT(sound.size(), size_t(e2e::kSoundRate) * 2 * 2) << "less than two seconds recorded";
    double peak = e2e::peakDbfs(sound);
    EXPECT_LE(peak, -1.0);
    EXPECT_GT(peak, -12.0) << "the round was hardly heard";
}
