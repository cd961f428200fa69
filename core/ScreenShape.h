#pragma once

#include "engine/math/Size.h"

// The layout follows the shape of the view's frame: VisibleRect widens the
// design area to it, and when the shape changes after launch (a phone turned, a
// window filling the screen for kiosk mode) the screens are built again for the
// new shape, so the game fills it rather than showing the old layout in a strip.
class ScreenShape {
  public:
    // Lays out for the view's frame as it is now: VisibleRect and the view's
    // design resolution.
    static void setUp(const engine::Size& designSize);
    // After the frame changed: when its shape is new, lays out again and builds
    // the screens again; false when the layout already fits it.
    static bool follow();
};
