#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/PixelBox.h"

namespace engine {

// RGBA rows in the other order (GL reads bottom row first, files and callers
// want the top row first).
std::vector<uint8_t> flippedRows(const std::vector<uint8_t>& rgba, int width, int height);

// Divides the colour channels of premultiplied RGBA pixels by their alpha, in
// place (rounded; fully transparent pixels become transparent black).
void unpremultiplyAlpha(uint8_t* rgba, size_t pixelCount);

// The smallest box of the RGBA pixels (rows top first) holding every pixel
// with a byte that is not zero; an empty box when all are zero. A pixel of
// zero bytes outside it is one that a premultiplied picture draws as nothing.
PixelBox boxOfVisibleTexels(const uint8_t* rgba, int width, int height);

}  // namespace engine
