#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/ImageFile.h"

// A favorite picture made for one look of a carousel frame: scaled down to the
// most pixels that look ever shows of it on this screen, with the shape of the
// frame's window (its rounded corners) in its alpha, so that it needs no
// clipping when drawn. Everything here runs on the texture cache's worker.

// The picture of a frame's window, decoded once, on first use, for every
// thumbnail of its look (thread-safe).
class WindowShape {
  public:
    explicit WindowShape(std::string fullPath) : path_(std::move(fullPath)) {}
    // The decoded picture (empty when it cannot be decoded: the corners stay square).
    const engine::DecodedImage& picture();
    // For each row of the picture, whether it is opaque from side to side.
    const std::vector<bool>& opaqueRows();

  private:
    std::string path_;
    std::once_flag decoded_;
    engine::DecodedImage picture_;
    std::vector<bool> opaqueRows_;
};

// How a favorite shows in one look of its frame.
struct FrameWindow {
    float pictureScale = 1;              // the picture's scale in the frame
    float largestFrameScale = 1;         // the frame's largest scale in this look
    std::shared_ptr<WindowShape> shape;  // the picture shows where the shape is opaque
    float shapeLift = 0;  // how far the shape's centre lies above the picture's, in frame points
};

// The pixels a picture of `width` x `height` is made at when it is drawn at
// most `shownScale` of its size: never more than its own.
std::pair<int, int> thumbnailSize(int width, int height, float shownScale);

// `favorite` scaled down for `window` on a screen of `pixelsPerPoint`, with the
// window's shape in its alpha; drawn at the favorite's size in points.
engine::DecodedImage makeThumbnail(const engine::DecodedImage& favorite, const FrameWindow& window,
                                   float pixelsPerPoint);
