#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/PixelBox.h"

namespace engine {

// How large a picture may be before it is decoded: within the GPU's largest
// texture side and a budget of pixels (4 bytes each once decoded).
struct ImageLimits {
    int maxSide = 4096;
    size_t maxPixels = 4096u * 4096u;
};

// A picture decoded from a file: premultiplied RGBA, top row first; empty
// pixels and an error text when it could not be decoded.
struct DecodedImage {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    // The size in points it is drawn at when not its pixels (0 x 0): a picture
    // scaled down for where it is shown keeps the size of the file it came from.
    int pointWidth = 0;
    int pointHeight = 0;
    // The box of its pixels that hold anything (boxOfVisibleTexels), measured
    // where the pixels were decoded; none when not measured. Whoever changes the
    // pixels afterwards measures it again or resets it.
    std::optional<PixelBox> visibleTexels;
    std::string error;
    bool ok() const { return !pixels.empty(); }
};

// The width and height a PNG or JPEG file declares in its header (read
// without decoding it); none for a file that is not one or is cut short.
std::optional<std::pair<int, int>> readImageSize(const std::string& path);

// Checks the declared size against `limits`, then decodes the file and
// measures its visible texels.
// Safe on any thread: it touches only the file and the memory it returns
// (through SDL_image, whose per-format decoders the main thread has already
// initialised by loading the game's own pictures).
DecodedImage decodeImageFile(const std::string& path, const ImageLimits& limits);

// Sets `image.visibleTexels` from its pixels (none when it holds none).
void measureVisibleTexels(DecodedImage& image);

// Multiplies the colour channels of RGBA pixels by their alpha, in place.
void premultiplyAlpha(uint8_t* rgba, size_t pixelCount);

}  // namespace engine
