/*
 * Turns a decoded favorite into the smaller picture one frame look needs, with the window's shape
 * cut into its alpha. makeThumbnail() picks the size, scales, then has cutToShape() multiply the
 * pixels by the shape's alpha at the matching place. A WindowShape decodes its file on first use
 * and does not change afterwards, so thumbnails made on several threads can share one.
 */
#include "share/FavThumbnail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/ImageScaling.h"

using namespace engine;

namespace {

// The shape's alpha (0..1) at `x`, `y` (its pixels, from the top-left), sampled
// between pixels; nothing outside it.
float coverageAt(const DecodedImage& shape, float x, float y) {
    if (x < 0 || y < 0 || x > static_cast<float>(shape.width) ||
        y > static_cast<float>(shape.height))
        return 0;
    // Pixel centers lie at halves: x = 2.5 falls on pixel 2 alone, x = 3 halfway between 2 and 3.
    // The clamp repeats the edge pixels in the outer half pixel.
    float sx = std::clamp(x - 0.5f, 0.f, static_cast<float>(shape.width - 1));
    float sy = std::clamp(y - 0.5f, 0.f, static_cast<float>(shape.height - 1));
    auto x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
    int x1 = std::min(x0 + 1, shape.width - 1), y1 = std::min(y0 + 1, shape.height - 1);
    float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
    auto alpha = [&shape](int px, int py) {
        return static_cast<float>(
            shape
                .pixels[(static_cast<size_t>(py) * shape.width + static_cast<size_t>(px)) * 4 + 3]);
    };
    float top = alpha(x0, y0) + (alpha(x1, y0) - alpha(x0, y0)) * fx;
    float bottom = alpha(x0, y1) + (alpha(x1, y1) - alpha(x0, y1)) * fx;
    return (top + (bottom - top) * fy) / 255;
}

// Multiplies `thumbnail` (premultiplied) by the window's shape, placed over the
// picture as the frame places it.
void cutToShape(DecodedImage& thumbnail, const FrameWindow& window) {
    const DecodedImage& shape = window.shape->picture();
    if (!shape.ok())
        return;
    // Frame points per thumbnail pixel, and the shape's pixel under the thumbnail's top-left.
    float perPixelX = static_cast<float>(thumbnail.pointWidth) * window.pictureScale /
                      static_cast<float>(thumbnail.width);
    float perPixelY = static_cast<float>(thumbnail.pointHeight) * window.pictureScale /
                      static_cast<float>(thumbnail.height);
    // Centers the picture on the shape: 300 points at scale 0.5 cover 150 of a shape 200 wide, so
    // left is 25. It is negative when the picture is wider, and what sticks out gets coverage 0.
    float left = (static_cast<float>(shape.width) -
                  static_cast<float>(thumbnail.pointWidth) * window.pictureScale) /
                 2;
    float top = (static_cast<float>(shape.height) -
                 static_cast<float>(thumbnail.pointHeight) * window.pictureScale) /
                    2 +
                window.shapeLift;
    // Most rows lie where the shape is opaque from side to side: they stay as they are.
    const std::vector<bool>& opaqueRows = window.shape->opaqueRows();
    // opaqueRows() tells nothing about what lies beyond the shape's sides, so rows are skipped
    // only when no sample falls outside them.
    bool withinSides = left >= 0 && left + perPixelX * static_cast<float>(thumbnail.width) <=
                                        static_cast<float>(shape.width);
    for (int y = 0; y < thumbnail.height; ++y) {
        float sy = top + (static_cast<float>(y) + 0.5f) * perPixelY;
        if (withinSides && sy >= 0.5f && sy <= static_cast<float>(shape.height) - 0.5f) {
            // The same two rows coverageAt() would mix: sy = 10.2 gives 9 and 10.
            auto above = static_cast<size_t>(sy - 0.5f);
            size_t below = std::min(above + 1, static_cast<size_t>(shape.height - 1));
            if (opaqueRows[above] && opaqueRows[below])
                continue;
        }
        uint8_t* row = thumbnail.pixels.data() + static_cast<size_t>(y) * thumbnail.width * 4;
        for (int x = 0; x < thumbnail.width; ++x) {
            float coverage =
                coverageAt(shape, left + (static_cast<float>(x) + 0.5f) * perPixelX, sy);
            if (coverage >= 1)
                continue;
            uint8_t* pixel = row + static_cast<size_t>(x) * 4;
            // All four channels, as the color is premultiplied: 200, 100, 0, 255 at coverage 0.5
            // becomes 100, 50, 0, 128.
            for (int c = 0; c < 4; ++c)
                pixel[c] = static_cast<uint8_t>(std::lround(pixel[c] * coverage));
        }
    }
}

}  // namespace

const DecodedImage& WindowShape::picture() {
    // Threads that come in meanwhile wait here for the one decoding. A failed decode is not tried
    // again and leaves no rows.
    std::call_once(decoded_, [this] {
        ImageLimits limits;  // the shape is one of the game's own small pictures
        picture_ = decodeImageFile(path_, limits);
        opaqueRows_.resize(static_cast<size_t>(picture_.ok() ? picture_.height : 0));
        for (size_t y = 0; y < opaqueRows_.size(); ++y) {
            const uint8_t* row =
                picture_.pixels.data() + y * static_cast<size_t>(picture_.width) * 4;
            bool opaque = true;
            for (int x = 0; x < picture_.width && opaque; ++x)
                opaque = row[x * 4 + 3] == 255;
            opaqueRows_[y] = opaque;
        }
    });
    return picture_;
}

const std::vector<bool>& WindowShape::opaqueRows() {
    picture();
    return opaqueRows_;
}

std::pair<int, int> thumbnailSize(int width, int height, float shownScale) {
    // 300 at a scale of 0.1f comes to slightly more than 30, which would round up to 31 without
    // the 1e-3.
    auto fit = [shownScale](int side) {
        // Rounded up, but not for what float arithmetic leaves over a whole pixel.
        double pixels = std::ceil(static_cast<double>(side) * shownScale - 1e-3);
        // A scale above 1 keeps the side as it is. `side` must be at least 1, or the bounds of
        // std::clamp would be reversed.
        return std::clamp(static_cast<int>(pixels), 1, side);
    };
    return {fit(width), fit(height)};
}

DecodedImage makeThumbnail(const DecodedImage& favorite, const FrameWindow& window,
                           float pixelsPerPoint) {
    float shown = window.pictureScale * window.largestFrameScale * pixelsPerPoint;
    auto [width, height] = thumbnailSize(favorite.width, favorite.height, shown);
    DecodedImage thumbnail = scaledDown(favorite, width, height);
    // The size in points stays the favorite's own however few pixels are left; cutToShape() reads
    // it, so it is set first.
    thumbnail.pointWidth = favorite.width;
    thumbnail.pointHeight = favorite.height;
    if (window.shape)
        cutToShape(thumbnail, window);
    return thumbnail;
}
