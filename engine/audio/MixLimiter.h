#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::detail {

// Keeps the mixed output from clipping, however many sounds play at once.
//
// The mixer adds its sources at kHeadroom of their level, so their sum stays
// far from full scale; `process` then brings the mix back to its nominal
// level and, where that would pass kCeiling, lowers the gain at once and lets
// it recover over about kReleaseSeconds. Nothing clips and a single sound
// below the ceiling comes out as it went in (up to the headroom's rounding).
// Used from the audio thread only.
class MixLimiter {
  public:
    // Level at which sources are mixed (×4 stays exact for 16-bit samples).
    static constexpr float kHeadroom = 0.25f;
    // Highest output sample: -1.5 dBFS, under the -1 dBFS a mix may reach.
    static constexpr int kCeiling = 27571;
    static constexpr float kReleaseSeconds = 0.1f;

    explicit MixLimiter(int frequency);

    // Limits interleaved 16-bit frames of `channels` samples in place.
    void process(int16_t* samples, size_t frames, int channels);

  private:
    float release_;    // share of the distance to full gain recovered per frame
    float gain_ = 1;   // the limiter's current reduction (1 = none)
};

}  // namespace engine::detail
