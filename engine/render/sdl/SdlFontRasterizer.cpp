/*
 * Draws wrapped UTF-8 text with SDL_ttf and hands back tightly packed RGBA pixels. openFont finds
 * or opens the face for a path and size; renderText then draws with it, converts the surface and
 * copies the pixels out. If SDL_ttf does not start, construction still succeeds and openFont
 * reports the stored error. The rasterizer owns the faces, so callers hold plain pointers and must
 * not free them.
 */
#include "engine/render/sdl/SdlFontRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace engine::detail {

// The SDL_ttf handle behind the pointers that openFont returns, kept out of the header. It does
// not close its font; the rasterizer's destructor does.
struct FontFace {
    TTF_Font* font = nullptr;
};

namespace {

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

}  // namespace

SdlFontRasterizer::SdlFontRasterizer() {
    started_ = TTF_WasInit() || TTF_Init() == 0;
    // Copied now, because later SDL calls can overwrite the shared error text.
    if (!started_)
        startError_ = std::string("cannot start the font renderer: ") + TTF_GetError();
}

SdlFontRasterizer::~SdlFontRasterizer() {
    for (auto& entry : fonts_)
        TTF_CloseFont(entry.second->font);
}

FontFace* SdlFontRasterizer::openFont(const std::string& fullPath, int pixelSize,
                                      std::string& error) {
    // An SDL_ttf font carries its size, so one file at 16 and at 24 pixels makes two entries.
    auto key = std::make_pair(fullPath, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second.get();
    if (!started_) {
        error = startError_;
        return nullptr;
    }
    // SDL_ttf takes points at 72 DPI by default, where one point is one pixel, so the size goes in
    // unchanged.
    TTF_Font* font = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!font) {
        error = TTF_GetError();
        return nullptr;
    }
    auto face = std::make_unique<FontFace>(FontFace{font});
    // Taken before the move empties face. The object is on the heap, so its address holds as the
    // map grows.
    FontFace* opened = face.get();
    fonts_[key] = std::move(face);
    return opened;
}

bool SdlFontRasterizer::renderText(FontFace* face, const std::string& text, int wrapWidth,
                                   TextHAlignment alignment, TextImage& image,
                                   std::string& error) {
    // The alignment is stored in the font, which labels may share, so it is set before every
    // drawing.
    TTF_SetFontWrappedAlign(face->font, wrappedAlign(alignment));
    // A wrap width of 0, used for negative values too, breaks lines only at newlines. The text is
    // white, so the glyph shapes lie in the alpha.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(face->font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    // ABGR8888 names the order inside a 32-bit value; on a little-endian machine the bytes lie as
    // R, G, B, A.
    SDL_Surface* rgba =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (!rgba) {
        error = TTF_GetError();
        return false;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    size_t row = static_cast<size_t>(rgba->w) * 4;
    // A surface row may be padded, so row y is read at y * pitch but written at y * row.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* source = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy_n(source, row, image.rgba.data() + y * row);
    }
    SDL_FreeSurface(rgba);
    return true;
}

FontRasterizer& fontRasterizer() {
    // Never destroyed: labels that die at process exit may still ask for it.
    static auto* rasterizer = new SdlFontRasterizer();
    return *rasterizer;
}

}  // namespace engine::detail
