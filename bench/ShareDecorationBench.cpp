// Frame cost of the decoration screen while a finger paints the frosting, and
// of the share screen while the cupcake is bitten, at 1080 x 1920 with the built
// pictures, each against its fill floor (FrameMeter): a frosting and sprinkles
// on the chosen flavor, input through the event dispatcher as the host's is.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchWindow.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "decoration/DecorationLayer.h"
#include "decoration/MakeConfig.h"
#include "decoration/MakeLayer.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/String.h"
#include "engine/events/EventDispatcher.h"
#include "engine/storage/FileSystem.h"
#include "share/ShareLayer.h"

using namespace engine;

namespace {

Director* director() {
    return Director::getInstance();
}

EventDispatcher* dispatcher() {
    return director()->getEventDispatcher();
}

// Where the finger is on frame `frame` of a circle over the frosting (world points).
Vec2 onTheFrosting(long frame) {
    double angle = static_cast<double>(frame) * 5 * 3.14159265358979 / 180;
    Vec2 centre =
        VisibleRect::getPosition(MakeLayer::kFrostingPosition.x, MakeLayer::kFrostingPosition.y);
    return centre + Vec2(static_cast<float>(120 * std::cos(angle)),
                         static_cast<float>(80 * std::sin(angle)));
}

// The decoration screen of flavor 1 at 1080 x 1920, frosting 1 chosen and sprinkles added.
MakeLayer* decorate() {
    bench::useWindow(1080, 1920);
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->outputName() != "silent")
        audio->open(AudioEngine::Output::Silent);
    FileSystem::getInstance().setAssetRoot(CK_TEST_ASSETS);
    VisibleRect::setupVisibleRect({1080, 1920}, {640, 960});
    GameMaster::getInstance()->setFlavor(1);
    director()->runWithScene(DecorationLayer::scene());
    bench::runFrames(2);
    MakeLayer* make = DecorationLayer::getMakeLayer();
    MakeConfig::getInstance()->setTypeName(String::create("frosting"));
    make->updateUnit("frosting01.png");
    MakeConfig::getInstance()->setTypeName(String::create("sprinkles"));
    make->updateUnit("sprinkles01.png");
    make->backToDecLayer();
    bench::runFrames(90);  // past the sprinkles' sparkles
    return make;
}

void BM_DecorationPaintingFrame(benchmark::State& state) {
    decorate();
    dispatcher()->dispatchTouchBegan(0, onTheFrosting(0));
    bench::runFrames(1);
    bench::FrameMeter meter;
    long frame = 1;
    for (auto _ : state) {
        dispatcher()->dispatchTouchMoved(0, onTheFrosting(frame++));
        meter.frame();
    }
    dispatcher()->dispatchTouchEnded(0, onTheFrosting(frame));
    meter.report(state);
    director()->purge();
}

void BM_ShareScreenFrame(benchmark::State& state) {
    MakeLayer* make = decorate();
    // A painted coat, then the share screen over the decoration screen, as next does.
    for (long frame = 0; frame < 72; ++frame) {
        Vec2 at = onTheFrosting(frame);
        frame == 0 ? dispatcher()->dispatchTouchBegan(0, at)
                   : dispatcher()->dispatchTouchMoved(0, at);
        bench::runFrames(1);
    }
    dispatcher()->dispatchTouchEnded(0, onTheFrosting(72));
    GameMaster::getInstance()->setMakeNode(make);
    director()->pushScene(ShareLayer::scene());
    bench::runFrames(30);
    bench::FrameMeter meter;
    long frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) {  // a bite every half second
            Vec2 at = onTheFrosting(frame / 30 * 40);
            dispatcher()->dispatchTouchBegan(1, at);
            dispatcher()->dispatchTouchEnded(1, at);
        }
        meter.frame();
    }
    meter.report(state);
    GameMaster::getInstance()->setMakeNode(nullptr);
    director()->purge();
}

}  // namespace

BENCHMARK(BM_DecorationPaintingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShareScreenFrame)->Unit(benchmark::kMillisecond);
