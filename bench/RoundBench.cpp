// A whole autoplay round at 1080 x 1920, headless, as `cupcake-kitchen
// --headless --autoplay` plays it (screenshots included): how long its frames
// take, from the start of one frame to the start of the next. Reports the
// frames, their 50th, 90th and 99th percentiles and the longest in
// milliseconds, the share of frames over 16.7 ms, and the most memory the
// process held during the round (peak resident set, in MB). Run it on two cores
// with `taskset -c 0,1 env LP_NUM_THREADS=2`, and alone (its filter) for the
// memory figure to be the round's own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayPlan.h"
#include "engine/app/Director.h"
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

void BM_AutoplayRound(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "cupcake-bench-round";
    std::vector<double> frames;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        host::ParseResult parsed = host::parseOptions(std::vector<std::string>{
            "--headless", "--every-frame", "--autoplay", "--mute", "--flavor", "3", "--window",
            "1080x1920", "--assets", CK_TEST_ASSETS, "--data-dir", (folder / "data").string(), "--screenshots",
            (folder / "screenshots").string()});
        host::ScriptResult script =
            host::parseScript(autoplay::autoplayScript(3, 1080, 1920), "autoplay");
        if (!parsed.ok() || !script.ok()) {
            state.SkipWithError("the autoplay round does not start");
            return;
        }
        // Every frame's scheduler update marks the start of a frame.
        static int marker;
        auto last = std::chrono::steady_clock::now();
        bool first = true;
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(
            &marker,
            [&](float) {
                auto now = std::chrono::steady_clock::now();
                if (!first)
                    frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                first = false;
                last = now;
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
}

}  // namespace

BENCHMARK(BM_AutoplayRound)->Iterations(1)->Unit(benchmark::kSecond);
