#include "engine/scene/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

bool ttfReady() {
    static bool ready = [] {
        if (TTF_WasInit() || TTF_Init() == 0)
            return true;
        log("Label: cannot start the font renderer: %s", TTF_GetError());
        return false;
    }();
    return ready;
}

// Opens `fontFile` at `pixelSize` once and keeps it; null with a log line on failure.
TTF_Font* openFont(const std::string& fontFile, int pixelSize) {
    static auto* fonts = new std::map<std::pair<std::string, int>, TTF_Font*>();
    std::string path = FileSystem::getInstance().fullPathForFilename(fontFile);
    if (path.empty()) {
        log("Label: font file %s not found; the label is empty", fontFile.c_str());
        return nullptr;
    }
    auto key = std::make_pair(path, pixelSize);
    auto it = fonts->find(key);
    if (it != fonts->end())
        return it->second;
    if (!ttfReady())
        return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        log("Label: cannot open font %s: %s; the label is empty", path.c_str(), TTF_GetError());
        return nullptr;
    }
    (*fonts)[key] = font;
    return font;
}

int wrappedAlign(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextHAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextHAlignment::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// Where a span of `inner` starts inside `outer` (may be negative: cut off).
int alignedOffset(int outer, int inner, int alignment) {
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
    int pixelSize = static_cast<int>(std::lround(fontSize));
    if (pixelSize > 0) {
        font_ = openFont(fontFile, pixelSize);
    } else {
        log("Label: font size %g is not positive; the label is empty",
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

void Label::showNothing() {
    setTexture(static_cast<Texture*>(nullptr));
    setContentSize(dimensions_);
}

void Label::render() {
    auto* font = static_cast<TTF_Font*>(font_);
    if (!font || text_.empty()) {
        showNothing();
        return;
    }
    int wrapWidth = std::max(0, static_cast<int>(dimensions_.width));
    TTF_SetFontWrappedAlign(font, wrappedAlign(hAlignment_));
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        font, text_.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
    SDL_Surface* text =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (!text) {
        log("Label: cannot render \"%s\": %s", text_.c_str(), TTF_GetError());
        showNothing();
        return;
    }
    int boxW = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) : text->w;
    int boxH = dimensions_.height > 0 ? static_cast<int>(dimensions_.height) : text->h;
    int dx = alignedOffset(boxW, text->w, static_cast<int>(hAlignment_));
    int dy = alignedOffset(boxH, text->h, static_cast<int>(vAlignment_));

    std::vector<uint8_t> pixels(static_cast<size_t>(boxW) * boxH * 4, 0);
    for (int y = std::max(0, dy); y < std::min(boxH, dy + text->h); ++y) {
        const auto* row = static_cast<const uint8_t*>(text->pixels) + (y - dy) * text->pitch;
        for (int x = std::max(0, dx); x < std::min(boxW, dx + text->w); ++x) {
            const uint8_t* source = row + (x - dx) * 4;
            std::copy_n(source, 4, &pixels[(static_cast<size_t>(y) * boxW + x) * 4]);
        }
    }
    SDL_FreeSurface(text);
    premultiplyAlpha(pixels.data(), pixels.size() / 4);
    Texture* texture = Texture::createWithPixels(pixels.data(), boxW, boxH);
    if (!texture) {
        showNothing();
        return;
    }
    setTexture(texture);
}

}  // namespace engine
