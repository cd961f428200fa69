#pragma once

#include <string>
#include <vector>

namespace assetbuilder {

// One line of assets/manifest.txt: a file of the built asset folder and how it is made.
struct ManifestEntry {
    std::string name;  // path below the asset folder, e.g. "start/btn_next.png"
    std::string kind;  // png, jpg, mp3, ttf, plist, json or txt
    std::string size;  // "WxH" for pictures, seconds ("1.5s") for sounds, "-" otherwise
    // "svg TEMPLATE [PARAMS...]", "sound RECIPE", "voice WORDS..." or "copy SOURCE"
    std::string recipe;
    int line = 0;  // line number in the manifest, for messages
};

// Reads the manifest; throws std::runtime_error with the line number on a malformed line.
// A line with {flavor} stands for one entry for each flavor of the flavors.txt beside it.
std::vector<ManifestEntry> readManifest(const std::string& path);

// The flavor names of a flavors.txt (one a line; blank lines and # comments skipped).
std::vector<std::string> readFlavors(const std::string& path);

// Splits "640x960" into its two numbers; returns false when it is not of that form.
bool parsePixelSize(const std::string& size, int& width, int& height);

// Splits text at runs of spaces.
std::vector<std::string> splitWords(const std::string& text);

// Removes leading and trailing white space.
std::string trim(const std::string& text);

}  // namespace assetbuilder
