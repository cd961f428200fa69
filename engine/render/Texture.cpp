#include "engine/render/Texture.h"

#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/render/internal/GL.h"

namespace engine {

void premultiplyAlpha(uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) {
        uint8_t* p = rgba + i * 4;
        unsigned a = p[3];
        if (a == 255)
            continue;
        p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
        p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
        p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
    }
}

bool allOpaque(const uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) {
        if (rgba[i * 4 + 3] != 255)
            return false;
    }
    return true;
}

Texture::~Texture() {
    if (name_)
        glDeleteTextures(1, &name_);
}

Texture* Texture::createWithImageFile(const std::string& fullPath) {
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        log("Texture: cannot decode %s: %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log("Texture: cannot convert %s: %s", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int row = 0; row < rgba->h; ++row) {
        const auto* source = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch;
        std::copy(source, source + rgba->w * 4,
                  pixels.begin() + static_cast<ptrdiff_t>(row) * rgba->w * 4);
    }
    int width = rgba->w, height = rgba->h;
    SDL_FreeSurface(rgba);
    premultiplyAlpha(pixels.data(), pixels.size() / 4);
    Texture* texture = createWithPixels(pixels.data(), width, height);
    if (texture)
        texture->path_ = fullPath;
    return texture;
}

Texture* Texture::createWithPixels(const uint8_t* rgba, int width, int height) {
    auto* texture = new Texture();
    if (!texture->initWithPixels(rgba, width, height)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture* Texture::blank() {
    // Made once per process and kept (the GL context lives as long as the process).
    static Texture* white = nullptr;
    if (!white) {
        const uint8_t pixels[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255};
        white = createWithPixels(pixels, 2, 2);
        if (white)
            white->retain();
    }
    return white;
}

bool Texture::initWithPixels(const uint8_t* rgba, int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    width_ = width;
    height_ = height;
    opaque_ = allOpaque(rgba, static_cast<size_t>(width) * height);
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    setAntiAliasTexParameters();
    return name_ != 0;
}

void Texture::setAntiAliasTexParameters() {
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Texture::setAliasTexParameters() {
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Texture::updatePixels(const uint8_t* rgba) {
    opaque_ = allOpaque(rgba, static_cast<size_t>(width_) * height_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace engine
