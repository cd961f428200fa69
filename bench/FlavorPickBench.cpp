// Frame cost of the flavor shelves at 1080 x 1920 with the built pictures:
// while the list scrolls (the showcase's down-and-up slide, repeated) and at
// rest. Reports milliseconds per frame and the draw calls of a frame (the
// mean and the most over the run while scrolling).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/BenchWindow.h"
#include "core/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "screens/FlavorPickLayer.h"
#include "tests/support/Nodes.h"

using namespace engine;

namespace {

// Shows the flavor shelves in a 1080 x 1920 window and lets the showcase settle.
FlavorPickLayer* showShelves() {
    bench::useWindow(1080, 1920);
    FileSystem::getInstance().setAssetRoot(CK_TEST_ASSETS);
    VisibleRect::setupVisibleRect({1080, 1920}, {640, 960});
    Director* director = Director::getInstance();
    Scene* scene = FlavorPickLayer::scene();
    director->runWithScene(scene);
    director->mainLoop(1.f / 60);
    auto* layer = static_cast<FlavorPickLayer*>(scene->getChildren()[0]);
    for (int i = 0; i < 150; ++i)  // the showcase takes 2 s
        director->mainLoop(1.f / 60);
    return layer;
}

void BM_FlavorPickScrolling(benchmark::State& state) {
    FlavorPickLayer* layer = showShelves();
    Director* director = Director::getInstance();
    RETableView* table = testsupport::childByTag<RETableView>(layer, FlavorPickLayer::kTableTag);
    bool down = true;
    bench::FrameMeter meter;
    for (auto _ : state) {
        if (!table->isAnimatingOffset()) {
            table->setContentOffsetInDuration(down ? Vec2(0, 100) : Vec2(0, -400), 0.5f);
            down = !down;
        }
        meter.frame();
    }
    meter.report(state);
    director->purge();
}

void BM_FlavorPickAtRest(benchmark::State& state) {
    showShelves();
    bench::measureFrames(state);
}

}  // namespace

BENCHMARK(BM_FlavorPickScrolling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlavorPickAtRest)->Unit(benchmark::kMillisecond);
