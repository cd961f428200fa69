// Frame cost of the loading page, the home screen and the grown-ups' corner at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include "bench/BenchWindow.h"
#include "core/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/storage/FileSystem.h"
#include "screens/GrownUpsLayer.h"
#include "screens/HomeLayer.h"
#include "screens/LoadingPage.h"

using namespace engine;

namespace {

// Screen needs only a static scene() whose result runWithScene accepts, so another screen is
// measured by one more instantiation.
template <class Screen>
void runScreen(benchmark::State& state) {
    bench::useWindow(1080, 1920);
    FileSystem::getInstance().setAssetRoot(CK_TEST_ASSETS);
    // Set before Screen::scene() runs, so that any position asked of VisibleRect while the screen
    // is built already fits this window.
    VisibleRect::setupVisibleRect({1080, 1920}, {640, 960});
    Director* director = Director::getInstance();
    director->runWithScene(Screen::scene());
    // 30 frames of 1/60 s advance the screen by half a second, untimed because the benchmark loop
    // has not begun.
    for (int i = 0; i < 30; ++i)
        director->mainLoop(1.f / 60);  // past loading its pictures
    bench::measureFrames(state);
}

void BM_LoadingPageFrame(benchmark::State& state) {
    runScreen<LoadingPage>(state);
}
void BM_HomeScreenFrame(benchmark::State& state) {
    runScreen<HomeLayer>(state);
}
void BM_GrownUpsCornerFrame(benchmark::State& state) {
    runScreen<GrownUpsLayer>(state);
}

}  // namespace

// With no fixed iteration count, the library chooses how many frames to time.
BENCHMARK(BM_LoadingPageFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeScreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrownUpsCornerFrame)->Unit(benchmark::kMillisecond);
