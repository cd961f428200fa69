#include "bench/BenchWindow.h"

#include <algorithm>
#include <memory>

#include <GLES2/gl2.h>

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
    auto* director = engine::Director::getInstance();
    director->purge();
    engine::View* view = engine::View::createWithWindow(window.get());
    float scale = std::min(static_cast<float>(width) / 640, static_cast<float>(height) / 960);
    engine::Size design(static_cast<float>(width) / scale, static_cast<float>(height) / scale);
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
    director->setOpenGLView(view);
    return design;
}

void reportFrameAndPurge(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    state.counters["draw_calls"] = director->getFrameStats().drawCalls;
    state.counters["quads"] = director->getFrameStats().quads;
    director->purge();
}

void measureFrames(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(1.f / 60);
        glFinish();
    }
    reportFrameAndPurge(state);
}

}  // namespace bench
