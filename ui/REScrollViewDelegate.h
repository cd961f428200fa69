#pragma once

#include "engine/math/Vec2.h"
#include "engine/ui/ScrollViewDelegate.h"

// Told by an REScrollView about its touches besides the engine's scroll
// notifications: every move of a finger (as a did-scroll) and where a finger
// lifted or was taken away. Every notification does nothing by default.
class REScrollViewDelegate : public engine::ScrollViewDelegate {
  public:
    ~REScrollViewDelegate() override = default;
    // A finger on the view moved (sent for every move, whether the content moved or not).
    void didScroll(engine::ScrollView* view) override { (void)view; }
    // A finger on the view lifted or was cancelled at `location` (world points).
    virtual void scrollViewTouchEnd(const engine::Vec2& location) { (void)location; }
};
