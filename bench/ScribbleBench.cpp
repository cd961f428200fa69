// Painting and eating costs at 1080 x 1920, with the game's own pictures:
//  - a 40-dab stroke of the scribble brush ("solid_brush.png", 64 x 64) uncovering
//    a frosting (380 x 300) in a canvas of its size, each dab drawn and flushed at
//    once, then glFinish; also reported per dab; /0 in the frosting's own colours,
//    /1 in a colour of the colour row (the brush colours the grey frosting);
//  - a finger drag over the coating view through the event dispatcher: a touch
//    and 39 moves of about 15 points (one dab each), including the touch handling;
//  - one bite of the eating view into a full-screen snapshot; /1 also asks how
//    much is left after it, as the share screen does;
//  - taking the full-screen snapshot when eating is allowed (allowEat + forbidEat).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <vector>

#include "bench/BenchWindow.h"
#include "brush/CandyScribbleView.h"
#include "brush/EatScribbleView.h"
#include "brush/Scribble.h"
#include "core/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileSystem.h"

using namespace engine;

namespace {

constexpr int kDabs = 40;
constexpr const char* kFrosting = "decoration/frosting/frosting01.png";
constexpr const char* kGreyFrosting = "decoration/frosting_paint/frosting01.png";

// A window of 1080 x 1920 pixels, the built assets, the silent sound output and the
// screen adaptation set up.
Size setUp() {
    Size design = bench::useWindow(1080, 1920);
    FileSystem::getInstance().setAssetRoot(CK_TEST_ASSETS);
    AudioEngine* audio = AudioEngine::getInstance();  // bites play a sound: no sound card needed
    if (audio->outputName() != "silent")
        audio->open(AudioEngine::Output::Silent);
    VisibleRect::setupVisibleRect({1080, 1920}, {640, 960});
    return design;
}

// Seconds per dab (printed with an SI prefix: "m" = milliseconds, "u" = microseconds).
void reportPerDab(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kDabs);
    state.counters["per_dab"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kDabs),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ScribbleStroke(benchmark::State& state) {
    setUp();
    auto* scribble = new Scribble(Sprite::create("solid_brush.png"));
    scribble->setBrushShader();
    scribble->setBrushType(Scribble::Paint);
    const bool tinted = state.range(0) == 1;
    const Color3B blue{59, 143, 229};
    scribble->setTint(tinted ? &blue : nullptr);
    RefPtr<Sprite> target = Sprite::create(tinted ? kGreyFrosting : kFrosting);
    Size size = target->getContentSize();
    target->setPosition(size.width / 2, size.height / 2);
    RefPtr<RenderTarget> canvas =
        RenderTarget::create(static_cast<int>(size.width), static_cast<int>(size.height));
    canvas->setPosition(size.width / 2, size.height / 2);
    std::vector<Vec2> stroke;
    for (int i = 0; i < kDabs; ++i) {
        float t = static_cast<float>(i) / kDabs;
        stroke.emplace_back(40 + 300 * t, size.height / 2 + 80 * std::sin(6.28f * t));
    }
    bench::finishSetUp();
    for (auto _ : state) {
        scribble->setTarget(target.get());
        scribble->paint(target.get(), canvas.get(), stroke);
        glFinish();
    }
    reportPerDab(state);
    delete scribble;
    Director::getInstance()->purge();
}

void BM_CoatingViewDrag(benchmark::State& state) {
    setUp();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    CandyScribbleView* view = CandyScribbleView::create();
    Vec2 offset = VisibleRect::getDesignOffset();
    view->setPosition(offset);  // where the composition places it
    scene->addChild(view);
    view->updateScribble(kFrosting);
    view->forbidScribble();  // no hint hand
    view->openScribble();
    director->runWithScene(scene);
    director->mainLoop(1.f / 60);
    EventDispatcher* dispatcher = director->getEventDispatcher();
    bench::finishSetUp();
    for (auto _ : state) {
        Vec2 start = offset + Vec2(166, 512);
        dispatcher->dispatchTouchBegan(0, start);
        for (int i = 1; i < kDabs; ++i) {
            float wave = i % 2 ? 6.5f : -6.5f;
            dispatcher->dispatchTouchMoved(0, start + Vec2(7.5f * static_cast<float>(i), wave));
        }
        dispatcher->dispatchTouchEnded(0, start + Vec2(7.5f * (kDabs - 1), 0));
        glFinish();
    }
    reportPerDab(state);
    director->purge();
}

void BM_EatBite(benchmark::State& state) {
    Size design = setUp();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    EatScribbleView* view = EatScribbleView::create();
    scene->addChild(view);
    Sprite* cake = Sprite::create(kFrosting);
    cake->setPosition(design.width / 2, design.height / 2);
    view->getShowLayer()->addChild(cake);
    director->runWithScene(scene);
    director->mainLoop(1.f / 60);
    view->allowEat();
    if (state.range(0) == 1)  // the share screen asks what is left after every bite
        view->setBitten([view] { benchmark::DoNotOptimize(view->leftUneaten()); });
    EventDispatcher* dispatcher = director->getEventDispatcher();
    int i = 0;
    bench::finishSetUp();
    for (auto _ : state) {
        Vec2 at(design.width / 2 + static_cast<float>(i % 7) * 20, design.height / 2);
        dispatcher->dispatchTouchBegan(0, at);
        dispatcher->dispatchTouchEnded(0, at);
        glFinish();
        if (++i % 200 == 0) {  // keep the bite sprites from piling up without end
            state.PauseTiming();
            view->forbidEat();
            view->allowEat();
            state.ResumeTiming();
        }
    }
    director->purge();
}

void BM_EatSnapshot(benchmark::State& state) {
    Size design = setUp();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    EatScribbleView* view = EatScribbleView::create();
    scene->addChild(view);
    for (int i = 0; i < 6; ++i) {
        Sprite* cake = Sprite::create(kFrosting);
        cake->setPosition(design.width / 2, 200 + 150 * static_cast<float>(i));
        view->getShowLayer()->addChild(cake);
    }
    director->runWithScene(scene);
    director->mainLoop(1.f / 60);
    bench::finishSetUp();
    for (auto _ : state) {
        view->allowEat();
        glFinish();
        view->forbidEat();
    }
    director->purge();
}

}  // namespace

BENCHMARK(BM_ScribbleStroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoatingViewDrag)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EatBite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EatSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();
