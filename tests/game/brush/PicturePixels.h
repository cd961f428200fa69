#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"
#include "tests/support/Pixels.h"

namespace testsupport {

// Pixels (tests/support/Pixels.h) here are premultiplied, as the canvases keep them.

// A texture of `width` x `height` whose straight (not premultiplied) colour is
// colour(x, y), x rightward and y downward from the top-left corner.
inline engine::Texture* makeTexture(int width, int height,
                                    const std::function<engine::Color4B(int, int)>& colour) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            engine::Color4B c = colour(x, y);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    engine::premultiplyAlpha(rgba.data(), rgba.size() / 4);
    return engine::Texture::createWithPixels(rgba.data(), width, height);
}

inline Pixels pixelsOf(engine::RenderTarget* canvas) {
    return {canvas->getPixelsWide(), canvas->getPixelsHigh(), canvas->readPixels()};
}

// What `sprite`'s picture looks like drawn alone into a transparent canvas of
// its own size (premultiplied, top row first).
inline Pixels pictureOf(engine::Sprite* sprite) {
    engine::Size size = sprite->getContentSize();
    engine::RefPtr<engine::RenderTarget> canvas =
        engine::RenderTarget::create(static_cast<int>(size.width), static_cast<int>(size.height));
    engine::RefPtr<engine::Sprite> copy =
        engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
    copy->setAnchorPoint({0, 0});
    canvas->begin();
    copy->visit(engine::Director::getInstance()->getRenderer());
    canvas->end();
    return pixelsOf(canvas.get());
}

// Counts the pixels of `actual` that differ from `expected(x, y)` by more than
// `tolerance` in a channel (x, y from the top-left), and describes the first.
inline int countMismatches(const Pixels& actual,
                           const std::function<engine::Color4B(int, int)>& expected, int tolerance,
                           std::string* first = nullptr) {
    int count = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            engine::Color4B a = actual.at(x, y), e = expected(x, y);
            if (std::abs(a.r - e.r) > tolerance || std::abs(a.g - e.g) > tolerance ||
                std::abs(a.b - e.b) > tolerance || std::abs(a.a - e.a) > tolerance) {
                if (count++ == 0 && first) {
                    *first = "at (" + std::to_string(x) + ", " + std::to_string(y) + "): got " +
                             std::to_string(a.r) + "," + std::to_string(a.g) + "," +
                             std::to_string(a.b) + "," + std::to_string(a.a) + " expected " +
                             std::to_string(e.r) + "," + std::to_string(e.g) + "," +
                             std::to_string(e.b) + "," + std::to_string(e.a);
                }
            }
        }
    }
    return count;
}

}  // namespace testsupport
