#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/scene/Node.h"

namespace engine {

class Framebuffer;
struct PixelBox;
class Sprite;
class Texture;

// An off-screen canvas of a size in points (one pixel per point), with its own
// stencil buffer. It starts fully transparent.
//
// Drawing into it: between begin() and end(), `node->visit(renderer)` draws a
// node with its own transform only (its parents' placement is not applied), in
// the canvas's coordinates: origin at the lower-left corner, y up, in points.
// begin() and end() queue commands on the frame loop's renderer
// (`Stage::current().renderer()`), so the drawing happens when the queue
// executes: at the end of the frame, or at once with the renderer's flush().
// Canvases may be drawn into in the middle of a frame and inside one another.
//
// As a node it shows its picture centred on its position (content size = the
// canvas size, anchor (0.5, 0.5)) and does not draw its other children. Its
// local space is the canvas's: (0, 0) is the picture's lower-left corner. The
// picture is shown by a sprite child (`getSprite()`), flipped vertically
// because the texture's rows run bottom-up.
//
// Pixels are premultiplied by alpha, like every texture; saveToFile writes
// them un-premultiplied.
//
// Ownership: the canvas retains its texture and its sprite; the sprite retains
// the texture too, so both outlive the canvas when someone keeps them.
class RenderTarget : public Node {
  public:
    // Called when a save has finished: whether the file was written and its full path.
    using SaveCallback = std::function<void(bool ok, const std::string& path)>;

    // A transparent canvas of `width` x `height` points; null with a log line when
    // the size is not positive, too large for the GPU or the framebuffer cannot be made.
    static RenderTarget* create(int width, int height);

    // Starts drawing into the canvas (queued).
    void begin();
    // begin(), then fills the canvas with a colour (not premultiplied, 0..1).
    void beginWithClear(float r, float g, float b, float a);
    // Ends drawing into the canvas and returns to what was drawn before (queued).
    void end();
    // Fills the whole canvas with a colour (not premultiplied, 0..1), queued.
    void clear(float r, float g, float b, float a);
    // True between begin() and end().
    bool isDrawing() const { return drawing_; }

    // Writes the picture as a PNG with alpha, un-premultiplied, to `name` in the
    // writable directory, readable by the player's account only (0600). At the
    // start of the next frame, after everything queued for the canvas has been
    // drawn, the pixels are read; a worker thread then converts, encodes and
    // writes them (temporary file, fsync, rename), so the frame does not wait
    // and the file is never half-written. Every step is checked: a failure
    // leaves no file and logs one line. `done` (optional) reports the result on
    // the main thread, at the start of a frame once the worker has finished.
    // Returns false when `name` is refused at once (it is still reported
    // through `done` at the next frame).
    bool saveToFile(const std::string& name, SaveCallback done = {});

    // Executes the renderer's queue and returns the canvas pixels: RGBA,
    // premultiplied, top row first (width x height x 4 bytes).
    std::vector<uint8_t> readPixels();
    // The same for the pixels of `box` (canvas pixels from the lower-left corner)
    // that lie on the canvas; nothing when none does.
    std::vector<uint8_t> readPixels(const PixelBox& box);
    // Executes the renderer's queue and returns the pixel at (x, y) in canvas
    // points from the lower-left corner (premultiplied); transparent outside.
    Color4B readPixel(int x, int y);

    Texture* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_.get(); }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

    // Draws the picture only (never the other children).
    void visit(Renderer* renderer, const AffineTransform& parentTransform,
               uint8_t parentOpacity = 255, Color3B parentColor = Color3B::WHITE) override;
    using Node::visit;

    RenderTarget() = default;

  protected:
    ~RenderTarget() override;

  private:
    bool initWithSize(int width, int height);
    bool makeFramebuffer();
    // Reads the pixels now and hands them to the background worker to write.
    void savePixels(const std::string& path, SaveCallback done);

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<Framebuffer> framebuffer_;
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    bool drawing_ = false;
    Mat4 savedProjection_;
};

}  // namespace engine
