// Every file of the manifest is in the built asset folder, decodes with the library the
// game loads it with, and has the size the manifest gives.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/assets/AssetFiles.h"

namespace fs = std::filesystem;
using assetbuilder::ManifestEntry;
using assettest::builtPath;
using assettest::manifest;

namespace {

// The mixer is opened at this rate and seconds() divides by it, so the two have to stay the same
// number.
constexpr int kRate = 44100;
constexpr double kMaxPeak = 0.891;        // -1 dBFS
constexpr double kEdgeSilence = 0.01;     // -40 dBFS
constexpr double kLengthTolerance = 0.1;  // seconds: MP3 adds encoder delay and padding
// The one sound treated as music: it is excused from the silent-ends check and measured against
// the effects instead of among them.
const char* kMusic = "sound/funny-sunny-day.mp3";

// The pointers lead into the manifest's own entries and keep its order. A kind that no entry has
// gives an empty list, and a loop over that checks nothing.
std::vector<const ManifestEntry*> entriesOfKind(const std::string& kind) {
    std::vector<const ManifestEntry*> found;
    for (const ManifestEntry& entry : manifest())
        if (entry.kind == kind)
            found.push_back(&entry);
    return found;
}

// Decoded mono samples of a sound, scaled to -1..1.
struct Decoded {
    std::vector<float> samples;
    double seconds() const { return double(samples.size()) / kRate; }
    double peak() const {
        float p = 0;
        for (float v : samples)
            p = std::max(p, std::fabs(v));
        return p;
    }
    // The highest peak within the first or last `seconds`. Counting backwards, i = 0 is the last
    // sample. At 44100 Hz, 0.002 s is 88 samples; a sound shorter than the span is searched whole.
    double edge(bool atStart, double seconds) const {
        size_t n = std::min(samples.size(), size_t(seconds * kRate));
        float p = 0;
        for (size_t i = 0; i < n; ++i)
            p = std::max(p, std::fabs(samples[atStart ? i : samples.size() - 1 - i]));
        return p;
    }
    // RMS of the sounding part: 20 ms windows within 40 dB of the loudest one.
    double loudness() const {
        const size_t window = kRate / 50;
        std::vector<double> energies;
        // Only whole windows of 882 samples count and a shorter tail is dropped. Adding to i,
        // rather than subtracting from the unsigned size, keeps a sound shorter than one window
        // from wrapping round; it gives no windows and a loudness of 0.
        for (size_t i = 0; i + window <= samples.size(); i += window) {
            double e = 0;
            for (size_t j = i; j < i + window; ++j)
                e += double(samples[j]) * samples[j];
            energies.push_back(e / window);
        }
        double loudest = energies.empty() ? 0 : *std::max_element(energies.begin(), energies.end());
        double sum = 0;
        int used = 0;
        // The windows hold mean squares, where 40 dB is a factor of 1e-4. With a loudest window of
        // 0.04, those above 0.000004 count, so pauses do not pull the average down. The comparison
        // is strict, so pure silence uses no window and the division below is skipped.
        for (double e : energies)
            if (e > loudest * 1e-4) {
                sum += e;
                ++used;
            }
        return used ? std::sqrt(sum / used) : 0;
    }
};

double toDb(double v) {
    return 20 * std::log10(std::max(v, 1e-9));
}

class AssetFilesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a driver already set in the environment. This has to come before
        // SDL_Init, which picks the audio driver.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Mix_LoadWAV converts what it loads to the format of the open device, so this line
        // decides what decode() gets: 16-bit mono at kRate. Without an open device no sound loads.
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(TTF_Init(), 0);
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }
    static void TearDownTestSuite() {
        // The libraries built on SDL are shut down before SDL itself.
        IMG_Quit();
        TTF_Quit();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // False means that the file did not load or that the device runs at another rate. In the
    // second case `out` is filled, but its seconds() would be wrong.
    static bool decode(const std::string& name, Decoded& out) {
        Mix_Chunk* chunk = Mix_LoadWAV(builtPath(name).c_str());
        if (!chunk)
            return false;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        // alen counts bytes: 176400 bytes of 16-bit mono are 88200 frames, or 2 seconds. Should
        // the device have more channels, the loop below keeps the first one of each frame.
        size_t frames = chunk->alen / sizeof(Sint16) / size_t(channels);
        out.samples.resize(frames);
        for (size_t i = 0; i < frames; ++i)
            out.samples[i] = pcm[i * size_t(channels)] / 32768.f;
        // The samples have been copied and scaled by now, so nothing in `out` points into the
        // chunk.
        Mix_FreeChunk(chunk);
        return rate == kRate;
    }
};

TEST_F(AssetFilesTest, ManifestIsWellFormed) {
    const std::set<std::string> kinds = {"png", "jpg", "mp3", "ttf", "plist", "json", "txt"};
    std::set<std::string> names;
    ASSERT_FALSE(manifest().empty());
    for (const ManifestEntry& entry : manifest()) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " is listed twice";
        EXPECT_TRUE(kinds.count(entry.kind)) << entry.name << ": unknown kind " << entry.kind;
        std::string ext = fs::path(entry.name).extension().string();
        // The extension must equal the kind, letter case included. Only json has a second
        // spelling, the one the armature file uses.
        bool named = ext == "." + entry.kind || (entry.kind == "json" && ext == ".ExportJson");
        EXPECT_TRUE(named) << entry.name << " is not named for its kind";
        // Names are relative to the asset folder; a ".." or a leading slash would lead out of it.
        EXPECT_EQ(entry.name.find(".."), std::string::npos) << entry.name;
        EXPECT_NE(entry.name[0], '/') << entry.name;
    }
}

TEST_F(AssetFilesTest, EveryListedFileIsBuiltAndNothingElse) {
    for (const ManifestEntry& entry : manifest())
        EXPECT_TRUE(fs::is_regular_file(builtPath(entry.name))) << entry.name << " is not built";
    // The reverse direction: each regular file on disk needs an entry, so a leftover of a renamed
    // asset fails. The contact sheet is the one file allowed without an entry.
    for (const auto& item : fs::recursive_directory_iterator(CK_TEST_ASSETS)) {
        if (!item.is_regular_file())
            continue;
        // generic_string uses forward slashes on every platform, as the manifest's names do.
        std::string name = fs::relative(item.path(), CK_TEST_ASSETS).generic_string();
        if (name == "contact-sheet.png")
            continue;
        EXPECT_NE(assettest::findEntry(name), nullptr) << name << " is built but not listed";
    }
}

TEST_F(AssetFilesTest, PicturesDecodeAtTheirSize) {
    for (const char* kind : {"png", "jpg"}) {
        for (const ManifestEntry* entry : entriesOfKind(kind)) {
            int width = 0, height = 0;
            ASSERT_TRUE(assetbuilder::parsePixelSize(entry->size, width, height))
                << entry->name << ": size '" << entry->size << "' is not WxH";
            SDL_Surface* picture = IMG_Load(builtPath(entry->name).c_str());
            if (!picture) {
                ADD_FAILURE() << entry->name << " does not decode: " << IMG_GetError();
                continue;
            }
            EXPECT_EQ(picture->w, width) << entry->name;
            EXPECT_EQ(picture->h, height) << entry->name;
            if (std::string(kind) == "png") {
                // This looks at the pixel format, not at the pixels: an opaque picture with an
                // alpha channel passes, while a palette picture does not. JPEG has no alpha, so
                // only PNG is asked.
                EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(picture->format->format))
                    << entry->name << " has no alpha channel";
            }
            SDL_FreeSurface(picture);
        }
    }
}

TEST_F(AssetFilesTest, SoundsDecodeAtTheirLengthWithoutClipsOrClicks) {
    for (const ManifestEntry* entry : entriesOfKind("mp3")) {
        Decoded sound;
        if (!decode(entry->name, sound)) {
            ADD_FAILURE() << entry->name << " does not decode: " << Mix_GetError();
            continue;
        }
        ASSERT_FALSE(entry->size.empty());
        // For a sound the size field is its length in seconds, not WxH. atof reads empty text as
        // 0, hence the fatal check before it.
        double stated = std::atof(entry->size.c_str());
        EXPECT_NEAR(sound.seconds(), stated, kLengthTolerance) << entry->name;
        EXPECT_LT(sound.peak(), kMaxPeak)
            << entry->name << " peaks at " << toDb(sound.peak()) << " dBFS";
        if (entry->name == kMusic)
            continue;  // a loop: its ends join each other (checked below)
        EXPECT_LT(sound.edge(true, 0.002), kEdgeSilence) << entry->name << " starts with a click";
        EXPECT_LT(sound.edge(false, 0.01), kEdgeSilence) << entry->name << " ends with a click";
    }
}

// The tune loops: played end to start it goes on as it went, with no fade,
// no gap and no jump where it joins.
TEST_F(AssetFilesTest, TheTunesEndJoinsItsStart) {
    Decoded tune;
    ASSERT_TRUE(decode(kMusic, tune));
    const std::vector<float>& s = tune.samples;
    // More than a second is needed by what follows: the step search reads the first 44100 samples,
    // and s.size() - tenth would wrap round on a very short tune.
    ASSERT_GT(s.size(), size_t(kRate));
    const ManifestEntry* entry = assettest::findEntry(kMusic);
    ASSERT_NE(entry, nullptr);
    // Within one sample, far tighter than kLengthTolerance, which would let 4410 samples pass. A
    // stated 32 s must decode to 1411200 samples, give or take one.
    EXPECT_NEAR(double(s.size()), std::atof(entry->size.c_str()) * kRate, 1)
        << "decoding adds the encoder's delay or padding: a gap at every turn";
    // Does no bounds check: from + count must stay within the samples and count must not be 0.
    auto rms = [&](size_t from, size_t count) {
        double sum = 0;
        for (size_t i = from; i < from + count; ++i)
            sum += double(s[i]) * s[i];
        return std::sqrt(sum / double(count));
    };
    double loudness = tune.loudness();
    size_t tenth = kRate / 10;
    // A quarter of the amplitude is about 12 dB down, so a quiet passage passes but a fade or a
    // gap does not.
    EXPECT_GT(rms(s.size() - tenth, tenth), loudness / 4) << "the last tenth of a second fades";
    EXPECT_GT(rms(0, tenth), loudness / 4) << "the first tenth of a second is a gap";
    // The step across the seam is one the tune takes anywhere in its first second.
    float largestStep = 0;
    for (size_t i = 1; i < size_t(kRate); ++i)
        largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << "a click where the loop joins";
}

TEST_F(AssetFilesTest, EffectsShareOneLoudnessAndTheTuneIsQuieter) {
    std::vector<std::pair<std::string, double>> effects;
    // If the tune is not listed this stays at 0 dB, and the last check fails, since no effect's
    // level can lie above 0 dB.
    double music = 0;
    for (const ManifestEntry* entry : entriesOfKind("mp3")) {
        Decoded sound;
        ASSERT_TRUE(decode(entry->name, sound)) << entry->name;
        if (entry->name == kMusic)
            music = toDb(sound.loudness());
        else
            effects.emplace_back(entry->name, toDb(sound.loudness()));
    }
    ASSERT_FALSE(effects.empty());
    std::vector<double> levels;
    for (const auto& e : effects)
        levels.push_back(e.second);
    std::sort(levels.begin(), levels.end());
    // The median keeps one odd effect from shifting the level the others are held to. With an even
    // count it is the upper of the middle two. At a median of -18 dB, effects may lie from -22 to
    // -14 and the tune must be below -21.
    double median = levels[levels.size() / 2];
    for (const auto& e : effects)
        EXPECT_NEAR(e.second, median, 4.0) << e.first << " is not as loud as the other effects";
    EXPECT_LT(music, median - 3) << "the tune is not quieter than the effects";
}

TEST_F(AssetFilesTest, TheTuneIsLongAndPlaysAsMusic) {
    ASSERT_NE(assettest::findEntry(kMusic), nullptr) << "the background tune is not listed";
    // Opened through the mixer's music interface this time, not as a chunk as decode() does, so
    // the other way of loading is covered too.
    Mix_Music* music = Mix_LoadMUS(builtPath(kMusic).c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_GE(Mix_MusicDuration(music), 30.0);
    Mix_FreeMusic(music);
}

TEST_F(AssetFilesTest, FontsOpenAsComfortaaBold) {
    for (const ManifestEntry* entry : entriesOfKind("ttf")) {
        TTF_Font* font = TTF_OpenFont(builtPath(entry->name).c_str(), 25);
        if (!font) {
            ADD_FAILURE() << entry->name << " does not open: " << TTF_GetError();
            continue;
        }
        EXPECT_STREQ(TTF_FontFaceFamilyName(font), "Comfortaa") << entry->name;
        EXPECT_STREQ(TTF_FontFaceStyleName(font), "Bold") << entry->name;
        TTF_CloseFont(font);
    }
}

TEST_F(AssetFilesTest, PropertyListsJsonAndTextParse) {
    for (const ManifestEntry* entry : entriesOfKind("plist")) {
        assettest::PlistValue root;
        std::string error;
        EXPECT_TRUE(assettest::readPlist(builtPath(entry->name), root, error))
            << entry->name << ": " << error;
        // The root has to be a dictionary, since the property lists are read by looking up keys in
        // it.
        EXPECT_EQ(root.type, assettest::PlistValue::Type::Dict) << entry->name;
    }
    for (const ManifestEntry* entry : entriesOfKind("json")) {
        std::ifstream in(builtPath(entry->name));
        EXPECT_FALSE(nlohmann::json::parse(in, nullptr, false).is_discarded()) << entry->name;
    }
    // file_size throws for a file that is not there, so that fails the test as well as an empty
    // one does.
    for (const ManifestEntry* entry : entriesOfKind("txt"))
        EXPECT_GT(fs::file_size(builtPath(entry->name)), 0u) << entry->name;
}

}  // namespace
