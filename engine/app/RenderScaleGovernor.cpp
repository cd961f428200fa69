#include "engine/app/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderScaleGovernor::RenderScaleGovernor(float minimum)
    : minimum_(std::clamp(minimum, 0.1f, 1.f)) {}

float RenderScaleGovernor::frameTook(double seconds, double interval) {
    spanSeconds_ += seconds;
    if (++spanFrames_ < kSpan)
        return scale_;
    double mean = spanSeconds_ / static_cast<double>(spanFrames_);
    spanSeconds_ = 0;
    spanFrames_ = 0;

    if (mean > interval * kLateShare) {
        if (trying_)
            tryAfterSpans_ *= 2;  // the try did not fit: wait longer before the next
        trying_ = false;
        stepTo(scale_ - kStep);
        return scale_;
    }
    calmSeconds_ += mean * static_cast<double>(kSpan);
    calmFrames_ += kSpan;
    if (++calmSpans_ < kCalmSpans || scale_ >= 1)
        return scale_;
    if (trying_) {
        trying_ = false;  // the try fits
        tryAfterSpans_ = kFirstTryAfterSpans;
    }
    float up = std::min(1.f, scale_ + kStep);
    double calmMean = calmSeconds_ / static_cast<double>(calmFrames_);
    double grown = calmMean * (up * up) / (scale_ * scale_);
    if (grown <= interval * kRoomShare) {
        stepTo(up);
    } else if (calmSpans_ >= tryAfterSpans_) {
        trying_ = true;
        stepTo(up);
    }
    return scale_;
}

void RenderScaleGovernor::stepTo(float scale) {
    // Whole tenths, so that repeated steps land on the same scales.
    scale_ = std::clamp(std::round(scale * 10) / 10, minimum_, 1.f);
    calmSeconds_ = 0;
    calmFrames_ = 0;
    calmSpans_ = 0;
}

}  // namespace engine
