#include "engine/app/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>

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
    auto median = span_.begin() + kSpan / 2;
    std::nth_element(span_.begin(), median, span_.end());
    bool held = *median >= interval * kHeldShare;
    // The slow frame: the one with a tenth of the span above it.
    auto slow = span_.end() - static_cast<std::ptrdiff_t>(kLateFramesAllowed) - 1;
    std::nth_element(median, slow, span_.end());
    double late = held ? interval * kLateShare : interval;
    if (*slow > late)
        stepDown(*slow, interval);
    else
        calmSpan(*slow, held, interval);
}

void RenderScaleGovernor::stepDown(double slow, double interval) {
    if (steppedUp_) {
        // The step up did not fit: wait longer before the next one.
        if (trying_)
            tryAfterSpans_ *= 2;
        else
            upAfterSpans_ *= 2;
    }
    steppedUp_ = trying_ = false;
    stepTo(std::min(scale_ - kStep, scaleThatTakes(slow, interval * kAimShare)));
}

void RenderScaleGovernor::calmSpan(double slow, bool held, double interval) {
    calmSlow_ = std::max(calmSlow_, slow);
    ++calmSpans_;
    if (steppedUp_ && calmSpans_ >= kCalmSpans) {
        // The step up fits: the next one needs only the usual calm.
        if (trying_)
            tryAfterSpans_ = kFirstTryAfterSpans;
        else
            upAfterSpans_ = kCalmSpans;
        steppedUp_ = trying_ = false;
    }
    if (scale_ >= 1 || steppedUp_)
        return;
    float up = std::min(1.f, scale_ + kStep);
    double grown = calmSlow_ * (up * up) / (scale_ * scale_);
    if (!held && calmSpans_ >= upAfterSpans_) {
        if (grown <= interval * kAimShare) {
            stepTo(up);
            steppedUp_ = true;
        } else {
            calmSlow_ = 0;  // no room: the next calm stretch is looked at afresh
            calmSpans_ = 0;
        }
    } else if (held && calmSpans_ >= tryAfterSpans_) {
        stepTo(up);
        steppedUp_ = trying_ = true;
    }
}

float RenderScaleGovernor::scaleThatTakes(double slow, double target) const {
    // Down to whole tenths, with a little slack so that an exact tenth stays itself.
    float fits = scale_ * static_cast<float>(std::sqrt(target / slow));
    return std::floor(fits * 10 + 0.01f) / 10;
}

void RenderScaleGovernor::stepTo(float scale) {
    // Whole tenths, so that repeated steps land on the same scales.
    scale_ = std::clamp(std::round(scale * 10) / 10, minimum_, 1.f);
    calmSlow_ = 0;
    calmSpans_ = 0;
}

}  // namespace engine
