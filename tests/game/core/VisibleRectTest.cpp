#include <gtest/gtest.h>

#include "core/VisibleRect.h"
#include "engine/app/View.h"
#include "engine/scene/Sprite.h"
#include "tests/support/game/GameFixture.h"

using engine::Size;
using engine::Vec2;

class VisibleRectTest : public testsupport::GameFixture {
  protected:
    // Sets up adaptation for a frame as the launch does, design resolution included.
    void setUpFor(Size frame) {
        VisibleRect::setupVisibleRect(frame, Size(640, 960));
        Size real = VisibleRect::getRealDesignSize();
        director()->getOpenGLView()->setDesignResolutionSize(real.width, real.height,
                                                             engine::ResolutionPolicy::ShowAll);
    }
};

TEST_F(VisibleRectTest, RealDesignSizeAndOffsetFollowTheFrameShape) {
    struct Case {
        Size frame;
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
    setUpFor({640, 960});
    EXPECT_EQ(VisibleRect::getPosition(25, 75, kBorderLeft, kBorderBottom),
              VisibleRect::getPosition(25, 75));
}

TEST_F(VisibleRectTest, ButtonsKeepToTheEdgesOnPortraitAndStayNearTheSceneOnLandscape) {
    struct Case {
        Size frame;
        float right, left;  // x of a button 10 units from the right and from the left edge
    } cases[] = {
        {{720, 1600}, 630, 10},             // tall phone: the visible edges
        {{1536, 2048}, 710, 10},            // 3:4 tablet, 40 units each side: the edges
        {{960, 960}, 950, 10},              // square, 160 units each side: the edges
        {{1280, 800}, 1238, 298},           // 1536 wide: 160 units outside the design area
        {{1920, 1080}, 1323.33f, 383.33f},  // 16:9, 1706.7 wide: the same
    };
    for (const Case& c : cases) {
        setUpFor(c.frame);
        Vec2 right = VisibleRect::getButtonPosition(10, 10, kBorderRight, kBorderTop);
        Vec2 left = VisibleRect::getButtonPosition(10, 10, kBorderLeft, kBorderBottom);
        EXPECT_NEAR(right.x, c.right, 1e-2) << c.frame.width;
        EXPECT_NEAR(left.x, c.left, 1e-2) << c.frame.width;
        // y keeps to the visible edges on every shape, and centred places do not move.
        EXPECT_NEAR(right.y, VisibleRect::getRealDesignSize().height - 10, 1e-2);
        EXPECT_NEAR(left.y, 10, 1e-2);
        EXPECT_EQ(VisibleRect::getButtonPosition(320, 480, kBorderNone, kBorderNone),
                  VisibleRect::getPosition(320, 480));
    }
}

TEST_F(VisibleRectTest, FullScreenPicturesComeInTheVersionThatCoversTheWindow) {
    struct Case {
        Size frame;
        const char* picture;
        float scale;  // of a 720 x 1496 or 1708 x 960 picture
    } cases[] = {
        {{640, 960}, "start/oven.jpg", 1},
        {{1080, 2520}, "start/oven.jpg", 1},                 // 9:21
        {{1536, 2048}, "start/oven.jpg", 1},                 // 3:4
        {{1080, 2640}, "start/oven.jpg", 1564.444f / 1496},  // beyond 9:21: scaled to cover
        {{1280, 800}, "start/oven_wide.jpg", 1},
        {{1920, 1080}, "start/oven_wide.jpg", 1},                // 16:9
        {{2560, 1080}, "start/oven_wide.jpg", 2275.56f / 1708},  // beyond 16:9
    };
    for (const Case& c : cases) {
        setUpFor(c.frame);
        EXPECT_EQ(VisibleRect::fullScreenPicture("start/oven.jpg"), c.picture) << c.frame.width;
        engine::Sprite* picture = VisibleRect::createFullScreenPicture("start/oven.jpg");
        EXPECT_NEAR(picture->getScale(), c.scale, 1e-3) << c.frame.width;
        EXPECT_TRUE(picture->getPosition().equalsWithin(VisibleRect::getPosition(320, 480), 1e-3f));
    }
    EXPECT_EQ(VisibleRect::fullScreenPicture("start/favorite bg 768x1136.jpg"),
              "start/favorite bg 768x1136_wide.jpg");
    // A picture without a wide version (or whose wide one is lost) is drawn in its
    // portrait version, scaled to cover the window rather than leaving it blank.
    setUpFor({1920, 1080});
    EXPECT_EQ(VisibleRect::fullScreenPicture("start/logo.png"), "start/logo.png");
    engine::Sprite* portrait = VisibleRect::createFullScreenPicture("start/logo.png");
    EXPECT_GE(portrait->getScale() * portrait->getContentSize().width, 1920 / 1.125f - 0.01f);
}
