// Drawing frames at a share of the window's pixels: the governor that chooses
// the share from the frames' cost, and the director's scaled frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/RenderScaleGovernor.h"
#include "engine/app/View.h"
#include "engine/platform/Window.h"
#include "engine/render/FullResolutionPoint.h"
#include "engine/render/Texture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

constexpr double kInterval = 1.0 / 60;
const char* kSystemFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// Columns of one pixel, white and black in turn.
Sprite* stripes(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 255);
    for (size_t i = 0; i < pixels.size(); i += 8)
        pixels[i + 4] = pixels[i + 5] = pixels[i + 6] = 0;  // every odd column black
    return Sprite::createWithTexture(Texture::createWithPixels(pixels.data(), width, height));
}

Sprite* square(Color4B color, int side) {
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r, pixels[i + 1] = color.g, pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    return Sprite::createWithTexture(Texture::createWithPixels(pixels.data(), side, side));
}

// The top `rows` rows of the 640 pixels wide window's RGBA pixels (top row first).
std::vector<uint8_t> topRows(const std::vector<uint8_t>& window, int rows) {
    return {window.begin(), window.begin() + static_cast<std::ptrdiff_t>(rows) * 640 * 4};
}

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

// Feeds `spans` spans in which most frames take `typical` seconds and a tenth
// and one more take `slow`: the span's 90th percentile is `slow`, its median `typical`.
std::vector<float> feedSpans(RenderScaleGovernor& governor, double typical, double slow,
                             size_t spans) {
    std::vector<float> scales;
    for (size_t span = 0; span < spans; ++span) {
        for (size_t frame = 0; frame < RenderScaleGovernor::kSpan; ++frame)
            governor.frameTook(frame <= RenderScaleGovernor::kLateFramesAllowed ? slow : typical,
                               kInterval);
        scales.push_back(governor.scale());
    }
    return scales;
}

TEST(RenderScaleGovernor, LateFramesStepTheScaleDownToTheMinimumAndRoomStepsItBackUp) {
    RenderScaleGovernor governor(0.5f);
    EXPECT_EQ(governor.scale(), 1);
    // Frames of two intervals: at once to where they would take 0.8 of the
    // interval (0.6 of the scale), then to the minimum, never below it.
    EXPECT_EQ(feed(governor, 2 * kInterval, 4), (std::vector<float>{0.6f, 0.5f, 0.5f, 0.5f}));
    // Frames of a third of the interval at 0.5 would still fit at 0.6 (x 1.44):
    // up one step after each calm stretch, until every pixel is drawn again.
    std::vector<float> up = feed(governor, kInterval / 3, 5 * RenderScaleGovernor::kCalmSpans);
    EXPECT_EQ(up[RenderScaleGovernor::kCalmSpans - 2], 0.5f);  // not before a long calm
    EXPECT_EQ(up[RenderScaleGovernor::kCalmSpans - 1], 0.6f);
    EXPECT_EQ(up.back(), 1.f);
}

TEST(RenderScaleGovernor, ALateSpanStepsToWhereItsSlowFramesWouldTakeLessThanTheInterval) {
    struct Case {
        double frame;  // in intervals
        float scale;   // after one span at scale 1
    };
    for (Case c : {Case{1.2, 0.8f}, Case{1.6, 0.7f}, Case{3, 0.5f}, Case{9, 0.4f}}) {
        RenderScaleGovernor governor;
        feed(governor, c.frame * kInterval, 1);
        EXPECT_EQ(governor.scale(), c.scale) << c.frame << " intervals";
    }
}

// Frames well under the interval show what they cost: a slow tenth just over
// the interval is late. Held to the interval (vsync), frames are late only
// past a tenth more, or every span would be late by the clock's jitter.
TEST(RenderScaleGovernor, SlowFramesAreLatePastTheIntervalAndHeldOnesPastATenthMore) {
    struct Case {
        double typical, slow;  // in intervals
        float scale;           // after one span at scale 1
    };
    for (Case c :
         {Case{0.5, 1.05, 0.8f}, Case{0.5, 0.98, 1.f}, Case{1, 1.05, 1.f}, Case{1, 1.15, 0.8f}}) {
        RenderScaleGovernor governor;
        feedSpans(governor, c.typical * kInterval, c.slow * kInterval, 1);
        EXPECT_EQ(governor.scale(), c.scale) << c.typical << ", " << c.slow << " intervals";
    }
}

TEST(RenderScaleGovernor, AFewLateFramesInAnOnTimeSpanChangeNothing) {
    RenderScaleGovernor governor;
    for (size_t frame = 0; frame < 10 * RenderScaleGovernor::kSpan; ++frame)
        governor.frameTook(frame % 10 == 0 ? 3 * kInterval / 2 : kInterval * 0.9, kInterval);
    EXPECT_EQ(governor.scale(), 1);
    // A screen loading its pictures: three frames of 200 ms, the rest on time.
    for (size_t frame = 0; frame < RenderScaleGovernor::kSpan; ++frame)
        governor.frameTook(frame < 3 ? 0.2 : kInterval * 0.6, kInterval);
    EXPECT_EQ(governor.scale(), 1);
}

// A frame costs more than its pixels say (the scaling up, text at every
// pixel): the slow tenth is what must fit one step up, and a step up that runs
// late goes back and makes the next one wait twice as long.
TEST(RenderScaleGovernor, AStepUpNeedsRoomForTheSlowFramesAndOneThatRunsLateWaitsLonger) {
    RenderScaleGovernor governor;
    feed(governor, 3 * kInterval, 1);
    ASSERT_EQ(governor.scale(), 0.5f);
    // A slow tenth that would take 0.86 of the interval at 0.6: no step up,
    // however long, though the median would have all the room it needs.
    EXPECT_EQ(feedSpans(governor, 0.3 * kInterval, 0.6 * kInterval, 40).back(), 0.5f);
    std::vector<float> up =
        feedSpans(governor, 0.3 * kInterval, 0.5 * kInterval, RenderScaleGovernor::kCalmSpans);
    ASSERT_EQ(up.back(), 0.6f);
    feedSpans(governor, 0.5 * kInterval, 1.1 * kInterval, 1);  // late at once
    ASSERT_EQ(governor.scale(), 0.5f);
    up = feedSpans(governor, 0.3 * kInterval, 0.5 * kInterval, 2 * RenderScaleGovernor::kCalmSpans);
    EXPECT_EQ(up[RenderScaleGovernor::kCalmSpans - 1], 0.5f);
    EXPECT_EQ(up.back(), 0.6f);  // after twice the calm
}

// Frames held to the interval (vsync) show no room: after a long calm the
// governor tries a step up; a try that runs late goes back, and the next waits longer.
TEST(RenderScaleGovernor, UnderVsyncALongCalmTriesAStepUpAndALateTryWaitsLonger) {
    RenderScaleGovernor governor;
    feed(governor, 1.2 * kInterval, 1);  // a vsync'd frame that misses by a little
    ASSERT_EQ(governor.scale(), 0.8f);
    std::vector<float> held = feed(governor, kInterval, RenderScaleGovernor::kFirstTryAfterSpans);
    EXPECT_EQ(held[held.size() - 2], 0.8f);
    EXPECT_EQ(held.back(), 0.9f);  // the try
    feed(governor, 1.2 * kInterval, 1);
    EXPECT_EQ(governor.scale(), 0.7f);  // too slow: back, to where it would fit
    held = feed(governor, kInterval, RenderScaleGovernor::kFirstTryAfterSpans);
    EXPECT_EQ(held.back(), 0.7f);  // the next try waits twice as long
    held = feed(governor, kInterval, RenderScaleGovernor::kFirstTryAfterSpans);
    EXPECT_EQ(held.back(), 0.8f);
}

// Frames well under the interval are never tried one step up: their cost is
// there to read, and it says the step up would not fit.
TEST(RenderScaleGovernor, FramesThatShowTheirCostAreNeverTriedUp) {
    RenderScaleGovernor governor;
    feed(governor, 3 * kInterval, 1);
    ASSERT_EQ(governor.scale(), 0.5f);
    EXPECT_EQ(feed(governor, 0.7 * kInterval, 4 * RenderScaleGovernor::kFirstTryAfterSpans).back(),
              0.5f);
}

// Text asks for the rest of the frame at full resolution; the point lands
// where the window's drawing state is plain.
TEST(FullResolutionPoint, TheFirstTextOutsideCanvasesSetsItAndClipsMoveItToTheirStart) {
    struct Case {
        const char* name;
        std::function<void(FullResolutionPoint&)> queue;
        std::optional<size_t> point;
    };
    std::vector<Case> cases = {
        {"nothing asks", [](FullResolutionPoint&) {}, std::nullopt},
        {"the first text counts",
         [](FullResolutionPoint& p) {
             p.ask(5);
             p.ask(9);
         },
         5},
        {"inside a clip, from the outermost clip's start",
         [](FullResolutionPoint& p) {
             p.openClip(3);
             p.openClip(4);
             p.ask(7);
         },
         3},
        {"inside a canvas, never (also in a clip inside it)",
         [](FullResolutionPoint& p) {
             p.openCanvas(2);
             p.openClip(3);
             p.ask(4);
             p.close();
             p.close();
         },
         std::nullopt},
        {"after the canvas closed",
         [](FullResolutionPoint& p) {
             p.openCanvas(2);
             p.ask(3);
             p.close();
             p.ask(6);
         },
         6},
        {"text dropped undrawn takes its point along",
         [](FullResolutionPoint& p) {
             p.ask(5);
             p.dropFrom(5);
         },
         std::nullopt},
        {"a drawn queue forgets it, and a clip open across it blocks the frame",
         [](FullResolutionPoint& p) {
             p.ask(1);
             p.openClip(2);
             p.queueDrawn();
             p.ask(0);
         },
         std::nullopt},
        {"once that clip closes, text may set it again",
         [](FullResolutionPoint& p) {
             p.openClip(2);
             p.queueDrawn();
             p.close();
             p.ask(4);
         },
         4},
    };
    for (const Case& c : cases) {
        FullResolutionPoint point;
        point.beginFrame();
        c.queue(point);
        EXPECT_EQ(point.point(), c.point) << c.name;
    }
}

// A canvas begun before the frame (while timers ran) and still open: text in it
// belongs to the canvas, and the frame gets a point only once it has ended.
TEST(FullResolutionPoint, ACanvasOpenWhenTheFrameBeginsBlocksItUntilItEnds) {
    FullResolutionPoint point;
    point.openCanvas(0);
    point.beginFrame();
    point.ask(2);
    EXPECT_EQ(point.point(), std::nullopt);
    point.close();
    point.ask(4);
    EXPECT_EQ(point.point(), 4u);
}

class RenderScaleTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        Sprite* whole = stripes(640, 960);  // over the whole 640 x 960 window
        whole->setPosition(320, 480);
        scene_ = Scene::create();
        scene_->addChild(whole);
        director()->runWithScene(scene_);
        frame();
    }
    Label* text(const std::string& words) {
        std::string font = dataDir() + "Comfortaa-Bold.ttf";
        if (!std::filesystem::exists(font))
            std::filesystem::copy_file(kSystemFont, font);
        return Label::createWithTTF(words, font, 64);
    }
    Scene* scene_ = nullptr;
    // The red values of the window's pixels 0 to 3 of its middle row.
    std::vector<int> firstPixels(Director::Resolution resolution) {
        director()->drawScene(resolution);
        std::vector<uint8_t> rgba = Window::readPixels(0, 480, 4, 1);
        return {rgba[0], rgba[4], rgba[8], rgba[12]};
    }
};

TEST_F(RenderScaleTest, AScaledFrameFillsTheWindowFromFewerPixelsAndScreenshotsStayWhole) {
    EXPECT_EQ(firstPixels(Director::Resolution::RenderScale), (std::vector<int>{255, 0, 255, 0}));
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

// Below the text the frame is drawn at half the pixels; from the text on it
// is drawn at every pixel, in order: the square drawn after the text still
// covers it, and the text's rows match a frame drawn at full resolution.
TEST_F(RenderScaleTest, TextAndWhatIsDrawnAfterItStaySharpAndInOrder) {
    scene_->removeAllChildren();
    scene_->addChild(ColorLayer::create({40, 90, 160, 255}));
    Sprite* low = stripes(640, 400);
    low->setPosition(320, 200);  // rows 0-399, drawn before the text
    scene_->addChild(low);
    Label* label = text("Yummy!");
    label->setPosition(320, 700);
    scene_->addChild(label);
    Sprite* cover = square({200, 20, 20, 255}, 60);
    cover->setPosition(label->getPosition());  // drawn after the text, over its middle
    scene_->addChild(cover);
    frame();

    std::vector<uint8_t> full = screenPixels();
    director()->setRenderScale(0.5f);
    std::vector<uint8_t> scaled = screenPixels();
    EXPECT_TRUE(topRows(scaled, 560) == topRows(full, 560));  // above the stripes
    Color4B middle = pixelAt(320, 700);
    EXPECT_EQ((std::vector<int>{middle.r, middle.g, middle.b}), (std::vector<int>{200, 20, 20}));
    // The stripes were scaled: each pixel of the half-size frame shows in two columns.
    size_t row = (959 - 200) * 640 * 4;
    EXPECT_EQ(scaled[row], scaled[row + 4]);
    EXPECT_NE(full[row], full[row + 4]);
}

// Text inside a clip: the clip is made again in the window, so it still cuts the text.
TEST_F(RenderScaleTest, TextInsideAClipIsDrawnSharpAndStillClipped) {
    scene_->removeAllChildren();
    scene_->addChild(ColorLayer::create({40, 90, 160, 255}));
    Sprite* stencil = square({255, 255, 255, 255}, 100);
    stencil->setPosition(300, 700);  // the left part of the text only
    ClippingNode* clip = ClippingNode::create(stencil);
    Label* label = text("Yummy!");
    label->setPosition(320, 700);
    clip->addChild(label);
    scene_->addChild(clip);
    frame();

    std::vector<uint8_t> full = screenPixels();
    director()->setRenderScale(0.5f);
    EXPECT_TRUE(screenPixels() == full);
}
