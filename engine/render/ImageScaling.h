#pragma once

#include "engine/render/ImageFile.h"

namespace engine {

// `image` scaled down to `width` x `height` pixels with a box filter: each new
// pixel is the average of the source area it covers (fractions of pixels at its
// edges weighted by how much of them it covers), which is right for
// premultiplied pixels and keeps fine detail from shimmering. A size not below
// the image's in both directions gives an unchanged copy: it never enlarges.
// The result keeps the size in points of the source (pointWidth, pointHeight),
// so it is drawn as large as the source would be. Safe on any thread.
DecodedImage scaledDown(const DecodedImage& image, int width, int height);

}  // namespace engine
