#pragma once

#include <string>
#include <vector>

#include "tools/asset_builder/Manifest.h"

namespace assetbuilder {

// Draws every picture of the manifest that lives in `assetDir` on one labelled sheet,
// grouped by folder, over a checkerboard so that transparency shows.
// `prefixes`: when not empty, only names starting with one of them are drawn.
// Throws std::runtime_error when a picture cannot be read or the sheet cannot be written.
void writeContactSheet(const std::string& outPath, const std::string& assetDir,
                       const std::vector<ManifestEntry>& entries,
                       const std::vector<std::string>& prefixes);

}  // namespace assetbuilder
