// "Save all pictures" of the grown-ups' corner with N favorites of the size the
// game saves, at 1080 x 1920: the corner stays on screen while the pictures are
// copied into a fresh Pictures folder on the worker. Reports the slowest frame
// of the run (slowest_frame_ms, which a child would feel as a stall) beside the
// slowest of as many frames of the corner alone (idle_frame_ms), the frames the
// run took and its time from the tap to the last copy (run_s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/BenchWindow.h"
#include "core/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Settings.h"
#include "flow/AppDelegate.h"
#include "screens/GrownUpsLayer.h"
#include "share/FavManager.h"
#include "share/SaveAllPictures.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void BM_SaveAllPictures(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    bench::useWindow(1080, 1920);
    FileSystem& files = FileSystem::getInstance();
    files.setAssetRoot(CK_TEST_ASSETS);
    fs::path folder = fs::temp_directory_path() / "cupcake-bench-save-all";
    fs::remove_all(folder);
    files.setWritablePath((folder / "data").string());
    for (int i = 0; i < count; ++i) {
        testsupport::writePicture(files.getWritablePath() + "favImage_" + std::to_string(i) + ".png",
                                  static_cast<int>(AppDelegate::kDesignSize.width),
                                  static_cast<int>(AppDelegate::kDesignSize.height),
                                  {200, static_cast<uint8_t>(120 + i % 100), 160, 255});
    }
    Settings* settings = Settings::getInstance();
    settings->setIntegerForKey("fileNumber", count);
    VisibleRect::setupVisibleRect({1080, 1920}, {640, 960});
    FavManager::getInstance()->init();
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (folder / "home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");

    Director* director = Director::getInstance();
    director->runWithScene(GrownUpsLayer::scene());
    director->mainLoop(1.f / 60);
    SaveAllPictures* run = SaveAllPictures::getInstance();
    double slowest = 0, idle = 0, frames = 0, seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder / "home");
        settings->removeKey("picturesSavedUpTo");
        bench::finishSetUp();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        // The tap's frame starts the run (listing the favorites, queueing the copies).
        slowest = std::max(slowest, bench::millisecondsOf([director, run] {
                               run->start();
                               director->mainLoop(1.f / 60);
                               bench::finishSetUp();
                           }));
        while (run->isRunning()) {
            slowest = std::max(slowest, bench::millisecondsOf([director] {
                                   director->mainLoop(1.f / 60);
                                   bench::finishSetUp();
                               }));
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        for (int i = 0; i < frames; ++i) {
            idle = std::max(idle, bench::millisecondsOf([director] {
                                director->mainLoop(1.f / 60);
                                bench::finishSetUp();
                            }));
        }
        state.ResumeTiming();
    }
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["idle_frame_ms"] = idle;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["run_s"] = seconds / static_cast<double>(state.iterations());
    director->purge();
    setenv("HOME", savedHome.c_str(), 1);
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_SaveAllPictures)->Arg(20)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
