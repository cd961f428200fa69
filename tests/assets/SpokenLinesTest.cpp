// The spoken lines: one for every hint picture, made by the speech synthesizer,
// and the WAV reading and resampling that bring its output into the build.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/assets/AssetFiles.h"
#include "tools/asset_builder/Speech.h"

namespace fs = std::filesystem;
using assetbuilder::ManifestEntry;

namespace {

// "hint/Stir the batter.png" -> "voice/stir_the_batter.mp3"
std::string lineOf(const std::string& hint) {
    std::string words = fs::path(hint).stem().string(), line;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char c : words)
        line += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "voice/" + line + ".mp3";
}

// Low byte first, as WAV files store numbers: 0x1234 is written as 34 12. put32 keeps that order
// by writing its low half first.
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A WAV file of 16-bit frames (interleaved channels), or of `bits` per sample.
std::string writeWav(const std::vector<int16_t>& samples, int channels, int rate, int bits = 16) {
    std::string body;
    for (int16_t s : samples)
        put16(body, static_cast<uint16_t>(s));
    std::string out = "RIFF";
    // The RIFF size leaves out the first 8 bytes: 36 for the rest of the header plus the samples.
    // Four samples take 8 bytes, which gives 44.
    put32(out, static_cast<uint32_t>(36 + body.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(channels));
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * channels * 2));
    put16(out, static_cast<uint16_t>(channels * 2));
    // Only this header field follows `bits`; the samples are written as 16-bit regardless, which
    // is enough to test that another depth is refused.
    put16(out, static_cast<uint16_t>(bits));
    out += "data";
    put32(out, static_cast<uint32_t>(body.size()));
    out += body;
    // The name depends only on the process id, so a second call overwrites the first file. Use and
    // remove one before writing the next.
    std::string path =
        (fs::temp_directory_path() / ("spoken-test-" + std::to_string(getpid()) + ".wav")).string();
    // The unnamed stream closes at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(path, std::ios::binary) << out;
    return path;
}

}  // namespace

TEST(SpokenLines, EveryHintIsSpokenByTheSynthesizer) {
    int hints = 0;
    for (const ManifestEntry& entry : assettest::manifest()) {
        if (entry.name.rfind("hint/", 0) != 0)
            continue;
        ++hints;
        const ManifestEntry* line = assettest::findEntry(lineOf(entry.name));
        ASSERT_NE(line, nullptr) << entry.name << " has no spoken line " << lineOf(entry.name);
        EXPECT_EQ(line->recipe.rfind("voice ", 0), 0u) << line->name;
    }
    // Without this count the test would pass on a manifest with no hints.
    EXPECT_GT(hints, 0);
}

TEST(SpokenLines, WavFilesAreReadAsMonoAndResampled) {
    int rate = 0;
    std::string stereo = writeWav({1000, 3000, -2000, -4000}, 2, 32000);
    std::vector<float> mono = assetbuilder::readWav(stereo, rate);
    EXPECT_EQ(rate, 32000);
    ASSERT_EQ(mono.size(), 2u);
    // Each frame becomes the mean of its channels: 1000 and 3000 give 2000, -2000 and -4000 give
    // -3000.
    EXPECT_FLOAT_EQ(mono[0], 2000 / 32768.f);
    EXPECT_FLOAT_EQ(mono[1], -3000 / 32768.f);
    fs::remove(stereo);

    std::vector<float> up = assetbuilder::resample(std::vector<float>(32000, 0.5f), 32000, 44100);
    EXPECT_EQ(up.size(), 44100u);
    // A constant input must stay constant to the last sample, which shows that the end does not
    // blend into zeros.
    EXPECT_FLOAT_EQ(up.back(), 0.5f);
    EXPECT_THROW(assetbuilder::resample(up, 0, 44100), std::runtime_error);

    std::string eightBit = writeWav({0, 0}, 1, 8000, 8);
    EXPECT_THROW(assetbuilder::readWav(eightBit, rate), std::runtime_error);
    fs::remove(eightBit);
    EXPECT_THROW(assetbuilder::readWav("/nonexistent.wav", rate), std::runtime_error);
}
