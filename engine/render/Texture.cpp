/*
 * Turns image files, decoded pictures or raw RGBA bytes into GL textures, and records what later
 * drawing needs to know without reading the GPU: size, opacity and the box of visible texels. A
 * file passes through decoding, then the pixel upload, and only then gets its path, visible box
 * and size in points. Failure at any step comes back as null. New textures are autoreleased, so a
 * caller retains what it keeps. Uploads and filter changes leave the texture bound.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/Pixels.h"
#include "engine/render/internal/GL.h"

namespace engine {

bool allOpaque(const uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) {
        // Alpha is the fourth byte of a pixel: for pixel 2 that is byte 2 * 4 + 3 = 11.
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
    DecodedImage image = decodeImageFile(fullPath, imageLimits());
    if (!image.ok()) {
        logWarning("Texture: cannot decode %s: %s", fullPath.c_str(), image.error.c_str());
        return nullptr;
    }
    return createWithDecodedImage(image, fullPath);
}

Texture* Texture::createWithDecodedImage(const DecodedImage& image, const std::string& fullPath) {
    if (!image.ok())
        return nullptr;
    Texture* texture = createWithPixels(image.pixels.data(), image.width, image.height);
    if (!texture)
        return nullptr;
    texture->path_ = fullPath;
    // Uses the box the decoder supplied, if there is one, and otherwise scans the pixels for it.
    texture->visibleTexels_ =
        image.visibleTexels ? *image.visibleTexels
                            : boxOfVisibleTexels(image.pixels.data(), image.width, image.height);
    // Without both point sizes the content size stays at one point per pixel, as initWithPixels
    // set it.
    if (image.pointWidth > 0 && image.pointHeight > 0)
        texture->setContentSize(
            {static_cast<float>(image.pointWidth), static_cast<float>(image.pointHeight)});
    return texture;
}

ImageLimits Texture::imageLimits() {
    static GLint maxSide = 0;  // asked once a GL context is current
    // Asked again on later calls until GL gives a positive answer, so the fallback below is not
    // stored.
    if (maxSide <= 0)
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    ImageLimits limits;
    limits.maxSide = maxSide > 0 ? maxSide : 2048;  // the least a GLES2 GPU is expected to offer
    limits.maxPixels = size_t{16} * 1024 * 1024;
    return limits;
}

Texture* Texture::createWithPixels(const uint8_t* rgba, int width, int height) {
    auto* texture = new Texture();
    if (!texture->initWithPixels(rgba, width, height)) {
        // Not autoreleased yet, so it is deleted directly; the destructor frees the GL name if one
        // was made.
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
        // The extra reference outlives the autorelease. After a failure the pointer stays null and
        // the next call tries again.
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
    contentSize_ = {static_cast<float>(width), static_cast<float>(height)};
    // Widened before multiplying, since a large width times height could overflow an int.
    opaque_ = allOpaque(rgba, static_cast<size_t>(width) * height);
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GLES2 requires clamping for sides that are not powers of two; such a texture would otherwise
    // sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    setAntiAliasTexParameters();
    return name_ != 0;
}

void Texture::setAntiAliasTexParameters() {
    glBindTexture(GL_TEXTURE_2D, name_);
    // GL's default minifying filter expects mipmaps, and none are uploaded, so a filter without
    // them must be set before drawing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Texture::setAliasTexParameters() {
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Texture::updatePixels(const uint8_t* rgba) {
    visibleTexels_.reset();  // the new pixels may hold anything anywhere
    // Must follow the new pixels: a stale true would let a translucent picture be drawn without
    // blending.
    opaque_ = allOpaque(rgba, static_cast<size_t>(width_) * height_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Overwrites the existing storage, so `rgba` must hold width_ * height_ * 4 bytes.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace engine
