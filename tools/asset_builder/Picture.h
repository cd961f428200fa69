#pragma once

#include <cairo.h>

#include <string>

namespace assetbuilder {

// A cairo image surface (ARGB32, premultiplied); owns the surface.
class Picture {
  public:
    Picture() = default;
    explicit Picture(cairo_surface_t* surface) : surface_(surface) {}
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Picture(Picture&& other) noexcept : surface_(other.surface_) { other.surface_ = nullptr; }
    Picture& operator=(Picture&& other) noexcept;
    ~Picture();

    // Renders SVG text into a width x height picture (the document is fitted into it).
    // Throws std::runtime_error when the SVG cannot be parsed or rendered.
    static Picture fromSvg(const std::string& svg, int width, int height);
    // Loads a PNG or JPEG file (by extension); throws std::runtime_error on failure.
    static Picture load(const std::string& path);

    // Writes the picture as PNG (with alpha) or, for a .jpg/.jpeg path, as JPEG on white.
    void save(const std::string& path) const;

    cairo_surface_t* surface() const { return surface_; }
    int width() const;
    int height() const;

  private:
    static Picture loadJpeg(const std::string& path);
    void saveJpeg(const std::string& path) const;

    cairo_surface_t* surface_ = nullptr;
};

// True when `path` ends in .jpg or .jpeg.
bool isJpegPath(const std::string& path);

// Throws std::runtime_error unless fontconfig resolves `family` in bold to that very family
// (so text is drawn in it and not in a fallback font).
void requireFont(const std::string& family);

}  // namespace assetbuilder
