#pragma once

#include <string>

#include "engine/render/TextAlignment.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace detail {
struct FontFace;
}

// A line or block of TrueType text, drawn as a sprite (anchor at its centre).
//
// Without a box the content size is the text's own size, one line per "\n".
// With a box (`dimensions`) the text wraps at the box width, is aligned inside
// the box horizontally and vertically, anything beyond the box is cut off, and
// the content size is the box. A box of width w and height 0 wraps at w and
// takes the text's height.
//
// When a frame is drawn at a share of the window's pixels and scaled up, text
// asks to be drawn at the window's full resolution: the frame goes on at every
// pixel from the first label drawn (Renderer::askFullResolutionFrom), so text
// stays as sharp as at scale 1, and whatever is drawn after it, over it or not,
// keeps its place in the drawing order.
//
// The text is rendered white and tinted by the node colour (`setColor`) and
// opacity. The font size is in points (one point per pixel). Empty text is a
// valid, empty label (content size = the box, or zero). A font file that is
// missing or unreadable gives an empty label and one log line.
//
// Ownership: fonts are opened once per file and size and kept for the process
// by the font rasterizer (render/FontRasterizer.h).
class Label : public Sprite {
  public:
    // A label of `text` in the font file `fontFile` (found through the file system).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);

    // Replaces the text (re-rendered at once).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The wrapping box; a zero size means none.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    float getFontSize() const { return fontSize_; }
    // False when the font could not be opened (the label stays empty).
    bool hasFont() const { return font_ != nullptr; }

    Label() = default;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

  private:
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    // Renders the text into a new texture and takes its size (or the box).
    void render();
    void showNothing();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    detail::FontFace* font_ = nullptr;  // owned by the font rasterizer
};

}  // namespace engine
