/*
 * Runs generated sines through the limiter in place and compares samples and peaks. The input is
 * scaled down by kHeadroom, so for a quiet mix the limiter only has to undo that scale, while for
 * a loud one it must also hold the peak at kCeiling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/MixLimiter.h"

using engine::detail::MixLimiter;

namespace {

// A stereo sine of `seconds` at `level` of full scale, as the mixer hands it
// over (at the headroom's share of its level).
std::vector<int16_t> mixedSine(double level, double seconds) {
    std::vector<int16_t> samples;
    for (int i = 0; i < static_cast<int>(44100 * seconds); ++i) {
        double value = level * 32767 * MixLimiter::kHeadroom * std::sin(i * 2 * M_PI * 440 / 44100);
        samples.push_back(static_cast<int16_t>(std::lround(value)));
        samples.push_back(static_cast<int16_t>(std::lround(value)));
    }
    return samples;
}

int peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int loudest = 0;
    for (size_t i = from; i < to; ++i)
        loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    return loudest;
}

}  // namespace

TEST(MixLimiter, ASoundUnderTheCeilingComesOutAtItsOwnLevel) {
    std::vector<int16_t> in = mixedSine(0.7, 0.1), out = in;
    MixLimiter(44100).process(out.data(), out.size() / 2, 2);
    // At this level the gain is a plain 4 from the first sample on, so the match is exact.
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], in[i] * 4) << i;
}

TEST(MixLimiter, ALoudMixStaysUnderTheCeilingAndTheGainComesBack) {
    MixLimiter limiter(44100);
    std::vector<int16_t> loud = mixedSine(2.5, 0.2);  // three sounds at once
    limiter.process(loud.data(), loud.size() / 2, 2);
    EXPECT_LE(peak(loud, 0, loud.size()), MixLimiter::kCeiling);
    // Only the second half is checked, which gives the gain 0.1 s to settle close to the ceiling.
    EXPECT_GE(peak(loud, loud.size() / 2, loud.size()), MixLimiter::kCeiling - 50);

    std::vector<int16_t> after = mixedSine(0.7, 1.0);
    limiter.process(after.data(), after.size() / 2, 2);
    // The last 4410 frames, two samples each, are the final 0.1 s; the same limiter must have
    // recovered from the loud part by then.
    size_t lastTenth = after.size() - 2 * 4410;
    EXPECT_NEAR(peak(after, lastTenth, after.size()), 0.7 * 32767, 40) << "full gain again";
}
