#pragma once

#include <string>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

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

    // Where a button pinned to the visible edges goes: as getPosition, except that an x
    // measured from the left or right edge is measured from no further than kButtonReach
    // units outside the design area. Portrait windows (up to 1:1) are unchanged; on
    // landscape windows the buttons stay beside the scene, within a child's reach.
    static engine::Vec2 getButtonPosition(float x, float y, BorderType borderX, BorderType borderY);
    static constexpr float kButtonReach = 160;

    // The full-screen picture `path` in the version that covers the visible area:
    // "NAME.EXT" is 720 x 1496 (every portrait shape from 3:4 to 9:21); on windows wider
    // than that, "NAME_wide.EXT", 1708 x 960 (every landscape shape up to 16:9), or the
    // portrait one when the wide one is missing.
    static std::string fullScreenPicture(const std::string& path);
    // Scales a full-screen picture `node` drawn at the design centre so that it covers the
    // visible area on shapes beyond those its picture was made for (1 on the others).
    static void coverVisibleArea(engine::Node* node);
    static constexpr float kPortraitPictureWidth = 720;
    // A sprite of the full-screen picture `path` in its covering version, centred on the
    // design area and scaled as coverVisibleArea says.
    static engine::Sprite* createFullScreenPicture(const std::string& path);

    static engine::Size s_DesignSize;
    static engine::Size s_RealDesignSize;
    static engine::Vec2 s_DesignOffset;
    static engine::Size s_VisibleSize;
};
