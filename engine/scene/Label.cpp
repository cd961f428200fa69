/*
 * Turns text into a texture that the Sprite base shows. render() asks the rasterizer for an image
 * of the wrapped text, copies it into a pixel buffer the size of the box and makes a texture of
 * the result. initWithTTF() opens the font once; the setters change one property each and render
 * again with that same font. A missing font, empty text or a failed step in render() ends in
 * showNothing(), so the label stays usable.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

// Opens `fontFile` at `pixelSize` (kept by the rasterizer); null with a log line on failure.
detail::FontFace* openFont(const std::string& fontFile, int pixelSize) {
    std::string path = FileSystem::getInstance().fullPathForFilename(fontFile);
    if (path.empty()) {
        logWarning("Label: font file %s not found; the label is empty", fontFile.c_str());
        return nullptr;
    }
    std::string error;
    detail::FontFace* font = detail::fontRasterizer().openFont(path, pixelSize, error);
    if (!font)
        logWarning("Label: cannot open font %s: %s; the label is empty", path.c_str(),
                   error.c_str());
    return font;
}

// Where a span of `inner` starts inside `outer` (may be negative: cut off).
int alignedOffset(int outer, int inner, int alignment) {
    // Serves both directions, so the horizontal and vertical enums must agree on 1 for centred and
    // 2 for the far edge. In a box of 100, a span of 40 starts at 30 or 60; a centred span of 120
    // starts at -10.
    switch (alignment) {
        case 1:
            return (outer - inner) / 2;
        case 2:
            return outer - inner;
        default:
            return 0;
    }
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    auto* label = new Label();
    // The result can be ignored: initWithTTF() returns true even when no font could be opened.
    label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment) {
    Sprite::init();
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    // Fonts open at whole pixel sizes: 12.5 becomes 13, while 0.4 becomes 0 and is refused.
    int pixelSize = static_cast<int>(std::lround(fontSize));
    if (pixelSize > 0) {
        font_ = openFont(fontFile, pixelSize);
    } else {
        logWarning("Label: font size %g is not positive; the label is empty",
                   static_cast<double>(fontSize));
    }
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    render();
}

void Label::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    render();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    render();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    render();
}

void Label::draw(Renderer* renderer, const AffineTransform& transform) {
    // The count before drawing is the index of the label's first quad. When the sprite queues
    // nothing, full resolution is not asked for, so an empty label leaves the rest of the frame as
    // it was.
    size_t first = renderer->queuedCount();
    Sprite::draw(renderer, transform);
    if (renderer->queuedCount() > first)
        renderer->askFullResolutionFrom(first);
}

void Label::showNothing() {
    setTexture(static_cast<Texture*>(nullptr));
    setContentSize(dimensions_);
}

void Label::render() {
    if (!font_ || text_.empty()) {
        showNothing();
        return;
    }
    int wrapWidth = std::max(0, static_cast<int>(dimensions_.width));
    detail::TextImage text;
    std::string error;
    if (!detail::fontRasterizer().renderText(font_, text_, wrapWidth, hAlignment_, text, error)) {
        logWarning("Label: cannot render \"%s\": %s", text_.c_str(), error.c_str());
        showNothing();
        return;
    }
    // Each side without a box size falls back to the text's own on its own; fractions are cut, so
    // a width of 100.7 gives 100 pixels.
    int boxW = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) : text.width;
    int boxH = dimensions_.height > 0 ? static_cast<int>(dimensions_.height) : text.height;
    int dx = alignedOffset(boxW, text.width, static_cast<int>(hAlignment_));
    int dy = alignedOffset(boxH, text.height, static_cast<int>(vAlignment_));

    // Zeroed, so what the text does not cover stays fully transparent.
    std::vector<uint8_t> pixels(static_cast<size_t>(boxW) * boxH * 4, 0);
    // The bounds keep to the overlap of box and text, so no index leaves either buffer. With a box
    // height of 100 and a centred text of 120, dy is -10: y runs from 0 to 99 and reads text rows
    // 10 to 109.
    for (int y = std::max(0, dy); y < std::min(boxH, dy + text.height); ++y) {
        const uint8_t* row = text.rgba.data() + static_cast<size_t>(y - dy) * text.width * 4;
        for (int x = std::max(0, dx); x < std::min(boxW, dx + text.width); ++x) {
            std::copy_n(row + (x - dx) * 4, 4, &pixels[(static_cast<size_t>(y) * boxW + x) * 4]);
        }
    }
    premultiplyAlpha(pixels.data(), pixels.size() / 4);
    Texture* texture = Texture::createWithPixels(pixels.data(), boxW, boxH);
    if (!texture) {
        showNothing();
        return;
    }
    setTexture(texture);
}

}  // namespace engine
