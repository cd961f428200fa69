#include "engine/render/ImageScaling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// One source pixel's share of a new pixel.
struct Tap {
    int source;
    float weight;
};

// For each of `to` new pixels along an axis of `from` pixels, the source pixels
// it covers and their weights (summing to 1).
std::vector<std::vector<Tap>> boxTaps(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
    double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        double start = i * step, end = (i + 1) * step;
        for (auto s = static_cast<int>(std::floor(start)); s < end && s < from; ++s) {
            double covered = std::min<double>(end, s + 1) - std::max<double>(start, s);
            if (covered > 0)
                taps[static_cast<size_t>(i)].push_back({s, static_cast<float>(covered / step)});
        }
    }
    return taps;
}

// `value` rounded to the nearest byte, halves up, as std::lround and a clamp to 0..255 would
// give, without the library call per channel (which also keeps the loop from vectorising).
// The addition is in double so that no float rounding moves a value just under a half.
inline uint8_t roundedByte(float value) {
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    return static_cast<uint8_t>(static_cast<double>(value) + 0.5);
}

}  // namespace

DecodedImage scaledDown(const DecodedImage& image, int width, int height) {
    if (!image.ok() || width <= 0 || height <= 0 ||
        (width >= image.width && height >= image.height))
        return image;
    width = std::min(width, image.width);
    height = std::min(height, image.height);
    const auto columns = boxTaps(image.width, width);
    const auto rows = boxTaps(image.height, height);

    // Across first (every source row into `width` pixels), then down.
    std::vector<float> across(static_cast<size_t>(width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* source = image.pixels.data() + static_cast<size_t>(y) * image.width * 4;
        float* target = across.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (const Tap& tap : columns[static_cast<size_t>(x)]) {
                const uint8_t* pixel = source + static_cast<size_t>(tap.source) * 4;
                for (int c = 0; c < 4; ++c)
                    sum[c] += pixel[c] * tap.weight;
            }
            std::copy_n(sum, 4, target + static_cast<size_t>(x) * 4);
        }
    }

    DecodedImage scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.pointWidth = image.pointWidth > 0 ? image.pointWidth : image.width;
    scaled.pointHeight = image.pointHeight > 0 ? image.pointHeight : image.height;
    scaled.pixels.resize(static_cast<size_t>(width) * height * 4);
    const size_t rowFloats = static_cast<size_t>(width) * 4;
    std::vector<float> sum(rowFloats);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.f);
        for (const Tap& tap : rows[static_cast<size_t>(y)]) {
            const float* source = across.data() + static_cast<size_t>(tap.source) * rowFloats;
            for (size_t i = 0; i < rowFloats; ++i)
                sum[i] += source[i] * tap.weight;
        }
        uint8_t* target = scaled.pixels.data() + static_cast<size_t>(y) * rowFloats;
        for (size_t i = 0; i < rowFloats; ++i)
            target[i] = roundedByte(sum[i]);
    }
    return scaled;
}

}  // namespace engine
