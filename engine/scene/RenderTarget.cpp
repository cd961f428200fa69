/*
 * Gives a node an off-screen picture that can be drawn into, shown, read back and saved. A texture
 * is wrapped in a framebuffer for drawing and shown by a sprite child, so both paths share the
 * same pixels. Drawing is bracketed by begin() and end(), which queue a push and a pop on the
 * renderer's framebuffer stack and swap the projection. Because those commands run later, each
 * read flushes the queue before touching the framebuffer. Saving reads on the main thread and
 * leaves conversion and writing to a background job.
 */
#include "engine/scene/RenderTarget.h"

#include <memory>

#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/ImageEncoder.h"
#include "engine/render/PixelBox.h"
#include "engine/render/Pixels.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {

Renderer* renderer() {
    return Stage::current().renderer();
}

}  // namespace

RenderTarget* RenderTarget::create(int width, int height) {
    auto* target = new RenderTarget();
    // A failed init drops the reference held since new, which destroys the half-built canvas. On
    // success the autorelease pool takes that reference over, so a caller that keeps the canvas
    // must retain it.
    if (!target->initWithSize(width, height)) {
        target->release();
        return nullptr;
    }
    target->autorelease();
    return target;
}

// Defined here because the unique_ptr needs the complete Framebuffer type to delete it, and the
// header only declares it.
RenderTarget::~RenderTarget() = default;

bool RenderTarget::initWithSize(int width, int height) {
    if (!Node::init())
        return false;
    int limit = Framebuffer::maxSide();
    if (width <= 0 || height <= 0 || width > limit || height > limit) {
        logWarning("RenderTarget: cannot make a %dx%d canvas (sizes 1..%d)", width, height, limit);
        return false;
    }
    width_ = width;
    height_ = height;
    // The cast makes the whole product size_t: 32768 x 32768 x 4 is 2^32, which would overflow a
    // 32-bit int.
    std::vector<uint8_t> transparent(static_cast<size_t>(width) * height * 4, 0);
    texture_ = Texture::createWithPixels(transparent.data(), width, height);
    if (!texture_ || !makeFramebuffer())
        return false;

    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    setAnchorPoint({0.5f, 0.5f});
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setAnchorPoint({0, 0});
    sprite_->setPosition(0, 0);
    sprite_->setFlippedY(true);
    addChild(sprite_.get());
    return true;
}

bool RenderTarget::makeFramebuffer() {
    std::string error;
    framebuffer_ = Framebuffer::create(*texture_, error);
    if (!framebuffer_)
        logWarning("RenderTarget: %s", error.c_str());
    return framebuffer_ != nullptr;
}

// --- Drawing into the canvas ---------------------------------------------------------

void RenderTarget::begin() {
    // A second begin() would overwrite savedProjection_ with the canvas's own projection, and
    // end() could then no longer restore the outer one.
    if (drawing_) {
        logWarning("RenderTarget: begin() while already drawing into this canvas");
        return;
    }
    drawing_ = true;
    Renderer* r = renderer();
    savedProjection_ = r->getProjection();
    // The queued command holds a reference, so the canvas and its framebuffer still exist when the
    // queue executes.
    RefPtr<RenderTarget> keep(this);
    DrawSurface surface{framebuffer_->name(),
                        Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)), 1, 0};
    r->openQueuedCanvas();
    r->addCommand([keep, r, surface] { r->getFramebufferStack().push(surface); });
    r->setProjection(
        Mat4::orthographic(0, static_cast<float>(width_), 0, static_cast<float>(height_)));
}

void RenderTarget::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTarget::end() {
    if (!drawing_) {
        logWarning("RenderTarget: end() without begin()");
        return;
    }
    drawing_ = false;
    Renderer* r = renderer();
    RefPtr<RenderTarget> keep(this);
    r->addCommand([keep, r] { r->getFramebufferStack().pop(); });
    r->setProjection(savedProjection_);
    r->closeQueuedClipOrCanvas();
}

void RenderTarget::clear(float r, float g, float b, float a) {
    // Inside a begin()/end() pair only the fill is queued, as for beginWithClear(); outside one,
    // the call opens and closes its own pair so that the fill lands on this canvas.
    bool wasDrawing = drawing_;
    if (!wasDrawing)
        begin();
    renderer()->addCommand([r, g, b, a] { Framebuffer::clearBound(r, g, b, a); });
    if (!wasDrawing)
        end();
}

void RenderTarget::visit(Renderer* renderer, const AffineTransform& parentTransform,
                         uint8_t parentOpacity, Color3B parentColor) {
    if (!isVisible() || !sprite_)
        return;
    AffineTransform transform = parentTransform.concat(nodeToParentTransform());
    // Opacities multiply on a 0..255 scale, rounding down: 128 under a parent of 128 gives 16384 /
    // 255 = 64. The product is computed as int, so it does not wrap before the division.
    auto opacity = static_cast<uint8_t>(getOpacity() * parentOpacity / 255);
    Color3B color{static_cast<uint8_t>(getColor().r * parentColor.r / 255),
                  static_cast<uint8_t>(getColor().g * parentColor.g / 255),
                  static_cast<uint8_t>(getColor().b * parentColor.b / 255)};
    sprite_->visit(renderer, transform, opacity, color);
}

// --- Reading back and saving -----------------------------------------------------------

std::vector<uint8_t> RenderTarget::readPixels() {
    renderer()->flush();
    return flippedRows(framebuffer_->readPixels(0, 0, width_, height_), width_, height_);
}

std::vector<uint8_t> RenderTarget::readPixels(const PixelBox& box) {
    // Clipping keeps the read inside the framebuffer: on a canvas 100 wide, a box at x = -2 with
    // width 10 becomes x = 0 with width 8.
    PixelBox on = box.intersection({0, 0, width_, height_});
    if (on.isEmpty())
        return {};
    renderer()->flush();
    return flippedRows(framebuffer_->readPixels(on.x, on.y, on.width, on.height), on.width,
                       on.height);
}

Color4B RenderTarget::readPixel(int x, int y) {
    // Checked before the flush, so a point outside costs no drawing. No row flip is needed below,
    // since y already counts from the bottom like the framebuffer's rows.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    renderer()->flush();
    std::vector<uint8_t> p = framebuffer_->readPixels(x, y, 1, 1);
    return {p[0], p[1], p[2], p[3]};
}

bool RenderTarget::saveToFile(const std::string& name, SaveCallback done) {
    std::string path = FileSystem::getInstance().writablePathFor(name);  // logs a refusal
    RefPtr<RenderTarget> keep(this);
    // A refused name takes the same route, so the callback hears of it in the next frame and not
    // from within this call.
    Stage::current().runNextFrame([keep, path, done] {
        if (path.empty()) {
            if (done)
                done(false, path);
            return;
        }
        keep->savePixels(path, done);
    });
    return !path.empty();
}

void RenderTarget::savePixels(const std::string& path, SaveCallback done) {
    renderer()->flush();     // anything queued for the canvas since the last frame
    detail::imageEncoder();  // made here, on the main thread, before the worker uses it

    // The worker gets its own copy of the pixels and the path, and nothing else:
    // it converts, encodes and writes, and hands back only a message.
    struct Job {
        std::vector<uint8_t> pixels;  // premultiplied, bottom row first
        int width, height;
        std::string path;
        std::string error;  // set by the worker; "" = saved
    };
    // Both lambdas share the job, which keeps it alive until the second has run. The canvas is not
    // captured, so the worker never touches its reference count.
    auto job = std::make_shared<Job>(
        Job{framebuffer_->readPixels(0, 0, width_, height_), width_, height_, path, {}});
    Stage::current().backgroundWork()->post(
        [job] {
            std::vector<uint8_t> straight = flippedRows(job->pixels, job->width, job->height);
            // Takes a pixel count, hence the four bytes per pixel divided out.
            unpremultiplyAlpha(straight.data(), straight.size() / 4);
            job->error = writePngFile(job->path, straight, job->width, job->height);
        },
        [job, done] {
            bool ok = job->error.empty();
            if (!ok)
                logWarning("RenderTarget: cannot save %s (%s)", job->path.c_str(),
                           job->error.c_str());
            // An empty std::function throws when called, so the optional callback is tested first.
            if (done)
                done(ok, job->path);
        });
}

}  // namespace engine
