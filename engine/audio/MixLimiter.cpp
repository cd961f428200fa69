/*
 * Raises each frame of the mix by 1 / kHeadroom and holds its peak at kCeiling, using one gain for
 * all channels so the stereo balance is kept. The gain carries over from one call to the next.
 */
#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::detail {

MixLimiter::MixLimiter(int frequency)
    : release_(1 - std::exp(-1 / (kReleaseSeconds * static_cast<float>(std::max(frequency, 1))))) {
}

void MixLimiter::process(int16_t* samples, size_t frames, int channels) {
    const float makeup = 1 / kHeadroom;
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * static_cast<size_t>(channels);
        int peak = 0;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::abs(static_cast<int>(frame[c])));
        float loudest = static_cast<float>(peak) * makeup;
        // A peak of 10000 becomes 40000 after makeup, so the gain wanted is 27571 / 40000, about
        // 0.69.
        float wanted = loudest > kCeiling ? kCeiling / loudest : 1;
        // Taking the minimum lets the gain drop within one frame but rise only by release_ of the
        // remaining distance.
        gain_ = std::min(wanted, gain_ + (1 - gain_) * release_);
        for (int c = 0; c < channels; ++c) {
            float out = static_cast<float>(frame[c]) * makeup * gain_;
            frame[c] = static_cast<int16_t>(std::clamp(std::lround(out), -long(kCeiling),
                                                       long(kCeiling)));
        }
    }
}

}  // namespace engine::detail
