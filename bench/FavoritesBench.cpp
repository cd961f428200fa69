// The favorites carousel at 1080 x 1920 with N saved pictures of the size the
// game saves (the 640 x 960 design area): the cost of opening it (listing the files, reading
// the pictures' sizes and building the strip, as on every visit of the gallery;
// the pictures themselves are decoded on a worker thread), the gallery's first
// frame (the frame that pushes the gallery over a scene and draws it; against
// its fill floor, whose frame the benchmark's own time includes; open_ms adds
// building the screen, which is what the player waits for after the tap) with
// the frames while its pictures arrive (the slowest, their mean, and how many), a frame of the open
// gallery at rest with its pictures shown, and a frame while a finger drags the strip (every frame
// rescaled and its look set again; milliseconds per frame against the fill floor, draw calls).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "bench/BenchWindow.h"
#include "core/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Settings.h"
#include "flow/AppDelegate.h"
#include "share/FavLayer.h"
#include "share/FavManager.h"
#include "share/FavThumbnail.h"
#include "share/ScaleScrollView.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

// This process's own data folder, so that benchmark runs side by side do not
// empty each other's; removed when the process ends.
const std::filesystem::path& ownFolder();

void removeOwnFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ownFolder(), ignored);
}

const std::filesystem::path& ownFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("cupcake-bench-favorites-" + std::to_string(getpid()));
    static const bool removedAtExit = std::atexit(removeOwnFolder) == 0;
    (void)removedAtExit;
    return folder;
}

// A fresh data folder with `count` favorite pictures; returns the design size.
Size prepareFavorites(int count) {
    Size design = bench::useWindow(1080, 1920);
    FileSystem& files = FileSystem::getInstance();
    files.setAssetRoot(CK_TEST_ASSETS);
    const std::filesystem::path& folder = ownFolder();
    std::filesystem::remove_all(folder);
    files.setWritablePath(folder.string());
    for (int i = 0; i < count; ++i) {
        testsupport::writePicture(
            files.getWritablePath() + "favImage_" + std::to_string(i) + ".png",
            static_cast<int>(AppDelegate::kDesignSize.width),
            static_cast<int>(AppDelegate::kDesignSize.height),
            {200, static_cast<uint8_t>(120 + i % 100), 160, 255});
    }
    Settings::getInstance()->setIntegerForKey("fileNumber", count);
    VisibleRect::setupVisibleRect({1080, 1920}, {640, 960});
    FavManager::getInstance()->init();
    return design;
}

ScaleScrollView* showCarousel() {
    ScaleScrollView* carousel = ScaleScrollView::create();
    carousel->setPosition(VisibleRect::getPosition(0, 0));
    Scene* scene = Scene::create();
    scene->addChild(carousel);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.f / 60);
    return carousel;
}

void BM_OpenCarousel(benchmark::State& state) {
    prepareFavorites(static_cast<int>(state.range(0)));
    Director* director = Director::getInstance();
    for (auto _ : state) {
        ScaleScrollView* carousel = ScaleScrollView::create();
        benchmark::DoNotOptimize(carousel);
        AutoreleasePool::current().drain();                   // as the end of the frame would
        director->getTextureCache()->removeUnusedTextures();  // as leaving the gallery does
    }
    director->purge();
}

// The frames drawn while the worker's pictures arrive.
struct ArrivalFrames {
    double slowest = 0;  // milliseconds
    double total = 0;    // milliseconds
    int count = 0;
};

// Runs frames until every picture the worker decodes has been delivered, and adds them to `frames`.
void framesUntilPicturesArrive(Director* director, ArrivalFrames& frames) {
    while (director->getTextureCache()->pendingImageCount() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        double ms = bench::millisecondsOf([director] {
            director->mainLoop(1.f / 60);
            bench::finishSetUp();
        });
        frames.slowest = std::max(frames.slowest, ms);
        frames.total += ms;
        ++frames.count;
    }
}

void framesUntilPicturesArrive(Director* director) {
    ArrivalFrames ignored;
    framesUntilPicturesArrive(director, ignored);
}

void BM_GalleryFirstFrame(benchmark::State& state) {
    prepareFavorites(static_cast<int>(state.range(0)));
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    director->mainLoop(1.f / 60);
    bench::finishSetUp();
    ArrivalFrames next;
    double opening = 0;
    bench::FrameMeter meter;  // the first frame against a fill floor of its overdraw
    for (auto _ : state) {
        opening += bench::millisecondsOf([director] { director->pushScene(FavLayer::scene()); });
        meter.frame();
        state.PauseTiming();
        framesUntilPicturesArrive(director, next);
        director->popScene();
        director->mainLoop(1.f / 60);
        director->mainLoop(1.f / 60);  // the popped gallery is released, and its pictures
        director->getTextureCache()->removeUnusedTextures();  // as leaving the gallery does
        bench::finishSetUp();
        state.ResumeTiming();
    }
    // The frames that follow, as the pictures arrive: the slowest, their mean, and how many
    // a gallery takes to show all its pictures.
    state.counters["slowest_next_frame_ms"] = next.slowest;
    state.counters["next_frame_ms"] = next.count ? next.total / next.count : 0;
    state.counters["frames_until_shown"] =
        static_cast<double>(next.count) / static_cast<double>(state.iterations());
    meter.report(state);
    state.counters["open_ms"] =
        opening / static_cast<double>(state.iterations()) + state.counters["ms_per_frame"];
    director->purge();
}

// The open gallery at rest, every picture near the view shown.
void BM_GalleryFrame(benchmark::State& state) {
    prepareFavorites(static_cast<int>(state.range(0)));
    Director* director = Director::getInstance();
    director->runWithScene(FavLayer::scene());
    director->mainLoop(1.f / 60);
    framesUntilPicturesArrive(director);
    bench::measureFrames(state);
}

void BM_CarouselDragFrame(benchmark::State& state) {
    prepareFavorites(static_cast<int>(state.range(0)));
    showCarousel();
    Director* director = Director::getInstance();
    framesUntilPicturesArrive(
        director);  // those of the frames dragged in later arrive as they come
    EventDispatcher* input = director->getEventDispatcher();
    Vec2 start = VisibleRect::getPosition(600, 600);
    input->dispatchTouchBegan(0, start);
    input->dispatchTouchMoved(0, start - Vec2(10, 0));  // past the drag threshold
    director->mainLoop(1.f / 60);
    float x = start.x - 10, step = -4;
    bench::FrameMeter meter;
    for (auto _ : state) {
        if (x < start.x - 400 || x > start.x)
            step = -step;  // back and forth over the first pictures
        x += step;
        input->dispatchTouchMoved(0, {x, start.y});
        meter.frame();
    }
    input->dispatchTouchEnded(0, {x, start.y});
    meter.report(state);
    director->purge();
}

// What the worker does for one favorite at 1080 x 1920: decoding it (/0), and
// decoding it and making its two thumbnails (/1).
void BM_FavoriteOnTheWorker(benchmark::State& state) {
    prepareFavorites(1);
    std::string path = FileSystem::getInstance().getWritablePath() + "favImage_0.png";
    float pixelsPerPoint = Director::getInstance()->pixelsPerPoint();
    std::vector<FrameWindow> looks = ScaleScrollView::frameWindows();
    ImageLimits limits = Texture::imageLimits();
    for (auto _ : state) {
        DecodedImage picture = decodeImageFile(path, limits);
        if (state.range(0)) {
            for (const FrameWindow& look : looks)
                benchmark::DoNotOptimize(makeThumbnail(picture, look, pixelsPerPoint));
        }
        benchmark::DoNotOptimize(picture);
    }
    Director::getInstance()->purge();
}

}  // namespace

BENCHMARK(BM_OpenCarousel)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFirstFrame)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFrame)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarouselDragFrame)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FavoriteOnTheWorker)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
