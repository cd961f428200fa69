/*
 * Turns a PNG or JPEG file into premultiplied RGBA pixels. The size is first read from the file's
 * header and held against the limits, so an oversized picture is refused before SDL_image decodes
 * it. The decoded surface is then converted to packed RGBA, premultiplied and measured for its
 * visible texels. Failures come back as text in the image's error, with nothing logged, which lets
 * this run on a worker thread.
 */
#include "engine/render/ImageFile.h"

#include "engine/render/Pixels.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace engine {

namespace {

// Both formats store numbers with the highest byte first: 0x02 0x80 gives 640.
uint32_t bigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// PNG: the signature, then the IHDR chunk with width and height.
std::optional<std::pair<int, int>> pngSize(std::istream& file) {
    std::array<uint8_t, 24> head{};
    if (!file.read(reinterpret_cast<char*>(head.data()), head.size()))
        return std::nullopt;
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
        !std::equal(head.begin() + 12, head.begin() + 16, "IHDR"))
        return std::nullopt;
    // Width sits at byte 16, after the 8-byte signature and the chunk's 4-byte length and 4-byte
    // type; height follows at 20. Masking the top bit keeps the cast from turning negative.
    return std::pair<int, int>{static_cast<int>(bigEndian(&head[16], 4) & 0x7FFFFFFF),
                               static_cast<int>(bigEndian(&head[20], 4) & 0x7FFFFFFF)};
}

// A start-of-frame marker: the one segment that holds a JPEG's size.
bool isStartOfFrame(uint8_t marker) {
    // C4, C8 and CC lie inside the range but are not frame headers.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// JPEG: segments after the start-of-image marker up to the first start of frame.
std::optional<std::pair<int, int>> jpegSize(std::istream& file) {
    uint8_t bytes[2];
    if (!file.read(reinterpret_cast<char*>(bytes), 2) || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return std::nullopt;
    for (;;) {
        int prefix = file.get();
        int marker = file.get();
        while (marker == 0xFF)  // fill bytes
            marker = file.get();
        if (prefix != 0xFF || marker == EOF)
            return std::nullopt;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // markers without a length
        uint8_t length[2];
        if (!file.read(reinterpret_cast<char*>(length), 2))
            return std::nullopt;
        uint32_t size = bigEndian(length, 2);
        // The length counts its own two bytes, so a smaller value is malformed and would make the
        // skip below wrap around.
        if (size < 2)
            return std::nullopt;
        if (isStartOfFrame(static_cast<uint8_t>(marker))) {
            uint8_t frame[5];
            if (!file.read(reinterpret_cast<char*>(frame), 5))
                return std::nullopt;
            // The frame holds one precision byte, then height before width: 08 01 E0 02 80 returns
            // 640x480.
            return std::pair<int, int>{static_cast<int>(bigEndian(&frame[3], 2)),
                                       static_cast<int>(bigEndian(&frame[1], 2))};
        }
        // A length of 16 skips the 14 bytes left. Skipping past the end makes the next get()
        // return EOF, which ends the loop.
        file.seekg(size - 2, std::ios::cur);
    }
}

// The pixels of `surface` as RGBA bytes, rows top first and packed, written
// straight into `rgba` (one pass; pictures with a palette go through a
// converted copy).
bool convertToRgba(SDL_Surface* surface, std::vector<uint8_t>& rgba) {
    const int width = surface->w, height = surface->h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        // ABGR8888 names the packed 32-bit value; on a little-endian machine its bytes lie in
        // memory as R, G, B, A.
        return SDL_ConvertPixels(width, height, surface->format->format, surface->pixels,
                                 surface->pitch, SDL_PIXELFORMAT_ABGR8888, rgba.data(),
                                 width * 4) == 0;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!converted)
        return false;
    // Copied row by row because the surface's pitch may be wider than width * 4.
    for (int row = 0; row < height; ++row) {
        const auto* source =
            static_cast<const uint8_t*>(converted->pixels) + row * converted->pitch;
        std::copy(source, source + width * 4,
                  rgba.begin() + static_cast<ptrdiff_t>(row) * width * 4);
    }
    SDL_FreeSurface(converted);
    return true;
}

}  // namespace

void premultiplyAlpha(uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) {
        uint8_t* p = rgba + i * 4;
        unsigned a = p[3];
        if (a == 255)
            continue;
        // Adding 127 rounds to nearest: 10 at alpha 100 gives 1127 / 255 = 4, where plain division
        // would give 3.
        p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
        p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
        p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
    }
}

std::optional<std::pair<int, int>> readImageSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    if (auto size = pngSize(file))
        return size;
    // A file shorter than 24 bytes leaves the stream failed, and seekg would do nothing until that
    // is cleared.
    file.clear();
    file.seekg(0);
    return jpegSize(file);
}

void measureVisibleTexels(DecodedImage& image) {
    size_t bytes = static_cast<size_t>(std::max(image.width, 0)) *
                   static_cast<size_t>(std::max(image.height, 0)) * 4;
    // The scan trusts width and height, so the buffer must hold exactly that many bytes; otherwise
    // an earlier box is dropped too.
    if (!image.ok() || image.pixels.size() != bytes) {
        image.visibleTexels.reset();
        return;
    }
    image.visibleTexels = boxOfVisibleTexels(image.pixels.data(), image.width, image.height);
}

DecodedImage decodeImageFile(const std::string& path, const ImageLimits& limits) {
    DecodedImage image;
    auto size = readImageSize(path);
    if (!size) {
        image.error = "not a PNG or JPEG picture";
        return image;
    }
    auto [width, height] = *size;
    // The product is taken in size_t because two large sides can overflow an int: 70000 x 70000 is
    // 4.9 billion.
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide ||
        static_cast<size_t>(width) * static_cast<size_t>(height) > limits.maxPixels) {
        image.error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                      " is larger than allowed";
        return image;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        image.error = IMG_GetError();
        return image;
    }
    // The decoded size is the declared one; checked again all the same.
    if (loaded->w != width || loaded->h != height) {
        image.error = "the decoded size differs from the header's";
    } else if (!convertToRgba(loaded, image.pixels)) {
        image.error = SDL_GetError();
    } else {
        // The size must be set before measureVisibleTexels, which checks the buffer's length
        // against it.
        image.width = width;
        image.height = height;
        premultiplyAlpha(image.pixels.data(), image.pixels.size() / 4);
        measureVisibleTexels(image);
    }
    SDL_FreeSurface(loaded);
    return image;
}

}  // namespace engine
