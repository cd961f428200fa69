// The asset builder: turns the text sources under assets/ into the files the game loads.
//
//   asset_builder svg ROOT OUT WIDTH HEIGHT TEMPLATE [PARAMS...]   SVG template -> PNG / JPEG
//   asset_builder sound ROOT OUT RECIPE                            sound recipe -> MP3
//   asset_builder voice TEXT2WAVE OUT WORDS...                     spoken line -> MP3
//   asset_builder sheet OUT ASSET_DIR MANIFEST [PREFIX...]         labelled contact sheet
//
// ROOT is the source folder (assets/) that template, parameter and recipe paths are
// relative to. Outputs are written to a temporary name and renamed into place, so an
// interrupted build never leaves a half-written file behind.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/asset_builder/ContactSheet.h"
#include "tools/asset_builder/Manifest.h"
#include "tools/asset_builder/Mp3Writer.h"
#include "tools/asset_builder/Picture.h"
#include "tools/asset_builder/SoundRecipe.h"
#include "tools/asset_builder/Speech.h"
#include "tools/asset_builder/SvgTemplate.h"

namespace fs = std::filesystem;
using namespace assetbuilder;

namespace {

const char* kFont = "Comfortaa";

std::string temporaryFor(const std::string& out) {
    fs::path path(out);
    fs::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    // Keep the extension: the writers pick PNG or JPEG by it.
    return (path.parent_path() / ("." + path.stem().string() + ".part" + path.extension().string()))
        .string();
}

void commit(const std::string& temporary, const std::string& out) {
    fs::rename(temporary, out);
}

void checkText(const std::string& svg, const std::string& where) {
    if (svg.find("<text") == std::string::npos)
        return;
    size_t pos = 0;
    while ((pos = svg.find("font-family", pos)) != std::string::npos) {
        size_t start = svg.find_first_of("\"':", pos + 11);
        size_t end = start == std::string::npos ? start : svg.find_first_of("\"';", start + 1);
        std::string family =
            start == std::string::npos ? "" : trim(svg.substr(start + 1, end - start - 1));
        if (family != kFont)
            throw std::runtime_error(where + ": text must use font-family " + kFont + ", not '" +
                                     family + "'");
        pos = end;
    }
    requireFont(kFont);
}

int buildSvg(const std::vector<std::string>& args) {
    if (args.size() < 6)
        throw std::runtime_error("usage: svg ROOT OUT WIDTH HEIGHT TEMPLATE [PARAMS...]");
    const std::string& root = args[1];
    const std::string& out = args[2];
    int width = std::stoi(args[3]), height = std::stoi(args[4]);
    SvgTemplate source(root);
    source.set("W", args[3]);
    source.set("H", args[4]);
    for (size_t i = 6; i < args.size(); ++i)
        source.addParams(args[i]);
    std::string svg = source.expandFile(args[5]);
    checkText(svg, args[5]);
    Picture picture = Picture::fromSvg(svg, width, height);
    std::string temporary = temporaryFor(out);
    picture.save(temporary);
    commit(temporary, out);
    return 0;
}

int buildSound(const std::vector<std::string>& args) {
    if (args.size() != 4)
        throw std::runtime_error("usage: sound ROOT OUT RECIPE");
    std::string path = args[1] + "/" + args[3];
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    SoundRecipe recipe = SoundRecipe::parse(text.str(), args[3]);
    std::vector<float> samples = recipe.render();
    std::string temporary = temporaryFor(args[2]);
    writeMp3(temporary, samples, SoundRecipe::kSampleRate);
    commit(temporary, args[2]);
    return 0;
}

int buildVoice(const std::vector<std::string>& args) {
    if (args.size() < 4)
        throw std::runtime_error("usage: voice TEXT2WAVE OUT WORDS...");
    std::string text;
    for (size_t i = 3; i < args.size(); ++i)
        text += (text.empty() ? "" : " ") + args[i];
    std::vector<float> samples = speak(args[1], text, SoundRecipe::kSampleRate);
    std::string temporary = temporaryFor(args[2]);
    writeMp3(temporary, samples, SoundRecipe::kSampleRate);
    commit(temporary, args[2]);
    return 0;
}

int buildSheet(const std::vector<std::string>& args) {
    if (args.size() < 4)
        throw std::runtime_error("usage: sheet OUT ASSET_DIR MANIFEST [PREFIX...]");
    std::vector<ManifestEntry> entries = readManifest(args[3]);
    std::vector<std::string> prefixes(args.begin() + 4, args.end());
    std::string temporary = temporaryFor(args[1]);
    writeContactSheet(temporary, args[2], entries, prefixes);
    commit(temporary, args[1]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "svg")
            return buildSvg(args);
        if (!args.empty() && args[0] == "sound")
            return buildSound(args);
        if (!args.empty() && args[0] == "voice")
            return buildVoice(args);
        if (!args.empty() && args[0] == "sheet")
            return buildSheet(args);
        std::fprintf(stderr, "usage: asset_builder svg|sound|sheet ...\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "asset_builder: %s\n", e.what());
        return 1;
    }
}
