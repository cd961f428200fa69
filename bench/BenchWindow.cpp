/*
 * Runs the director's frames in a headless window and times them against a reference. Benchmarks
 * first call useWindow, which keeps one window for the whole process and gives the director a
 * fresh view over it. A FrameMeter then alternates a director frame with a floor frame of equal
 * overdraw, adding wall and CPU time to running sums. Only report divides those sums by the frame
 * count, so it comes after the last frame.
 */
#include "bench/BenchWindow.h"

#include <GLES2/gl2.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>

#include "bench/RawSprites.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/platform/Window.h"

namespace bench {

namespace {

// CPU time the whole process (the rasteriser's threads included) has used, in milliseconds.
double processCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds both become milliseconds: 2 s and 500000 us give 2500.
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

engine::Size useWindow(int width, int height) {
    static std::unique_ptr<engine::Window> window;
    engine::Size pixels = window ? window->getDrawableSize() : engine::Size();
    // A window of the same size is reused; any other size replaces it, the new one being created
    // before the old is destroyed.
    if (!window || pixels.width != static_cast<float>(width) ||
        pixels.height != static_cast<float>(height)) {
        engine::WindowOptions options;
        options.headless = true;
        window.reset(engine::Window::create("bench", width, height, options));
    }
    window->makeCurrent();  // a benchmark before may have drawn into a window of its own
    auto* director = engine::Director::getInstance();
    director->purge();
    engine::View* view = engine::View::createWithWindow(window.get());
    // The smaller ratio wins, so neither side falls below 640 x 960: 1080 x 1920 gives min(1.6875,
    // 2) and a design of 640 x about 1138.
    float scale = std::min(static_cast<float>(width) / 640, static_cast<float>(height) / 960);
    engine::Size design(static_cast<float>(width) / scale, static_cast<float>(height) / scale);
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
    director->setOpenGLView(view);
    finishSetUp();
    return design;
}

void finishSetUp() {
    glFinish();
}

FrameMeter::FrameMeter() : floor_(std::make_unique<FillFloor>()) {
    finishSetUp();
}

// Defined here because unique_ptr needs the complete FillFloor to delete it, and the header only
// declares it.
FrameMeter::~FrameMeter() = default;

void FrameMeter::frame() {
    auto* director = engine::Director::getInstance();
    double cpuBefore = processCpuMilliseconds();
    milliseconds_ += millisecondsOf([director] {
        director->mainLoop(1.f / 60);
        // Without this wait inside the timed work, only the queueing of draw commands would be
        // measured.
        glFinish();
    });
    // One reading ends the director's share and starts the floor's.
    double cpuBetween = processCpuMilliseconds();
    cpuMilliseconds_ += cpuBetween - cpuBefore;
    ++frames_;
    const engine::FrameStats& stats = director->getFrameStats();
    engine::Size window = director->getOpenGLView()->getFrameSize();
    double overdraw = stats.pixelsFilled / (window.width * window.height);
    floorMilliseconds_ += millisecondsOf([&] {
        floor_->frame(static_cast<int>(window.width), static_cast<int>(window.height), overdraw);
    });
    floorCpuMilliseconds_ += processCpuMilliseconds() - cpuBetween;
    pixels_ += stats.pixelsFilled;
    drawCalls_ += stats.drawCalls;
    mostDrawCalls_ = std::max(mostDrawCalls_, stats.drawCalls);
}

void FrameMeter::report(benchmark::State& state) const {
    // With no frames the averages would divide by zero, so no counter is set.
    if (frames_ == 0)
        return;
    engine::Size window = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
    double overdraw = pixels_ / frames_ / (window.width * window.height);
    double perFrame = milliseconds_ / frames_;
    double floor = floorMilliseconds_ / frames_;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["floor_ms"] = floor;
    state.counters["vs_floor"] = perFrame / floor;
    state.counters["overdraw"] = overdraw;
    state.counters["cpu_ms"] = cpuMilliseconds_ / frames_;
    state.counters["cpu_vs_floor"] =
        floorCpuMilliseconds_ > 0 ? cpuMilliseconds_ / floorCpuMilliseconds_ : 0;
    state.counters["draw_calls"] = drawCalls_ / frames_;
    state.counters["draw_calls_max"] = mostDrawCalls_;
}

void measureFrames(benchmark::State& state) {
    FrameMeter meter;
    for (auto _ : state)
        meter.frame();
    meter.report(state);
    engine::Director::getInstance()->purge();
}

void runFrames(int count) {
    for (int i = 0; i < count; ++i)
        engine::Director::getInstance()->mainLoop(1.f / 60);
}

}  // namespace bench
