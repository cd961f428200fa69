#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// RGBA rows in the other order (GL reads bottom row first, files and callers
// want the top row first).
std::vector<uint8_t> flippedRows(const std::vector<uint8_t>& rgba, int width, int height);

// Divides the colour channels of premultiplied RGBA pixels by their alpha, in
// place (rounded; fully transparent pixels become transparent black).
void unpremultiplyAlpha(uint8_t* rgba, size_t pixelCount);

}  // namespace engine
