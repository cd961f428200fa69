// The decoration selectors with the built catalogue and pictures at 1080 x 1920:
// the cost of opening a unit panel (the units file is read again and the grid
// built, as on every type choice), and of a frame with the type strip and an
// open panel on screen (milliseconds per frame, draw calls and quads).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include "bench/BenchWindow.h"
#include "core/VisibleRect.h"
#include "decoration/MakeConfig.h"
#include "decoration/TypeSelView.h"
#include "decoration/UnitSelView.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"

using namespace engine;

namespace {

// A running scene of a plain layer in a 1080 x 1920 window, with the type strip at the top.
Layer* showStrip() {
    bench::useWindow(1080, 1920);
    FileSystem::getInstance().setAssetRoot(CK_TEST_ASSETS);
    VisibleRect::setupVisibleRect({1080, 1920}, {640, 960});
    Layer* layer = Layer::create();
    TypeSelView* strip = TypeSelView::create(0);
    strip->setPosition(VisibleRect::getPosition(0, 0, kBorderNone, kBorderTop));
    layer->addChild(strip, 101);
    Scene* scene = Scene::create();
    scene->addChild(layer);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.f / 60);
    return layer;
}

// A panel of the units of type `type` (an index into the types file), at the design centre.
UnitSelView* openPanel(Layer* layer, int type) {
    MakeConfig::getInstance()->setTypeName(type);
    UnitSelView* panel = UnitSelView::create(0);
    panel->setPosition(VisibleRect::getPosition(320, 480));
    layer->addChild(panel, 100);
    return panel;
}

void BM_OpenUnitPanel(benchmark::State& state) {
    Layer* layer = showStrip();
    int type = 0;
    bench::finishSetUp();
    for (auto _ : state) {
        UnitSelView* panel = openPanel(layer, type);
        benchmark::DoNotOptimize(panel);
        panel->removeFromParent();
        AutoreleasePool::current().drain();  // as the end of the frame would
        type = (type + 1) % 5;
    }
    Director::getInstance()->purge();
}

void BM_SelectorsFrame(benchmark::State& state) {
    Layer* layer = showStrip();
    openPanel(layer, 3);  // the specialty items: the most varied pictures
    Director* director = Director::getInstance();
    director->mainLoop(1.f / 60);
    bench::measureFrames(state);
}

}  // namespace

BENCHMARK(BM_OpenUnitPanel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectorsFrame)->Unit(benchmark::kMillisecond);
