#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/FontRasterizer.h"

namespace engine::detail {

// Renders text through SDL_ttf. Owns the fonts it opens (one per file and
// size) and keeps them for the process.
class SdlFontRasterizer : public FontRasterizer {
  public:
    SdlFontRasterizer();
    ~SdlFontRasterizer() override;

    FontFace* openFont(const std::string& fullPath, int pixelSize, std::string& error) override;
    bool renderText(FontFace* font, const std::string& text, int wrapWidth,
                    TextHAlignment alignment, TextImage& image, std::string& error) override;

  private:
    bool started_ = false;
    std::string startError_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> fonts_;
};

}  // namespace engine::detail
