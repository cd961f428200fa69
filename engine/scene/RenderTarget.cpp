#include "engine/scene/RenderTarget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/GL.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileSystem.h"

#ifndef GL_DEPTH24_STENCIL8_OES
#define GL_DEPTH24_STENCIL8_OES 0x88F0
#endif

namespace engine {

namespace {

Renderer* renderer() {
    return Director::getInstance()->getRenderer();
}

// Runs `work` with `framebuffer` bound, then rebinds whatever was bound before.
template <class Work>
void withFramebuffer(unsigned framebuffer, Work work) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    work();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// A temporary name beside `path`, unique within the process.
std::string temporaryPathFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

bool syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

RenderTarget* RenderTarget::create(int width, int height) {
    auto* target = new RenderTarget();
    if (!target->initWithSize(width, height)) {
        target->release();
        return nullptr;
    }
    target->autorelease();
    return target;
}

RenderTarget::~RenderTarget() {
    if (framebuffer_)
        glDeleteFramebuffers(1, &framebuffer_);
    if (stencil_)
        glDeleteRenderbuffers(1, &stencil_);
}

bool RenderTarget::initWithSize(int width, int height) {
    if (!Node::init())
        return false;
    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    int limit = std::min(maxTexture, maxRenderbuffer);
    if (width <= 0 || height <= 0 || width > limit || height > limit) {
        log("RenderTarget: cannot make a %dx%d canvas (sizes 1..%d)", width, height, limit);
        return false;
    }
    width_ = width;
    height_ = height;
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
    GLint previousRenderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &stencil_);
    GLenum status = 0;
    withFramebuffer(framebuffer_, [&] {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               texture_->getName(), 0);
        glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            // Some drivers take a stencil only as part of a packed depth-stencil buffer.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      stencil_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      stencil_);
            status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        }
        if (status == GL_FRAMEBUFFER_COMPLETE) {
            glClearStencil(0);
            glStencilMask(0xFF);
            glClear(GL_STENCIL_BUFFER_BIT);
        }
    });
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTarget: the %dx%d framebuffer is incomplete (0x%04X)", width_, height_, status);
        return false;
    }
    return true;
}

// --- Drawing into the canvas ---------------------------------------------------------

void RenderTarget::begin() {
    if (drawing_) {
        log("RenderTarget: begin() while already drawing into this canvas");
        return;
    }
    drawing_ = true;
    Renderer* r = renderer();
    savedProjection_ = r->getProjection();
    RefPtr<RenderTarget> keep(this);
    DrawSurface surface{framebuffer_,
                        Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)), 1, 0};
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
        log("RenderTarget: end() without begin()");
        return;
    }
    drawing_ = false;
    Renderer* r = renderer();
    RefPtr<RenderTarget> keep(this);
    r->addCommand([keep, r] { r->getFramebufferStack().pop(); });
    r->setProjection(savedProjection_);
}

void RenderTarget::clear(float r, float g, float b, float a) {
    bool wasDrawing = drawing_;
    if (!wasDrawing)
        begin();
    renderer()->addCommand([r, g, b, a] {
        glClearColor(r * a, g * a, b * a, a);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    if (!wasDrawing)
        end();
}

void RenderTarget::visit(Renderer* renderer, const AffineTransform& parentTransform,
                         uint8_t parentOpacity, Color3B parentColor) {
    if (!isVisible() || !sprite_)
        return;
    AffineTransform transform = parentTransform.concat(nodeToParentTransform());
    auto opacity = static_cast<uint8_t>(getOpacity() * parentOpacity / 255);
    Color3B color{static_cast<uint8_t>(getColor().r * parentColor.r / 255),
                  static_cast<uint8_t>(getColor().g * parentColor.g / 255),
                  static_cast<uint8_t>(getColor().b * parentColor.b / 255)};
    sprite_->visit(renderer, transform, opacity, color);
}

// --- Reading back and saving -----------------------------------------------------------

std::vector<uint8_t> RenderTarget::readFramebuffer() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    withFramebuffer(framebuffer_, [&] {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    });
    return pixels;
}

std::vector<uint8_t> RenderTarget::readPixels() {
    renderer()->flush();
    std::vector<uint8_t> bottomUp = readFramebuffer();
    std::vector<uint8_t> topDown(bottomUp.size());
    size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(y * row), row,
                    topDown.begin() + static_cast<ptrdiff_t>((height_ - 1 - y) * row));
    }
    return topDown;
}

Color4B RenderTarget::readPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    renderer()->flush();
    uint8_t p[4] = {0, 0, 0, 0};
    withFramebuffer(framebuffer_, [&] {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    });
    return {p[0], p[1], p[2], p[3]};
}

bool RenderTarget::saveToFile(const std::string& name, SaveCallback done) {
    std::string path = FileSystem::getInstance().writablePathFor(name);  // logs a refusal
    RefPtr<RenderTarget> keep(this);
    Director::getInstance()->runNextFrame([keep, path, done] {
        bool ok = false;
        if (!path.empty()) {
            renderer()->flush();  // anything queued for the canvas since the last frame
            ok = writePng(keep->readFramebuffer(), keep->width_, keep->height_, path);
            if (!ok)
                log("RenderTarget: cannot save %s", path.c_str());
        }
        if (done)
            done(ok, path);
    });
    return !path.empty();
}

bool RenderTarget::writePng(const std::vector<uint8_t>& bottomUp, int width, int height,
                            const std::string& path) {
    // Un-premultiply and put the top row first, as picture files expect.
    std::vector<uint8_t> pixels(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = bottomUp.data() + static_cast<size_t>(height - 1 - y) * row;
        uint8_t* target = pixels.data() + static_cast<size_t>(y) * row;
        for (size_t i = 0; i < row; i += 4) {
            unsigned a = source[i + 3];
            for (size_t c = 0; c < 3; ++c) {
                unsigned value = a == 0 ? 0 : (source[i + c] * 255u + a / 2) / a;
                target[i + c] = static_cast<uint8_t>(std::min(value, 255u));
            }
            target[i + 3] = static_cast<uint8_t>(a);
        }
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return false;
    std::string temporary = temporaryPathFor(path);
    bool ok = IMG_SavePNG(surface, temporary.c_str()) == 0 && syncFile(temporary) &&
              std::rename(temporary.c_str(), path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

}  // namespace engine
