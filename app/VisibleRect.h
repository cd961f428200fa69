#pragma once

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
}

// Bit flags saying how one coordinate of a position is measured. The x part
// and the y part of a position each take their own value.
using BorderType = int;
constexpr BorderType kBorderNone = 0;        // inside the centred 640 x 960 design area
constexpr BorderType kBorderTop = 2;         // y downward from the top of the visible area
constexpr BorderType kBorderBottom = 4;      // y upward from the bottom of the visible area
constexpr BorderType kBorderLeft = 8;        // x rightward from the left of the visible area
constexpr BorderType kBorderRight = 16;      // x leftward from the right of the visible area
constexpr BorderType kBorderAbsoluteX = 32;  // x used unchanged
constexpr BorderType kBorderAbsoluteY = 64;  // y used unchanged

// Screen adaptation: widens the 640 x 960 design area to the screen's shape
// (the real design size), keeps the design area centred in it, and places
// nodes relative to that area or pinned to an edge of the visible area.
// Static members only; set up once at launch.
class VisibleRect {
  public:
    // Computes the real design size for a frame of `frameSize` pixels around `designSize`.
    static void setupVisibleRect(const engine::Size& frameSize, const engine::Size& designSize);
    // Reads the visible size and computes the design offset (the last step of setup).
    static void calculateOffset();
    static engine::Size getRealDesignSize() { return s_RealDesignSize; }
    static engine::Size getDesignSize() { return s_DesignSize; }
    static engine::Vec2 getDesignOffset() { return s_DesignOffset; }
    // The point for (x, y) measured as `borderX` and `borderY` say.
    static engine::Vec2 getPosition(float x, float y, BorderType borderX = kBorderNone,
                                    BorderType borderY = kBorderNone);
    // Places `node` at getPosition(x, y, borderX, borderY).
    static void setPosition(engine::Node* node, float x, float y, BorderType borderX = kBorderNone,
                            BorderType borderY = kBorderNone);

    static engine::Size s_DesignSize;
    static engine::Size s_RealDesignSize;
    static engine::Vec2 s_DesignOffset;
    static engine::Size s_VisibleSize;
};
