/*
 * Loads picture files into tightly packed RGBA bytes and compares colours channel by channel, so
 * that tests can check what was drawn.
 */
#include "tests/support/Pixels.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

namespace testsupport {

Pixels readPicture(const std::string& path) {
    Pixels pixels;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return pixels;
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the order Pixels::at
    // reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return pixels;
    pixels.width = rgba->w;
    pixels.height = rgba->h;
    pixels.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface row may be padded: pitch can exceed width * 4.
        std::memcpy(&pixels.rgba[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

void expectNear(engine::Color4B actual, engine::Color4B expected, int tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

}  // namespace testsupport
