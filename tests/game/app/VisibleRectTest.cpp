/*
 * Checks how a 640 x 960 design is fitted to frames of other shapes, and how border flags place a
 * point in the result. Tests first call setUpFor, because the sizes and positions asked for
 * afterwards depend on that frame.
 */
#include <gtest/gtest.h>

#include "app/VisibleRect.h"
#include "engine/app/View.h"
#include "tests/support/HeadlessGame.h"

using engine::Size;
using engine::Vec2;

class VisibleRectTest : public testsupport::HeadlessGame {
  protected:
    // Sets up adaptation for a frame as the launch does, design resolution included.
    void setUpFor(Size frame) {
        // This must come first: it computes the real design size that the view is given next.
        VisibleRect::setupVisibleRect(frame, Size(640, 960));
        Size real = VisibleRect::getRealDesignSize();
        director()->getOpenGLView()->setDesignResolutionSize(real.width, real.height,
                                                             engine::ResolutionPolicy::ShowAll);
    }
};

TEST_F(VisibleRectTest, RealDesignSizeAndOffsetFollowTheFrameShape) {
    struct Case {
        Size frame;
        // The smaller frame-to-design ratio is the scale. For 720 x 1280 that is 720 / 640 =
        // 1.125, so the height is 1280 / 1.125 = 1137.8 and the offset half the extra 177.8, 88.9.
        // For 960 x 960 the scale is 1 and the extra width of 320 gives 160.
        Size real;
        Vec2 offset;
    } cases[] = {
        {{640, 960}, {640, 960}, {0, 0}},
        {{1280, 1920}, {640, 960}, {0, 0}},
        {{720, 1280}, {640, 1280 / 1.125f}, {0, (1280 / 1.125f - 960) / 2}},
        {{1080, 1920}, {640, 1920 / 1.6875f}, {0, (1920 / 1.6875f - 960) / 2}},
        {{960, 960}, {960, 960}, {160, 0}},
    };
    for (const Case& c : cases) {
        setUpFor(c.frame);
        EXPECT_NEAR(VisibleRect::getRealDesignSize().width, c.real.width, 1e-3) << c.frame.width;
        EXPECT_NEAR(VisibleRect::getRealDesignSize().height, c.real.height, 1e-3) << c.frame.width;
        EXPECT_TRUE(VisibleRect::getDesignOffset().equalsWithin(c.offset, 1e-3f)) << c.frame.width;
        EXPECT_EQ(VisibleRect::getDesignSize(), Size(640, 960));
    }
}

TEST_F(VisibleRectTest, BorderFlagsAndTheirPrecedence) {
    setUpFor({720, 1280});  // visible 640 x 1137.8, offset (0, 88.9)
    float height = VisibleRect::getRealDesignSize().height;
    float dy = VisibleRect::getDesignOffset().y;
    struct Case {
        float x, y;
        BorderType bx, by;
        // Left wins over right and top over bottom when both are set. Without a flag the offset is
        // added; an absolute flag leaves the value as it is.
        Vec2 expected;
    } cases[] = {
        {320, 480, kBorderNone, kBorderNone, {320, 480 + dy}},
        {0, 0, kBorderLeft, kBorderBottom, {0, 0}},
        {0, 10, kBorderRight, kBorderTop, {640, height - 10}},
        {10, 10, kBorderLeft | kBorderRight, kBorderTop | kBorderBottom, {10, height - 10}},
        {10, 10, kBorderAbsoluteX, kBorderAbsoluteY, {10, 10}},
        {10, 10, kBorderTop, kBorderLeft, {10, 10 + dy}},  // flags of the other axis are ignored
        {0, 0, kBorderNone, kBorderTop, {0, height}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(VisibleRect::getPosition(c.x, c.y, c.bx, c.by).equalsWithin(c.expected, 1e-3f))
            << c.bx << "," << c.by;
    }
}

TEST_F(VisibleRectTest, ATwoByThreeFrameNeedsNoFlags) {
    // The offset is zero here, so edge distances and design coordinates agree.
    setUpFor({640, 960});
    EXPECT_EQ(VisibleRect::getPosition(25, 75, kBorderLeft, kBorderBottom),
              VisibleRect::getPosition(25, 75));
}
