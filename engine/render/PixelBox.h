#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Rect.h"

namespace engine {

// A rectangle of whole pixels: of a framebuffer, as the GL scissor takes it
// (from the bottom-left), or of a picture (from its top-left).
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;

    // The whole pixels covering `pixels` (a rectangle in pixel units).
    static PixelBox covering(const Rect& pixels) {
        auto minX = static_cast<int>(std::floor(pixels.getMinX()));
        auto minY = static_cast<int>(std::floor(pixels.getMinY()));
        auto maxX = static_cast<int>(std::ceil(pixels.getMaxX()));
        auto maxY = static_cast<int>(std::ceil(pixels.getMaxY()));
        return {minX, minY, std::max(0, maxX - minX), std::max(0, maxY - minY)};
    }

    bool isEmpty() const { return width <= 0 || height <= 0; }

    PixelBox intersection(const PixelBox& other) const {
        int minX = std::max(x, other.x), minY = std::max(y, other.y);
        int maxX = std::min(x + width, other.x + other.width);
        int maxY = std::min(y + height, other.y + other.height);
        return {minX, minY, std::max(0, maxX - minX), std::max(0, maxY - minY)};
    }
};

}  // namespace engine
