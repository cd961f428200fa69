#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/TextAlignment.h"

namespace engine::detail {

// An opened font at one pixel size; defined by the backend.
struct FontFace;

// Text turned into pixels: white, straight (not premultiplied) alpha, top row first.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width x height x 4
};

// What labels need to turn TrueType text into pixels. The backend lives in
// render/sdl/. Main thread only.
class FontRasterizer {
  public:
    virtual ~FontRasterizer() = default;

    // The font file at `fullPath` and `pixelSize`, opened once and kept for the
    // process; null with `error` set when it cannot be opened.
    virtual FontFace* openFont(const std::string& fullPath, int pixelSize, std::string& error) = 0;
    // Renders UTF-8 `text`, one line per "\n", wrapped at `wrapWidth` pixels when
    // it is positive, the lines aligned as `alignment` says. False with `error`.
    virtual bool renderText(FontFace* font, const std::string& text, int wrapWidth,
                            TextHAlignment alignment, TextImage& image, std::string& error) = 0;
};

// The process's font rasterizer, made on first use.
FontRasterizer& fontRasterizer();

}  // namespace engine::detail
