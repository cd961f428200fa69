// Drawing frames at a share of the window's pixels: the governor that chooses
// the share from the frames' cost, and the director's scaled frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/RenderScaleGovernor.h"
#include "engine/app/View.h"
#include "engine/platform/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessGame.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr double kInterval = 1.0 / 60;

// Feeds `spans` spans of frames of `seconds` each; returns the scale after each span.
std::vector<float> feed(RenderScaleGovernor& governor, double seconds, size_t spans) {
    std::vector<float> scales;
    for (size_t span = 0; span < spans; ++span) {
        for (size_t frame = 0; frame < RenderScaleGovernor::kSpan; ++frame)
            governor.frameTook(seconds, kInterval);
        scales.push_back(governor.scale());
    }
    return scales;
}

}  // namespace

TEST(RenderScaleGovernor, LateFramesStepTheScaleDownToTheMinimumAndRoomStepsItBackUp) {
    RenderScaleGovernor governor(0.6f);
    EXPECT_EQ(governor.scale(), 1);
    // Frames of two intervals: one step down per span, never below 0.6.
    EXPECT_EQ(feed(governor, 2 * kInterval, 6),
              (std::vector<float>{0.9f, 0.8f, 0.7f, 0.6f, 0.6f, 0.6f}));
    // Frames of a third of the interval at 0.6 would still fit at 0.7 (x 1.36):
    // up one step after each calm stretch, until every pixel is drawn again.
    std::vector<float> up = feed(governor, kInterval / 3, 4 * RenderScaleGovernor::kCalmSpans);
    EXPECT_EQ(up[RenderScaleGovernor::kCalmSpans - 2], 0.6f);  // not before a long calm
    EXPECT_EQ(up[RenderScaleGovernor::kCalmSpans - 1], 0.7f);
    EXPECT_EQ(up.back(), 1.f);
}

TEST(RenderScaleGovernor, AFewLateFramesInAnOnTimeSpanChangeNothing) {
    RenderScaleGovernor governor;
    for (size_t frame = 0; frame < 10 * RenderScaleGovernor::kSpan; ++frame)
        governor.frameTook(frame % 10 == 0 ? 3 * kInterval / 2 : kInterval * 0.9, kInterval);
    EXPECT_EQ(governor.scale(), 1);
}

// Frames held to the interval (vsync) show no room: after a long calm the
// governor tries a step up; a try that runs late goes back, and the next waits longer.
TEST(RenderScaleGovernor, UnderVsyncALongCalmTriesAStepUpAndALateTryWaitsLonger) {
    RenderScaleGovernor governor;
    feed(governor, 2 * kInterval, 1);
    ASSERT_EQ(governor.scale(), 0.9f);
    std::vector<float> held = feed(governor, kInterval, RenderScaleGovernor::kFirstTryAfterSpans);
    EXPECT_EQ(held[held.size() - 2], 0.9f);
    EXPECT_EQ(held.back(), 1.f);  // the try
    feed(governor, 2 * kInterval, 1);
    EXPECT_EQ(governor.scale(), 0.9f);  // too slow: back
    held = feed(governor, kInterval, RenderScaleGovernor::kFirstTryAfterSpans);
    EXPECT_EQ(held.back(), 0.9f);  // the next try waits twice as long
    held = feed(governor, kInterval, RenderScaleGovernor::kFirstTryAfterSpans);
    EXPECT_EQ(held.back(), 1.f);
}

class RenderScaleTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        // Columns of one pixel, white and black in turn, over the whole 640 x 960 window.
        std::vector<uint8_t> pixels(640 * 960 * 4, 255);
        for (size_t i = 0; i < pixels.size(); i += 8)
            pixels[i + 4] = pixels[i + 5] = pixels[i + 6] = 0;  // every odd column black
        Sprite* stripes = Sprite::createWithTexture(Texture::createWithPixels(pixels.data(), 640, 960));
        stripes->setPosition(320, 480);
        Scene* scene = Scene::create();
        scene->addChild(stripes);
        director()->runWithScene(scene);
        frame();
    }
    // The red values of the window's pixels 0 to 3 of its middle row.
    std::vector<int> firstPixels(Director::Resolution resolution) {
        director()->drawScene(resolution);
        std::vector<uint8_t> rgba = Window::readPixels(0, 480, 4, 1);
        return {rgba[0], rgba[4], rgba[8], rgba[12]};
    }
};

TEST_F(RenderScaleTest, AScaledFrameFillsTheWindowFromFewerPixelsAndScreenshotsStayWhole) {
    EXPECT_EQ(firstPixels(Director::Resolution::RenderScale),
              (std::vector<int>{255, 0, 255, 0}));
    director()->setRenderScale(0.5f);
    // Each pixel of the half-size frame covers two columns, which show it alike.
    std::vector<int> scaled = firstPixels(Director::Resolution::RenderScale);
    EXPECT_EQ(scaled[0], scaled[1]);
    EXPECT_EQ(scaled[2], scaled[3]);
    EXPECT_NE(scaled[0], 255);
    EXPECT_EQ(firstPixels(Director::Resolution::FullResolution),
              (std::vector<int>{255, 0, 255, 0}));

    director()->setRenderScale(3);  // clamped to every pixel
    EXPECT_EQ(director()->getRenderScale(), 1);
    director()->setAutomaticRenderScale(0.7f);
    EXPECT_TRUE(director()->isRenderScaleAutomatic());
    director()->purge();
    EXPECT_FALSE(director()->isRenderScaleAutomatic());
    EXPECT_EQ(director()->getRenderScale(), 1);
}
