/*
 * Converts pixel buffers between GL's conventions and those of picture files: row order and
 * premultiplied alpha.
 */
#include "engine/render/Pixels.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t> flippedRows(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> flipped(rgba.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With height 3, row 0 goes to row 2 and row 1 stays. `rgba` must hold at least width *
        // height * 4 bytes.
        std::copy_n(rgba.begin() + static_cast<ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<ptrdiff_t>((height - 1 - y) * row));
    }
    return flipped;
}

void unpremultiplyAlpha(uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount * 4; i += 4) {
        unsigned a = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // 101 at alpha 128 gives (25755 + 64) / 128 = 201. A channel above its alpha would
            // pass 255, so the result is capped.
            unsigned value = a == 0 ? 0 : (rgba[i + c] * 255u + a / 2) / a;
            rgba[i + c] = static_cast<uint8_t>(std::min(value, 255u));
        }
    }
}

}  // namespace engine
