#pragma once

#include "engine/math/Size.h"

namespace bench {

// Makes sure an offscreen window of `width` x `height` pixels exists, with the
// director's view over it and the design resolution the game would choose
// (640 points wide or 960 high, widened to the window's shape). Returns the
// design size.
engine::Size useWindow(int width, int height);

}  // namespace bench
