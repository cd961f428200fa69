// The dead time of a whole autoplay round: frames in which nothing on the
// screen changes and no sound plays, where a child would wait on the game
// with nothing to see or hear. The round is played headless at 360 x 640 (the
// pixels of each frame are compared with those of the one before); a sound
// counts as playing for the length the asset manifest gives it from when it
// starts (the music, always there, does not count). Reports the round's
// seconds, its dead seconds, the longest dead stretch and the number of
// stretches over a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "flow/AppDelegate.h"
#include "autoplay/AutoplayPlan.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Window.h"
#include "engine/scheduler/Scheduler.h"
#include "host/Host.h"
#include "host/Options.h"
#include "host/Script.h"

namespace {

constexpr int kWidth = 360, kHeight = 640;
constexpr double kFrame = 1.0 / 60;

// The stated length of every sound of the manifest, in seconds, by name.
std::map<std::string, double> soundLengths() {
    std::map<std::string, double> lengths;
    std::ifstream manifest(CK_MANIFEST);
    for (std::string line; std::getline(manifest, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');)
            fields.push_back(field.substr(field.find_first_not_of(' ')));
        if (fields.size() >= 3 && fields[1].rfind("mp3", 0) == 0)
            lengths[fields[0].substr(0, fields[0].find_last_not_of(' ') + 1)] =
                std::atof(fields[2].c_str());
    }
    return lengths;
}

struct DeadTime {
    double roundSeconds = 0, deadSeconds = 0, longest = 0;
    int longStretches = 0;
    double stretch = 0;

    void add(bool dead) {
        roundSeconds += kFrame;
        if (dead) {
            stretch += kFrame;
            deadSeconds += kFrame;
            return;
        }
        end();
    }
    void end() {
        longest = std::max(longest, stretch);
        longStretches += stretch > 1;
        stretch = 0;
    }
};

void BM_RoundDeadTime(benchmark::State& state) {
    auto folder = std::filesystem::temp_directory_path() / "cupcake-bench-dead-time";
    const std::map<std::string, double> lengths = soundLengths();
    DeadTime dead;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        const std::string window = std::to_string(kWidth) + "x" + std::to_string(kHeight);
        host::ParseResult parsed = host::parseOptions(std::vector<std::string>{
            "--headless", "--autoplay", "--mute", "--flavor", "3", "--window", window, "--assets",
            CK_TEST_ASSETS, "--data-dir", (folder / "data").string(), "--screenshots",
            (folder / "screenshots").string()});
        host::ScriptResult script =
            host::parseScript(autoplay::autoplayScript(3, kWidth, kHeight), "autoplay");
        if (!parsed.ok() || !script.ok() || lengths.empty()) {
            state.SkipWithError("the autoplay round does not start");
            return;
        }
        // At the start of each frame: draws what the child sees and compares it.
        static int marker;
        size_t previousPicture = 0;
        double now = 0, soundUntil = 0;
        engine::Director* director = engine::Director::getInstance();
        director->getScheduler()->scheduleUpdate(
            &marker,
            [&](float) {
                director->drawScene();
                std::vector<uint8_t> pixels = engine::Window::readPixels(0, 0, kWidth, kHeight);
                size_t picture = std::hash<std::string_view>()(std::string_view(
                    reinterpret_cast<const char*>(pixels.data()), pixels.size()));
                // The sounds started since the last frame (the list is emptied each frame).
                engine::AudioEngine* audio = engine::AudioEngine::getInstance();
                for (const std::string& effect : audio->startedEffects()) {
                    auto length = lengths.find(effect);
                    soundUntil = std::max(soundUntil,
                                          now + (length == lengths.end() ? 0 : length->second));
                }
                audio->clearStartedSounds();
                dead.add(picture == previousPicture && now >= soundUntil);
                previousPicture = picture;
                now += kFrame;
            },
            false);
        AppDelegate app;
        host::Host game(parsed.options);
        game.run(app, std::move(script.script));
        dead.end();
    }
    state.counters["round_s"] = dead.roundSeconds;
    state.counters["dead_s"] = dead.deadSeconds;
    state.counters["longest_dead_s"] = dead.longest;
    state.counters["dead_over_1s"] = dead.longStretches;
}

}  // namespace

BENCHMARK(BM_RoundDeadTime)->Iterations(1)->Unit(benchmark::kSecond);
