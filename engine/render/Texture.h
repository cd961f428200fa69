#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Size.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PixelBox.h"

namespace engine {

// A picture on the GPU. Pixels are kept premultiplied by alpha; row 0 of the
// source picture is its top row, so texture coordinates run from the top-left.
// A texture must outlive the sprites that use it: sprites retain their texture.
class Texture : public Ref {
  public:
    // Loads a PNG or JPEG file (a full path); null with a log line on failure,
    // also when the file declares a size beyond imageLimits() (it is then not decoded).
    static Texture* createWithImageFile(const std::string& fullPath);
    // Uploads a picture decoded from the file `fullPath`; null when it holds no pixels.
    static Texture* createWithDecodedImage(const DecodedImage& image, const std::string& fullPath);
    // The largest picture a texture is made from: the GPU's largest side and
    // a budget of 16 million pixels (64 MB decoded). Main thread only.
    static ImageLimits imageLimits();
    // Uploads premultiplied RGBA pixels, top row first.
    static Texture* createWithPixels(const uint8_t* rgba, int width, int height);
    // A blank white 2 x 2 texture shared by empty sprites and coloured layers.
    static Texture* blank();

    unsigned getName() const { return name_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in points: one point per pixel, unless the picture was scaled down
    // (DecodedImage::pointWidth) or setContentSize said otherwise. Sprites show
    // the texture at this size, whatever its pixels.
    const Size& getContentSize() const { return contentSize_; }
    void setContentSize(const Size& points) { contentSize_ = points; }
    bool hasPremultipliedAlpha() const { return true; }
    // Every pixel had alpha 255 when uploaded (what GL later draws into it is not
    // seen): such a picture covers what is beneath it and needs no blending.
    bool isOpaque() const { return opaque_; }
    // The pixels holding anything (from the top-left) of a picture made from a
    // decoded file; outside them every texel is zero. None when not known:
    // textures made from pixels (canvases, text) and pixels replaced later.
    const std::optional<PixelBox>& getVisibleTexels() const { return visibleTexels_; }
    // The file it was loaded from ("" for generated textures).
    const std::string& getPath() const { return path_; }
    // Linear (default) or nearest filtering.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    // Replaces the pixels (premultiplied RGBA, top row first, same size).
    void updatePixels(const uint8_t* rgba);

  protected:
    Texture() = default;
    ~Texture() override;
    bool initWithPixels(const uint8_t* rgba, int width, int height);

  private:
    unsigned name_ = 0;
    int width_ = 0;
    int height_ = 0;
    Size contentSize_;
    bool opaque_ = false;
    std::optional<PixelBox> visibleTexels_;
    std::string path_;
};

// Whether every one of the RGBA pixels has alpha 255.
bool allOpaque(const uint8_t* rgba, size_t pixelCount);

}  // namespace engine
