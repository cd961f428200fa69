#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

namespace bench {

// A rectangle of design points.
struct RawRect {
    float x, y, width, height;
};

// The hand-written GLES2 reference the engine is measured against: one program
// that only samples a texture, one vertex and one index buffer, quads batched
// per texture by the caller, blending switched off for opaque pictures, and a
// frame that clears colour only. It draws into whatever framebuffer is bound,
// over the whole window, in design points with the origin at the lower-left.
class RawSprites {
  public:
    RawSprites();
    ~RawSprites();
    RawSprites(const RawSprites&) = delete;
    RawSprites& operator=(const RawSprites&) = delete;

    // Uploads premultiplied RGBA pixels, top row first; the texture lives as long as this.
    GLuint addTexture(const std::vector<uint8_t>& rgba, int width, int height);
    // Clears the window (`pixelsWide` x `pixelsHigh`) to black and maps `designWidth` x
    // `designHeight` points over it.
    void beginFrame(int pixelsWide, int pixelsHigh, float designWidth, float designHeight);
    // Draws `quads` of the whole `texture` in one call.
    void draw(GLuint texture, const std::vector<RawRect>& quads, bool blend);

  private:
    GLuint program_ = 0;
    GLint projection_ = -1;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::vector<GLuint> textures_;
    std::vector<float> vertices_;
};

// Frames that fill `overdraw` windows of pixels with full-window textured
// quads: the first opaque, from a picture of the size of the game's full-screen
// pictures (720 x 1496), the rest blended, from a tiny texture. The least a
// screen whose quads cover as many pixels can cost: each draws such a picture
// over the whole window, and no layer above samples less.
class FillFloor {
  public:
    FillFloor();
    // Draws one such frame over a window of `pixelsWide` x `pixelsHigh` and
    // waits until it is drawn.
    void frame(int pixelsWide, int pixelsHigh, double overdraw);

  private:
    RawSprites raw_;
    GLuint opaque_ = 0;
    GLuint translucent_ = 0;
    std::vector<RawRect> layers_;
};

}  // namespace bench
