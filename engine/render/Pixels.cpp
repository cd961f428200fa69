/*
 * Works on tightly packed 8-bit RGBA rows: reverses their order, undoes alpha premultiplication
 * and finds the box around the non-zero pixels. The functions share no state, and the sizes passed
 * in must match the buffer.
 */
#include "engine/render/Pixels.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::vector<uint8_t> flippedRows(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> flipped(rgba.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgba.begin() + static_cast<ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<ptrdiff_t>((height - 1 - y) * row));
    }
    return flipped;
}

void unpremultiplyAlpha(uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount * 4; i += 4) {
        unsigned a = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // Adding a / 2 rounds to the nearest value: 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. The clamp below catches a colour larger than its alpha, which would otherwise
            // wrap in the cast to a byte.
            unsigned value = a == 0 ? 0 : (rgba[i + c] * 255u + a / 2) / a;
            rgba[i + c] = static_cast<uint8_t>(std::min(value, 255u));
        }
    }
}

PixelBox boxOfVisibleTexels(const uint8_t* rgba, int width, int height) {
    int minX = width, maxX = -1, minY = height, maxY = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        auto visible = [row](int x) {
            uint32_t texel;
            // Copying the four bytes into one word tests all channels at once without requiring
            // the pixels to be aligned for uint32_t.
            std::memcpy(&texel, row + static_cast<size_t>(x) * 4, sizeof texel);
            return texel != 0;
        };
        int first = 0;
        while (first < width && !visible(first))
            ++first;
        if (first == width)
            continue;
        // Only the texels right of what is known to be visible can widen the box.
        int last = width - 1;
        while (last > std::max(first, maxX) && !visible(last))
            --last;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    if (maxY < 0)
        return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace engine
