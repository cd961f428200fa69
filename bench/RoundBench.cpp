// A whole autoplay round headless, as `cupcake-kitchen --headless --autoplay
// --every-frame` plays it (screenshots included), in a window of the size its
// arguments give (width/height), drawn at every pixel (scale 0) or with the
// automatic render scale (scale 1): how long its frames take, from the start of
// one frame to the start of the next. Reports the frames, their 50th, 90th and
// 99th percentiles and the longest in milliseconds, the share of frames over
// 16.7 ms, the render scale frames were drawn at (the mean, the lowest and the
// last), and the most memory the process held during the round (peak resident
// set, in MB); prints the percentiles of each screen. Run it on two cores with
// `taskset -c 2,3 env LP_NUM_THREADS=2`, and alone (its filter, e.g.
// `BM_AutoplayRound/1080/1920/1`) for the memory figure to be the round's own.
#include <benchmark/benchmark.h>

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeinfo>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayPlan.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "flow/AppDelegate.h"
#include "host/Host.h"
#include "host/Options.h"
#include "host/Script.h"

namespace {

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    auto at = static_cast<size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

// Starts the kernel's count of the process's peak resident memory afresh (Linux).
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The process's peak resident memory since the last reset, in MB (0 when unknown).
double peakMemoryMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;  // given in kB
    }
    return 0;
}

// The class of the screen the running scene shows ("" when none).
std::string runningScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0)
        return "";
    engine::Node* screen = scene->getChildren()[0];
    const char* mangled = typeid(*screen).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

void printScreens(const std::map<std::string, std::vector<double>>& screens) {
    std::printf("%-22s %7s %8s %8s %8s\n", "screen", "frames", "p50_ms", "p90_ms", "p99_ms");
    for (const auto& [screen, frames] : screens) {
        std::printf("%-22s %7zu %8.2f %8.2f %8.2f\n", screen.c_str(), frames.size(),
                    percentile(frames, 0.5), percentile(frames, 0.9), percentile(frames, 0.99));
    }
    std::fflush(stdout);
}

void BM_AutoplayRound(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "cupcake-bench-round";
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const bool automatic = state.range(2) != 0;
    std::vector<double> frames;
    std::map<std::string, std::vector<double>> screens;
    std::vector<double> scales;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        host::ParseResult parsed = host::parseOptions(std::vector<std::string>{
            "--headless", "--every-frame", "--autoplay", "--mute", "--flavor", "3", "--window",
            std::to_string(width) + "x" + std::to_string(height), "--render-scale",
            automatic ? "auto" : "1", "--assets", CK_TEST_ASSETS, "--data-dir",
            (folder / "data").string(), "--screenshots", (folder / "screenshots").string()});
        host::ScriptResult script =
            host::parseScript(autoplay::autoplayScript(3, width, height), "autoplay");
        if (!parsed.ok() || !script.ok()) {
            state.SkipWithError("the autoplay round does not start");
            return;
        }
        // Every frame's scheduler update marks the start of a frame.
        static int marker;
        auto last = std::chrono::steady_clock::now();
        bool first = true;
        std::string screen;  // of the frame that started at `last`
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(
            &marker,
            [&](float) {
                auto now = std::chrono::steady_clock::now();
                if (!first) {
                    double ms = std::chrono::duration<double, std::milli>(now - last).count();
                    frames.push_back(ms);
                    screens[screen].push_back(ms);
                }
                first = false;
                last = now;
                screen = runningScreen();
                scales.push_back(engine::Director::getInstance()->getRenderScale());
            },
            false);
        resetPeakMemory();
        AppDelegate app;
        host::Host game(parsed.options);
        game.run(app, std::move(script.script));
    }
    auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.7; });
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p90_ms"] = percentile(frames, 0.9);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["max_ms"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    state.counters["peak_memory_mb"] = peakMemoryMegabytes();
    state.counters["over_16_7ms"] =
        frames.empty() ? 0 : static_cast<double>(over) / static_cast<double>(frames.size());
    if (!scales.empty()) {
        double sum = 0;
        for (double scale : scales)
            sum += scale;
        state.counters["scale_mean"] = sum / static_cast<double>(scales.size());
        state.counters["scale_min"] = *std::min_element(scales.begin(), scales.end());
        state.counters["scale_last"] = scales.back();
    }
    printScreens(screens);
}

}  // namespace

BENCHMARK(BM_AutoplayRound)
    ->ArgNames({"width", "height", "auto"})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Args({720, 1280, 0})
    ->Args({720, 1280, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
