#include "engine/app/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

RenderScaleGovernor::RenderScaleGovernor(float minimum)
    : minimum_(std::clamp(minimum, 0.1f, 1.f)) {}

float RenderScaleGovernor::frameTook(double seconds, double interval) {
    span_[spanFrames_++] = seconds;
    if (spanFrames_ == kSpan) {
        spanEnded(interval);
        spanFrames_ = 0;
    }
    return scale_;
}

void RenderScaleGovernor::spanEnded(double interval) {
    double late = interval * kLateShare;
    auto lateFrames = static_cast<size_t>(
        std::count_if(span_.begin(), span_.end(), [late](double frame) { return frame > late; }));
    if (lateFrames > kLateFramesAllowed) {
        if (trying_)
            tryAfterSpans_ *= 2;  // the try did not fit: wait longer before the next
        trying_ = false;
        // The span's 90th-percentile frame: the one with a tenth of the span above it.
        auto slow = span_.end() - static_cast<std::ptrdiff_t>(kLateFramesAllowed) - 1;
        std::nth_element(span_.begin(), slow, span_.end());
        stepTo(std::min(scale_ - kStep, scaleThatFits(*slow, interval)));
        return;
    }
    calmSeconds_ += std::accumulate(span_.begin(), span_.end(), 0.0);
    calmFrames_ += kSpan;
    if (++calmSpans_ < kCalmSpans || scale_ >= 1)
        return;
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
}

float RenderScaleGovernor::scaleThatFits(double slow, double interval) const {
    // Down to whole tenths, with a little slack so that an exact tenth stays itself.
    float fits = scale_ * static_cast<float>(std::sqrt(interval / slow));
    return std::floor(fits * 10 + 0.01f) / 10;
}

void RenderScaleGovernor::stepTo(float scale) {
    // Whole tenths, so that repeated steps land on the same scales.
    scale_ = std::clamp(std::round(scale * 10) / 10, minimum_, 1.f);
    calmSeconds_ = 0;
    calmFrames_ = 0;
    calmSpans_ = 0;
}

}  // namespace engine
