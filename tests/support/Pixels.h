#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace testsupport {

// RGBA pixels of a picture, a canvas or a screenshot, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel in column x of row y counted from the top (transparent outside).
    engine::Color4B at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {0, 0, 0, 0};
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// The pixels of the PNG (or JPEG) file at `path`; none when it cannot be read.
Pixels readPicture(const std::string& path);

// Expects each channel of `actual` within `tolerance` of `expected` (a failure per channel).
void expectNear(engine::Color4B actual, engine::Color4B expected, int tolerance);

}  // namespace testsupport
