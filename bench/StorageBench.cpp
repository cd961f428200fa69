// Costs of the storage pieces the game touches at run time: one settings
// change (written through with fsync and an atomic rename) and reading a
// decoration catalogue of realistic size.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/storage/PropertyList.h"
#include "engine/storage/Settings.h"

namespace {

void settingsChange(benchmark::State& state) {
    char pattern[] = "/tmp/settings-bench-XXXXXX";
    std::string folder = mkdtemp(pattern);
    engine::Settings settings(folder + "/settings.json");
    for (int i = 0; i < 20; ++i)
        settings.setBoolForKey("flag" + std::to_string(i), true);
    int n = 0;
    for (auto _ : state)
        settings.setIntegerForKey("fileNumber", ++n);
    std::filesystem::remove_all(folder);
}
BENCHMARK(settingsChange)->Unit(benchmark::kMicrosecond);

// Twelve types of forty units each, three string keys per unit.
std::string catalogueText() {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (int type = 0; type < 12; ++type) {
        text += "<key>type" + std::to_string(type) + "</key><array>";
        for (int unit = 0; unit < 40; ++unit) {
            std::string name = "unit_" + std::to_string(unit) + ".png";
            text += "<dict><key>IconName</key><string>icon_" + name +
                    "</string><key>HSVBaseImageName</key><string>hsv_" + name +
                    "</string><key>ImageName</key><string>" + name + "</string></dict>";
        }
        text += "</array>";
    }
    return text + "</dict></plist>";
}

void catalogueRead(benchmark::State& state) {
    std::string text = catalogueText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::PropertyList::dictionaryFromString(text));
        engine::AutoreleasePool::current().drain();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(catalogueRead)->Unit(benchmark::kMicrosecond);

}  // namespace
