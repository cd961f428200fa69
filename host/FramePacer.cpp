#include "host/FramePacer.h"

namespace host {

void FramePacer::waitForNextFrame(double interval) {
    double now = now_();
    if (due_ < 0) {
        due_ = now;  // the first frame sets the beat
        return;
    }
    due_ += interval;
    if (now < due_)
        sleep_(due_ - now);
    else if (now - due_ > interval)
        due_ = now;  // behind by more than a frame: a new beat, no rush to catch up
}

}  // namespace host
