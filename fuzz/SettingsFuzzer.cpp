// Feeds arbitrary bytes to the settings store as its file. Whatever the file
// holds, reading it, checking the declared kinds, reading every kind of value
// and writing the store back must neither crash, leak, recurse without bound
// nor grow the rewrite beyond the values kept.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/Settings.h"

namespace {

// One folder for the whole run, emptied before each input.
const std::string& folder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/settings-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        std::filesystem::remove_all(entry.path());
    std::string file = folder() + engine::Settings::kFileName;
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }

    engine::Settings settings(file);
    settings.expectKind("fileNumber", engine::Settings::Kind::Number);
    settings.expectKind("audioStatus", engine::Settings::Kind::Bool);
    for (const char* key : {"fileNumber", "audioStatus", "name", ""}) {
        settings.getBoolForKey(key);
        settings.getIntegerForKey(key);
        settings.getFloatForKey(key);
        settings.getDoubleForKey(key);
        settings.getStringForKey(key);
    }
    settings.setIntegerForKey("fileNumber", (settings.getIntegerForKey("fileNumber") & 0xffff) + 1);
    // Pretty-printing and replacing bad UTF-8 may triple what was read, no more.
    if (std::filesystem::file_size(file) > 3 * size + 64)
        std::abort();
    return 0;
}
