/*
 * Tracks open clips and canvases as a stack and settles on at most one switch item at a time.
 */
#include "engine/render/FullResolutionPoint.h"

#include <algorithm>

namespace engine {

void FullResolutionPoint::beginFrame() {
    point_.reset();
    blocked_ = !open_.empty();  // a canvas begun before the frame and not ended yet
}

void FullResolutionPoint::close() {
    if (!open_.empty())
        open_.pop_back();
    if (open_.empty())
        blocked_ = false;
}

void FullResolutionPoint::ask(size_t item) {
    if (point_ || blocked_)
        return;
    bool inCanvas = std::any_of(open_.begin(), open_.end(), [](const Open& o) { return o.canvas; });
    if (inCanvas)
        return;
    // With clips opened at items 5 and 8, an ask at item 10 sets the point to 5.
    point_ = open_.empty() ? item : open_.front().item;
}

void FullResolutionPoint::dropFrom(size_t item) {
    if (point_ && *point_ >= item)
        point_.reset();
}

}  // namespace engine
