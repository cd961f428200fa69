// What a frame drawn at a share of the window's pixels and scaled up costs at
// 1080 x 1920: the home screen at scales 1, 0.8, 0.7 and 0.5, scaled up with
// the nearest pixel (filter 0) or linearly (filter 1); and the scaling up
// alone (an empty scene), the price the smaller frame has to win back.
// Reports milliseconds per frame against a fill floor of the same overdraw
// (the scaled-up quad counts as one full-window layer).
#include <benchmark/benchmark.h>

#include "bench/BenchWindow.h"
#include "core/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "screens/HomeLayer.h"

using namespace engine;

namespace {

void measureScaled(benchmark::State& state, Scene* scene) {
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    for (int i = 0; i < 30; ++i)
        director->mainLoop(1.f / 60);  // past loading its pictures
    director->setRenderScale(static_cast<float>(state.range(0)) / 100);
    director->setRenderScaleFilter(state.range(1) ? ScaledFrame::Filter::Linear
                                                  : ScaledFrame::Filter::Nearest);
    director->mainLoop(1.f / 60);
    state.counters["scale"] = director->getRenderScale();
    bench::measureFrames(state);
}

void BM_ScaledHomeScreenFrame(benchmark::State& state) {
    bench::useWindow(1080, 1920);
    FileSystem::getInstance().setAssetRoot(CK_TEST_ASSETS);
    VisibleRect::setupVisibleRect({1080, 1920}, {640, 960});
    measureScaled(state, HomeLayer::scene());
}

void BM_ScalingUpAlone(benchmark::State& state) {
    bench::useWindow(1080, 1920);
    measureScaled(state, Scene::create());
}

}  // namespace

BENCHMARK(BM_ScaledHomeScreenFrame)
    ->ArgNames({"percent", "linear"})
    ->Args({100, 0})
    ->Args({80, 0})
    ->Args({80, 1})
    ->Args({70, 0})
    ->Args({70, 1})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScalingUpAlone)
    ->ArgNames({"percent", "linear"})
    ->Args({100, 0})
    ->Args({70, 0})
    ->Args({70, 1})
    ->Unit(benchmark::kMillisecond);
