#pragma once

#include <string>
#include <vector>

namespace assetbuilder {

// Encodes mono samples (-1..1) at `sampleRate` into an MP3 file; throws std::runtime_error.
void writeMp3(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace assetbuilder
