// Frame cost of the four baking screens at 1080 x 1920 with the built
// pictures, each in its busiest moment: the spoon stirring the batter, a cup
// of the pan growing, the oven's animation, cupcakes dropping out of the pan
// while the device shakes (and the cooling tray at rest). Input goes through
// the event dispatcher as the host's does. When a screen's task is done it is
// built again with the timing paused. Reports milliseconds per frame and the
// draw calls of a frame (the mean and the most over the run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "autoplay/AutoplayPlaces.h"
#include "bench/BenchWindow.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "screens/BakeLayer.h"
#include "screens/CookDoneLayer.h"
#include "screens/MixLayer.h"
#include "screens/PourLayer.h"

using namespace engine;

namespace {

Director* director() {
    return Director::getInstance();
}

EventDispatcher* dispatcher() {
    return director()->getEventDispatcher();
}

// A 1080 x 1920 window with the game's adaptation and the built assets; the
// screens' sounds go to the silent output.
void setUp() {
    bench::useWindow(1080, 1920);
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->outputName() != "silent")
        audio->open(AudioEngine::Output::Silent);
    FileSystem::getInstance().setAssetRoot(CK_TEST_ASSETS);
    VisibleRect::setupVisibleRect({1080, 1920}, {640, 960});
    GameMaster::getInstance()->setFlavor(1);
}

// Runs `scene` (replacing the one running) and returns its screen.
template <class T>
T* show(Scene* scene) {
    if (director()->getRunningScene())
        director()->replaceScene(scene);
    else
        director()->runWithScene(scene);
    bench::runFrames(1);
    return static_cast<T*>(scene->getChildren()[0]);
}

// A world point for design point (x, y).
Vec2 at(float x, float y) {
    return VisibleRect::getPosition(x, y);
}

void drag(Vec2 from, Vec2 to) {
    dispatcher()->dispatchTouchBegan(0, from);
    bench::runFrames(1);
    for (int i = 1; i <= 5; ++i) {
        dispatcher()->dispatchTouchMoved(0, from + (to - from) * (static_cast<float>(i) / 5));
        bench::runFrames(1);
    }
    dispatcher()->dispatchTouchEnded(0, to);
    bench::runFrames(1);
}

// Runs one frame per iteration after `input`; `done` says when to set up again with `restart`.
void measure(benchmark::State& state, const std::function<void(long)>& input,
             const std::function<bool()>& done, const std::function<void()>& restart) {
    bench::FrameMeter meter;
    long frame = 0;
    for (auto _ : state) {
        if (done()) {
            state.PauseTiming();
            restart();
            frame = 0;
            bench::finishSetUp();  // the set-up's drawing stays out of the timed frames
            state.ResumeTiming();
        }
        input(frame++);
        meter.frame();
    }
    meter.report(state);
    director()->purge();
}

// Mixing with the six ingredients in, the spoon held in the bowl.
MixLayer* stirringMix() {
    MixLayer* mix = show<MixLayer>(MixLayer::scene());
    // From where the autoplay takes each ingredient, into the bowl.
    for (const autoplay::places::Stroke& ingredient : autoplay::places::kIngredientDrags) {
        Vec2 start = ingredient.from;
        drag(at(start.x, start.y),
             at(MixLayer::kBowlAt.x, MixLayer::kBowlAt.y + start.y - MixLayer::kFlourAt.y));
    }
    bench::runFrames(40);  // the spoon slides in
    dispatcher()->dispatchTouchBegan(0, mix->getChildByTag(MixLayer::kSpoonTag)->getPosition());
    bench::runFrames(1);
    return mix;
}

void BM_MixStirring(benchmark::State& state) {
    setUp();
    MixLayer* mix = stirringMix();
    Vec2 centre = mix->getChildByTag(MixLayer::kSpoonTag)->getPosition() - Vec2(110, 0);
    measure(
        state,
        [&](long frame) {
            double angle = static_cast<double>(frame + 1) * 6 * 3.14159265358979 / 180;
            Vec2 p = centre + Vec2(static_cast<float>(110 * std::cos(angle)),
                                   static_cast<float>(110 * std::sin(angle)));
            dispatcher()->dispatchTouchMoved(0, p);
        },
        [] { return MixLayer::getStirCount() >= MixLayer::kStirDegrees - 20; },
        [&] {
            dispatcher()->dispatchTouchEnded(0, centre);
            mix = stirringMix();
        });
}

void BM_PourCupGrowing(benchmark::State& state) {
    setUp();
    show<PourLayer>(PourLayer::scene());
    int poured = 0;  // cups filled on this screen, in kCupCorners order
    measure(
        state,
        [&](long frame) {
            if (frame % 30 != 0 || poured == PourLayer::kCupCount)
                return;
            Vec2 centre = VisibleRect::getDesignOffset() + PourLayer::kCupCorners[poured] +
                          Vec2(PourLayer::kCupSize / 2, PourLayer::kCupSize / 2);
            dispatcher()->dispatchTouchBegan(0, centre);
            dispatcher()->dispatchTouchEnded(0, centre);
            ++poured;
        },
        [&] { return poured == PourLayer::kCupCount; },
        [&] {
            show<PourLayer>(PourLayer::scene());
            poured = 0;
        });
}

// Baking with the first dialog closed; `swipeUp` also puts the pan in.
BakeLayer* bakeScreen(bool swipeUp) {
    BakeLayer* bake = show<BakeLayer>(BakeLayer::scene());
    dispatcher()->dispatchKey(120, true);
    dispatcher()->dispatchKey(120, false);  // closes the dialog as its button does
    bench::runFrames(1);
    if (swipeUp)
        drag(at(320, 300), at(320, 700));
    return bake;
}

void BM_BakeOvenAnimation(benchmark::State& state) {
    setUp();
    BakeLayer* bake = bakeScreen(true);
    measure(
        state, [](long) {},
        [&] { return bake->getChildByTag(BakeLayer::kDoneDialogTag) != nullptr; },
        [&] { bake = bakeScreen(true); });
}

// Baking with the pan out and the device shaking.
BakeLayer* panOut() {
    BakeLayer* bake = bakeScreen(true);
    bench::runFrames(125);
    dispatcher()->dispatchKey(120, true);
    dispatcher()->dispatchKey(120, false);
    bench::runFrames(1);
    drag(at(320, 700), at(320, 300));
    return bake;
}

void BM_BakeCupcakesDropping(benchmark::State& state) {
    setUp();
    BakeLayer* bake = panOut();
    int framesSinceAllOut = 0;
    measure(
        state,
        [&](long frame) {
            Acceleration sample;
            sample.x = frame % 2 == 0 ? 1.0 : -1.0;
            dispatcher()->dispatchAcceleration(sample);
            bool allOut = bake->getShakeIdx() >= BakeLayer::kCupcakeCount;
            framesSinceAllOut = allOut ? framesSinceAllOut + 1 : 0;
        },
        // Set up again once the last cupcake has landed.
        [&] { return framesSinceAllOut > 30; },
        [&] {
            bake = panOut();
            framesSinceAllOut = 0;
        });
}

void BM_CookDoneAtRest(benchmark::State& state) {
    setUp();
    show<CookDoneLayer>(CookDoneLayer::scene());
    measure(
        state, [](long) {}, [] { return false; }, [] {});
}

}  // namespace

BENCHMARK(BM_MixStirring)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PourCupGrowing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeOvenAnimation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeCupcakesDropping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CookDoneAtRest)->Unit(benchmark::kMillisecond);
