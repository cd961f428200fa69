/*
 * Moves pictures between SVG text, image files and cairo surfaces, and checks that a font is
 * installed. fromSvg and load build a Picture that owns its surface, and save writes one out. The
 * path's extension decides between cairo's PNG functions and libjpeg. The JPEG code works row by
 * row, converting between three bytes per pixel and cairo's 32-bit words with alpha in the top
 * byte. requireFont touches no picture and only queries fontconfig.
 */
#include "tools/asset_builder/Picture.h"

#include <fontconfig/fontconfig.h>
#include <jpeglib.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace assetbuilder {

namespace {

constexpr int kJpegQuality = 90;

// Closes the file on every way out of a function, exceptions included. unique_ptr does not call it
// for a null pointer, so a failed fopen needs no special care.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File openFile(const std::string& path, const char* mode) {
    File file(std::fopen(path.c_str(), mode));
    if (!file)
        throw std::runtime_error("cannot open " + path);
    return file;
}

}  // namespace

// The comparison is case-sensitive, so "a.JPG" counts as not JPEG and is handled as PNG.
bool isJpegPath(const std::string& path) {
    auto endsWith = [&](const char* suffix) {
        std::string s = suffix;
        return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".jpg") || endsWith(".jpeg");
}

Picture& Picture::operator=(Picture&& other) noexcept {
    // Without this test a self-move would destroy the surface and then keep the pointer to it.
    if (this != &other) {
        if (surface_)
            cairo_surface_destroy(surface_);
        surface_ = other.surface_;
        other.surface_ = nullptr;
    }
    return *this;
}

Picture::~Picture() {
    if (surface_)
        cairo_surface_destroy(surface_);
}

// An empty or moved-from picture has no surface and reports 0 for both dimensions.
int Picture::width() const {
    return surface_ ? cairo_image_surface_get_width(surface_) : 0;
}
int Picture::height() const {
    return surface_ ? cairo_image_surface_get_height(surface_) : 0;
}

Picture Picture::fromSvg(const std::string& svg, int width, int height) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        std::string message = error ? error->message : "unknown error";
        if (error)
            g_error_free(error);
        throw std::runtime_error("SVG does not parse: " + message);
    }
    Picture picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(picture.surface_);
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // The context and the handle are released before the result is checked, so success and failure
    // share one cleanup. The error is a separate object and is still valid below.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        std::string message = error ? error->message : "unknown error";
        if (error)
            g_error_free(error);
        throw std::runtime_error("SVG does not render: " + message);
    }
    // Drawing must be complete before the pixels are read directly, as saveJpeg does.
    cairo_surface_flush(picture.surface_);
    return picture;
}

Picture Picture::load(const std::string& path) {
    if (isJpegPath(path))
        return loadJpeg(path);
    // cairo reports a failed read through the status of the surface it returns, not by a null
    // pointer. The picture already owns that surface, so the throw below frees it.
    Picture picture(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(picture.surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read PNG " + path);
    return picture;
}

Picture Picture::loadJpeg(const std::string& path) {
    File file = openFile(path, "rb");
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file.get());
    jpeg_read_header(&info, TRUE);
    // Must come after the header is read, which sets the default, and before decompression starts.
    // It makes a grey JPEG arrive as three bytes per pixel too, which the row buffer relies on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    int w = int(info.output_width), h = int(info.output_height);
    Picture picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    unsigned char* data = cairo_image_surface_get_data(picture.surface_);
    int stride = cairo_image_surface_get_stride(picture.surface_);
    std::vector<unsigned char> row(size_t(w) * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        int y = int(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        // Rows are found by the stride, which may be larger than w * 4. Red 255, green 128, blue 0
        // becomes 0xffff8000; with full alpha, premultiplied and plain colours are the same.
        auto* out = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            out[x] = 0xff000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 |
                     row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // The pixels were written behind cairo's back, so it has to be told before it uses the surface
    // again.
    cairo_surface_mark_dirty(picture.surface_);
    return picture;
}

void Picture::save(const std::string& path) const {
    if (isJpegPath(path)) {
        saveJpeg(path);
        return;
    }
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

void Picture::saveJpeg(const std::string& path) const {
    File file = openFile(path, "wb");
    int w = width(), h = height();
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. The quality follows, since the
    // defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        auto* in = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Premultiplied pixels composed over white: c + (255 - a).
            uint32_t p = in[x];
            // A premultiplied channel is at most a, so the sums stay within 255. Half-transparent
            // black (a = 128) gives 0 + 255 - 128 = 127, a mid grey.
            unsigned a = p >> 24;
            row[x * 3] = static_cast<unsigned char>(((p >> 16) & 255) + 255 - a);
            row[x * 3 + 1] = static_cast<unsigned char>(((p >> 8) & 255) + 255 - a);
            row[x * 3 + 2] = static_cast<unsigned char>((p & 255) + 255 - a);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

// fontconfig answers with its closest font even when the family is missing, so getting a match
// proves nothing. The name and weight of the match have to be compared with what was asked for.
void requireFont(const std::string& family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    // Both substitutions fill in the pattern that FcFontMatch works from, so they come before it.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string found;
    int weight = 0;
    if (match) {
        FcChar8* name = nullptr;
        // The string belongs to the match, so it is copied before the match is destroyed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            found = reinterpret_cast<const char*>(name);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (found != family || weight < FC_WEIGHT_BOLD)
        throw std::runtime_error("font '" + family +
                                 "' (bold) is not installed (fontconfig gives '" + found +
                                 "'); install fonts-comfortaa");
}

}  // namespace assetbuilder
