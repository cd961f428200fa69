#include "host/FramePacer.h"

namespace host {

void FramePacer::waitForNextFrame(double interval) {
    double now = now_();
    bool held = now - woke_ >= kHeldShare * interval;  // vsync (or the work) took the frame
    if (due_ < 0 || held || now - due_ > 2 * interval) {
        due_ = now;  // a new beat from here, no rush to catch up
    } else {
        due_ += interval;
        if (now < due_)
            sleep_(due_ - now);
    }
    woke_ = now_();
}

}  // namespace host
