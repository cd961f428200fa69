#include "bench/BenchWindow.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <memory>

#include "bench/RawSprites.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/platform/Window.h"

namespace bench {

engine::Size useWindow(int width, int height) {
    static std::unique_ptr<engine::Window> window;
    engine::Size pixels = window ? window->getDrawableSize() : engine::Size();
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

FrameMeter::~FrameMeter() = default;

void FrameMeter::frame() {
    auto* director = engine::Director::getInstance();
    milliseconds_ += millisecondsOf([director] {
        director->mainLoop(1.f / 60);
        glFinish();
    });
    ++frames_;
    const engine::FrameStats& stats = director->getFrameStats();
    engine::Size window = director->getOpenGLView()->getFrameSize();
    double overdraw = stats.pixelsFilled / (window.width * window.height);
    floorMilliseconds_ += millisecondsOf([&] {
        floor_->frame(static_cast<int>(window.width), static_cast<int>(window.height), overdraw);
    });
    pixels_ += stats.pixelsFilled;
    drawCalls_ += stats.drawCalls;
    mostDrawCalls_ = std::max(mostDrawCalls_, stats.drawCalls);
}

void FrameMeter::report(benchmark::State& state) const {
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
