#include "tests/e2e/Screenshot.h"

#include <SDL_image.h>

namespace e2e {

Screenshot::Screenshot(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return;
    width_ = rgba->w;
    height_ = rgba->h;
    pixels_.reserve(static_cast<size_t>(width_) * height_);
    for (int row = 0; row < height_; ++row) {
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch;
        for (int column = 0; column < width_; ++column, p += 4)
            pixels_.push_back({p[0], p[1], p[2], p[3]});
    }
    SDL_FreeSurface(rgba);
}

SDL_Color Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    return pixels_[static_cast<size_t>(height_ - 1 - y) * width_ + x];
}

}  // namespace e2e
