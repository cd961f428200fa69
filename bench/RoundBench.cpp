// A whole autoplay round headless, as `cupcake-kitchen --headless --autoplay
// --every-frame` plays it (screenshots included), in a window of the size its
// arguments give (width/height), drawn at every pixel (scale 0) or with the
// automatic render scale (scale 1): how long its frames take, from the start of
// one frame to the start of the next. Reports the frames, their 50th, 90th and
// 99th percentiles and the longest in milliseconds, the share of frames over
// 16.7 ms, the render scale frames were drawn at (the mean, the lowest and the
// last), and the most memory the process held during the round (peak resident
// set, in MB); prints the percentiles of each screen, its frames over 16.7 and
// 33 ms, the megapixels its frames filled (the mean; canvases and the scaling
// up included) and the scale they were drawn at (the mean).
// The frames that took a screenshot (a whole frame more at every pixel, read
// back and written as a PNG) are counted apart too: `play_p90_ms` and
// `play_p99_ms` are the round as a child plays it, without them. Run it on two cores with
// `taskset -c 2,3 env LP_NUM_THREADS=2`, and alone (its filter, e.g.
// `BM_AutoplayRound/1080/1920/1`) for the memory figure to be the round's own.
#include <benchmark/benchmark.h>

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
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

size_t countOver(const std::vector<double>& frames, double ms) {
    return static_cast<size_t>(
        std::count_if(frames.begin(), frames.end(), [ms](double frame) { return frame > ms; }));
}

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

using PerScreen = std::map<std::string, std::vector<double>>;

double meanOf(const PerScreen& values, const std::string& screen) {
    auto found = values.find(screen);
    return found == values.end() ? 0.0 : mean(found->second);
}

void printScreens(const PerScreen& screens, const PerScreen& megapixels, const PerScreen& scales) {
    std::printf("%-22s %7s %8s %8s %8s %8s %8s %8s %8s\n", "screen", "frames", "p50_ms", "p90_ms",
                "p99_ms", "over_16", "over_33", "Mpx", "scale");
    for (const auto& [screen, frames] : screens) {
        std::printf("%-22s %7zu %8.2f %8.2f %8.2f %8zu %8zu %8.2f %8.2f\n", screen.c_str(),
                    frames.size(), percentile(frames, 0.5), percentile(frames, 0.9),
                    percentile(frames, 0.99), countOver(frames, 16.7), countOver(frames, 33),
                    meanOf(megapixels, screen), meanOf(scales, screen));
    }
    std::fflush(stdout);
}

void BM_AutoplayRound(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "cupcake-bench-round";
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const bool automatic = state.range(2) != 0;
    std::vector<double> frames;
    std::vector<double> played;  // the frames that took no screenshot
    std::vector<double> screenshotFrames;
    PerScreen screens;
    PerScreen megapixels;   // filled by each frame
    PerScreen frameScales;  // the render scale each frame was drawn at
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
        host::Host* game = nullptr;
        int screenshots = 0;  // taken by the frames before the one that started at `last`
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(
            &marker,
            [&](float) {
                auto now = std::chrono::steady_clock::now();
                if (!first) {
                    double ms = std::chrono::duration<double, std::milli>(now - last).count();
                    frames.push_back(ms);
                    screens[screen].push_back(ms);
                    megapixels[screen].push_back(
                        engine::Director::getInstance()->getFrameStats().pixelsFilled / 1e6);
                    frameScales[screen].push_back(scales.back());
                    bool shot = game && game->screenshotsTaken() != screenshots;
                    (shot ? screenshotFrames : played).push_back(ms);
                }
                screenshots = game ? game->screenshotsTaken() : 0;
                first = false;
                last = now;
                screen = runningScreen();
                scales.push_back(engine::Director::getInstance()->getRenderScale());
            },
            false);
        resetPeakMemory();
        AppDelegate app;
        host::Host host(parsed.options);
        game = &host;
        host.run(app, std::move(script.script));
        game = nullptr;
    }
    size_t over = countOver(frames, 16.7);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p90_ms"] = percentile(frames, 0.9);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["max_ms"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    state.counters["play_p90_ms"] = percentile(played, 0.9);
    state.counters["play_p99_ms"] = percentile(played, 0.99);
    state.counters["screenshot_frames"] = static_cast<double>(screenshotFrames.size());
    state.counters["screenshot_p50_ms"] = percentile(screenshotFrames, 0.5);
    state.counters["peak_memory_mb"] = peakMemoryMegabytes();
    state.counters["over_16_7ms"] =
        frames.empty() ? 0 : static_cast<double>(over) / static_cast<double>(frames.size());
    if (!scales.empty()) {
        state.counters["scale_mean"] = mean(scales);
        state.counters["scale_min"] = *std::min_element(scales.begin(), scales.end());
        state.counters["scale_last"] = scales.back();
    }
    printScreens(screens, megapixels, frameScales);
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
