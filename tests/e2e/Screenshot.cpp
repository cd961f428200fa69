/*
 * Copies a decoded picture into SDL colours once, then answers lookups counted from the lower-left
 * corner.
 */
#include "tests/e2e/Screenshot.h"

#include "tests/support/Pixels.h"

namespace e2e {

Screenshot::Screenshot(const std::string& path) {
    testsupport::Pixels read = testsupport::readPicture(path);
    width_ = read.width;
    height_ = read.height;
    pixels_.reserve(static_cast<size_t>(width_) * height_);
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            engine::Color4B c = read.at(column, row);
            pixels_.push_back({c.r, c.g, c.b, c.a});
        }
    }
}

SDL_Color Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    // Rows are stored top first, so y is flipped: in a picture 960 high, y 0 reads row 959.
    return pixels_[static_cast<size_t>(height_ - 1 - y) * width_ + x];
}

}  // namespace e2e
