#include "brush/EatScribbleView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/game/brush/PicturePixels.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;
using testsupport::countMismatches;
using testsupport::makeTexture;
using testsupport::pictureOf;
using testsupport::Pixels;
using testsupport::pixelsOf;

namespace {

constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// A sprite of one opaque colour, `size` points square, at `position`.
Sprite* square(Color4B colour, int size, Vec2 position) {
    Sprite* sprite =
        Sprite::createWithTexture(makeTexture(size, size, [=](int, int) { return colour; }));
    sprite->setPosition(position);
    return sprite;
}

int eatSounds() {
    const auto& started = AudioEngine::getInstance()->startedEffects();
    return static_cast<int>(std::count(started.begin(), started.end(), "sound/eat.mp3"));
}

}  // namespace

class EatScribbleViewTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene_ = Scene::create();
        holder_ = Layer::create();
        scene_->addChild(holder_);
        view_ = EatScribbleView::create();
        holder_->addChild(view_);
        // The cake: red from (170, 330) to (470, 630) in the view.
        view_->getShowLayer()->addChild(square(kRed, 300, {320, 480}));
        director()->runWithScene(scene_);
        frame();
        mask_ = pictureOf(Sprite::create("start/eat_mask.png"));
        ASSERT_EQ(mask_.width, 120) << "start/eat_mask.png is missing";
    }
    // The snapshot after `bites` bites centred at view point (320, 480), at view
    // pixel (x, up): the red cake scaled by one minus the mask's alpha once per bite.
    std::function<Color4B(int, int)> bitten(int bites) const {
        return [this, bites](int x, int up) {
            if (x < 170 || x >= 470 || up < 330 || up >= 630)
                return kClear;
            float keep = 1 - mask_.at(x - (320 - 60), (480 + 55 - 1) - up).a / 255.f;
            float left = 255;
            for (int i = 0; i < bites; ++i)
                left *= keep;
            auto value = static_cast<uint8_t>(left + 0.5f);
            return Color4B{value, 0, 0, value};
        };
    }
    // The snapshot `view` is eating (null when none).
    static RenderTarget* eatCanvas(EatScribbleView* view) {
        return testsupport::childByTag<RenderTarget>(
            testsupport::childByTag(view, EatScribbleView::kCanvasHolderTag),
            EatScribbleView::kCanvasTag);
    }
    // Compares every pixel of the snapshot with `expected` at the view pixel it covers.
    void expectSnapshot(const std::function<Color4B(int, int)>& expected) {
        RenderTarget* canvas = eatCanvas(view_);
        ASSERT_NE(canvas, nullptr);
        Vec2 corner = canvas->getPosition() - Vec2(canvas->getPixelsWide() / 2.f,
                                                   canvas->getPixelsHigh() / 2.f);
        int dx = static_cast<int>(corner.x), dy = static_cast<int>(corner.y);
        int top = canvas->getPixelsHigh() - 1;
        std::string first;
        EXPECT_EQ(countMismatches(
                      pixelsOf(canvas),
                      [&](int x, int row) { return expected(x + dx, top - row + dy); }, 2, &first),
                  0)
            << first;
    }
    // Calls the view's touch-began handler as the dispatcher would, at world point `at`.
    bool touchBeganAt(Vec2 at) {
        RefPtr<Touch> touch = Touch::create(7, at);
        EventTouch event(TouchPhase::Began);
        event.setCurrentTarget(view_);
        return view_->touchBegan(touch.get(), &event);
    }

    Scene* scene_ = nullptr;
    Layer* holder_ = nullptr;
    EatScribbleView* view_ = nullptr;
    Pixels mask_;
};

TEST_F(EatScribbleViewTest, AllowingEatingShowsASnapshotInPlaceOfTheHiddenShowLayer) {
    EventDispatcher* dispatcher = director()->getEventDispatcher();
    size_t listeners = dispatcher->getListenerCount();
    EXPECT_FALSE(view_->isEating());
    view_->allowEat();
    view_->allowEat();  // already eating: still one snapshot and one listener

    RenderTarget* canvas = eatCanvas(view_);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getParent()->getParent(), view_);
    EXPECT_EQ(canvas->getParent()->getChildrenCount(), 1u);
    EXPECT_EQ(canvas->getLocalZOrder(), 10);
    // The canvas covers the cake with one clear pixel around it, not the whole screen.
    EXPECT_EQ(canvas->getPixelsWide(), 302);
    EXPECT_EQ(canvas->getPixelsHigh(), 302);
    EXPECT_EQ(canvas->getPosition(), Vec2(320, 480));
    EXPECT_FALSE(view_->getShowLayer()->isVisible());
    EXPECT_EQ(dispatcher->getListenerCount(), listeners + 1);
    expectSnapshot(bitten(0));
    EXPECT_EQ(pixelAt(320, 480), kRed);

    // Content added while eating stays unseen until eating is forbidden.
    view_->getShowLayer()->addChild(square({0, 255, 0, 255}, 20, {100, 100}));
    EXPECT_EQ(pixelAt(100, 100), kBlack);
    view_->forbidEat();
    EXPECT_EQ(pixelAt(100, 100), (Color4B{0, 255, 0, 255}));
}

TEST_F(EatScribbleViewTest, EachTouchBitesTheMaskShapeOutOfTheSnapshotWithASound) {
    holder_->setPosition(0, 100);
    view_->allowEat();
    for (int bites = 1; bites <= 2; ++bites) {
        SCOPED_TRACE(testing::Message() << bites << " bites at one point");
        tap(320, 580);
        expectSnapshot(bitten(bites));
        EXPECT_EQ(eatSounds(), bites);
    }
    // A bite sprite stays on the canvas for each bite (besides the canvas's own picture).
    EXPECT_EQ(eatCanvas(view_)->getChildrenCount(), 3u);
    EXPECT_EQ(pixelAt(320, 580), kBlack);
    EXPECT_EQ(pixelAt(320, 700), kRed);
}

TEST_F(EatScribbleViewTest, ATouchOffTheVisibleAreaBitesNothingButIsClaimed) {
    holder_->setPosition(100, 0);
    view_->allowEat();
    EXPECT_TRUE(touchBeganAt({-10, 480}));
    EXPECT_TRUE(touchBeganAt({100, 1000}));
    EXPECT_EQ(eatSounds(), 0);
    EXPECT_EQ(eatCanvas(view_)->getChildrenCount(), 1u);
    expectSnapshot(bitten(0));

    view_->forbidEat();
    EXPECT_TRUE(touchBeganAt({420, 480}));  // not eating: claimed, nothing to bite
    EXPECT_EQ(eatSounds(), 0);
}

// A view placed right of the screen's edge (a composition at the design
// area's origin on a wide screen) keeps and bites what lies left of it.
TEST_F(EatScribbleViewTest, ContentBesideTheViewIsInTheSnapshotAndCanBeBitten) {
    constexpr Color4B kBlue{0, 0, 255, 255};
    holder_->setPosition(100, 0);
    view_->getShowLayer()->addChild(square(kBlue, 40, {-50, 480}));
    view_->allowEat();
    EXPECT_EQ(pixelAt(50, 480), kBlue);
    tap(50, 480);
    EXPECT_EQ(eatSounds(), 1);
    EXPECT_EQ(pixelAt(50, 480), kBlack);
}

TEST_F(EatScribbleViewTest, DraggingDoesNotBite) {
    view_->allowEat();
    touchDown(320, 480);
    touchMove(400, 480);
    touchMove(450, 520);
    touchUp(450, 520);
    EXPECT_EQ(eatSounds(), 1);
    expectSnapshot(bitten(1));
}

TEST_F(EatScribbleViewTest,
       ForbiddingEatingBringsTheWholeContentBackAndAllowingTakesAFreshSnapshot) {
    EventDispatcher* dispatcher = director()->getEventDispatcher();
    size_t listeners = dispatcher->getListenerCount();
    view_->getShowLayer()->setVisible(false);
    view_->forbidEat();  // before any allowEat: only shows the show layer
    EXPECT_TRUE(view_->getShowLayer()->isVisible());

    view_->allowEat();
    tap(320, 480);
    view_->forbidEat();
    EXPECT_FALSE(view_->isEating());
    EXPECT_TRUE(view_->getShowLayer()->isVisible());
    EXPECT_EQ(dispatcher->getListenerCount(), listeners);
    EXPECT_EQ(pixelAt(320, 480), kRed);
    tap(320, 480);
    EXPECT_EQ(eatSounds(), 1);

    view_->allowEat();
    expectSnapshot(bitten(0));
    tap(320, 480);
    expectSnapshot(bitten(1));
}

TEST_F(EatScribbleViewTest, OneTouchBitesEveryViewBeneathItWithOneSound) {
    EatScribbleView* above = EatScribbleView::create();
    holder_->addChild(above);
    above->getShowLayer()->addChild(square({0, 0, 255, 255}, 200, {320, 480}));
    view_->allowEat();
    above->allowEat();
    tap(320, 480);
    EXPECT_EQ(eatSounds(), 1);
    expectSnapshot(bitten(1));
    // The blue square's canvas starts a clear pixel before it, at (219, 379).
    EXPECT_EQ(eatCanvas(above)->readPixel(320 - 219, 480 - 379), kClear);
    EXPECT_EQ(eatCanvas(above)->readPixel(320 - 219, 570 - 379),
              (Color4B{0, 0, 255, 255}));  // past the bite
}

TEST_F(EatScribbleViewTest, AShowLayerThatDrawsNothingGetsNoCanvasButItsBitesSound) {
    EatScribbleView* empty = EatScribbleView::create();
    holder_->addChild(empty);
    empty->getShowLayer()->addChild(Layer::create());  // a child, but nothing drawn
    empty->allowEat();
    EXPECT_TRUE(empty->isEating());
    EXPECT_EQ(eatCanvas(empty), nullptr);
    EXPECT_TRUE(empty->touchBegan(Touch::create(3, {20, 20}), nullptr));
    EXPECT_EQ(eatSounds(), 1);
    empty->forbidEat();
    EXPECT_FALSE(empty->isEating());
    EXPECT_TRUE(empty->getShowLayer()->isVisible());
}

TEST_F(EatScribbleViewTest, TheCanvasIsCutToTheVisibleArea) {
    view_->getShowLayer()->addChild(square({0, 0, 255, 255}, 100, {600, 50}));  // over two edges
    view_->allowEat();
    RenderTarget* canvas = eatCanvas(view_);
    ASSERT_NE(canvas, nullptr);
    // From the red cake's left (169 with its clear pixel) and the visible area's
    // bottom to the area's right edge and the cake's top (631).
    EXPECT_EQ(canvas->getPixelsWide(), 640 - 169);
    EXPECT_EQ(canvas->getPixelsHigh(), 631);
    EXPECT_EQ(pixelAt(620, 10), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(320, 480), kRed);
}

TEST_F(EatScribbleViewTest, WhatIsLeftUneatenFollowsEveryBiteWhereverItLands) {
    view_->allowEat();
    RenderTarget* canvas = eatCanvas(view_);
    ASSERT_NE(canvas, nullptr);
    auto opaqueNow = [canvas] {
        std::vector<uint8_t> rgba = canvas->readPixels();
        size_t opaque = 0;
        for (size_t at = 3; at < rgba.size(); at += 4)
            opaque += rgba[at] > 0;
        return opaque;
    };
    size_t whole = opaqueNow();
    int bites = 0;
    view_->setBitten([&] { ++bites; });
    EXPECT_EQ(view_->leftUneaten(), 1.f);
    // The middle twice (the second bite eats on what the first left), beside it
    // overlapping, a corner of the cake half off the canvas, and off the cake.
    const Vec2 points[] = {{320, 480}, {320, 480}, {360, 500}, {170, 630}, {600, 100}};
    for (const Vec2& point : points) {
        SCOPED_TRACE(testing::Message() << "bite " << bites + 1);
        view_->biteAt(point);
        EXPECT_FLOAT_EQ(view_->leftUneaten(),
                        static_cast<float>(opaqueNow()) / static_cast<float>(whole));
    }
    EXPECT_EQ(bites, 5);
    EXPECT_LT(view_->leftUneaten(), 1.f);
}
