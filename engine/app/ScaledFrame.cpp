/*
 * Draws a frame into a texture smaller than the window and later stretches it over the whole
 * window. The begin step sizes the texture, saves the window's geometry and starts the renderer's
 * frame on the off-screen framebuffer. The present step then inserts one command into the
 * renderer's queue, which draws the texture into the window using that saved geometry, so it
 * belongs after a successful begin.
 */
#include "engine/app/ScaledFrame.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/Mat4.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

ScaledFrame::ScaledFrame() = default;
ScaledFrame::~ScaledFrame() = default;

bool ScaledFrame::makeFrame(int width, int height) {
    if (texture_ && width == width_ && height == height_)
        return true;
    // The framebuffer was created over the old texture, so it goes before that texture is
    // replaced.
    framebuffer_.reset();
    std::vector<uint8_t> black(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    texture_ = Texture::createWithPixels(black.data(), width, height);
    std::string error;
    if (texture_)
        framebuffer_ = Framebuffer::create(*texture_, error);
    // A failed texture also ends here, since the framebuffer was reset above. With texture_ empty,
    // the next call tries again and present returns early.
    if (!framebuffer_) {
        log("ScaledFrame: cannot make a %dx%d frame (%s)", width, height, error.c_str());
        texture_.reset();
        width_ = height_ = 0;
        return false;
    }
    appliedFilter_ = Filter::Linear;  // a new texture filters linearly
    width_ = width;
    height_ = height;
    return true;
}

bool ScaledFrame::begin(Renderer* renderer, const Size& window, const Rect& viewport,
                        const Size& designSize, float scale) {
    // Rounded to whole pixels, and at least 1: a width of 1366 at scale 0.7 gives 956.
    int width = std::max(1, static_cast<int>(std::lround(window.width * scale)));
    int height = std::max(1, static_cast<int>(std::lround(window.height * scale)));
    if (!makeFrame(width, height))
        return false;
    window_ = window;
    viewport_ = viewport;
    pixelsPerPoint_ = designSize.width > 0 ? viewport.size.width / designSize.width : 1;
    // The ratios come from the rounded size, not from scale, so a viewport as wide as the window
    // fills the texture exactly.
    float sx = static_cast<float>(width) / window.width;
    float sy = static_cast<float>(height) / window.height;
    Rect scaled(std::round(viewport.origin.x * sx), std::round(viewport.origin.y * sy),
                std::round(viewport.size.width * sx), std::round(viewport.size.height * sy));
    renderer->beginFrame(width, height, scaled, designSize, framebuffer_->name());
    return true;
}

void ScaledFrame::present(Renderer* renderer, Filter filter) {
    if (!texture_)
        return;
    if (filter != appliedFilter_) {
        if (filter == Filter::Nearest)
            texture_->setAliasTexParameters();
        else
            texture_->setAntiAliasTexParameters();
        appliedFilter_ = filter;
        renderer->invalidateState();  // the texture was bound behind the renderer's back
    }
    if (!state_) {
        ShaderProgram* program =
            ProgramCache::getInstance().getProgram(ProgramCache::kSpriteProgram);
        if (!program)
            return;
        state_ = ProgramState::forProgram(program);
    }
    Size window = window_;
    // The frame's rows run bottom-up: its first row is the window's bottom.
    auto corner = [](float x, float y, float u, float v) {
        return Vertex{x, y, 255, 255, 255, 255, u, v};
    };
    Quad quad{corner(0, 0, 0, 0), corner(window.width, 0, 1, 0), corner(0, window.height, 0, 1),
              corner(window.width, window.height, 1, 1)};
    DrawSurface whole{0, Rect(0, 0, window.width, window.height), 1};
    DrawSurface letterboxed{0, viewport_, pixelsPerPoint_};
    letterboxed.stencilUndefined = true;  // cleared by its first clipping level, if any
    // Commands before this index draw into the off-screen frame, later ones into the window.
    size_t at = renderer->fullResolutionPoint().value_or(renderer->queuedCount());
    // Everything is captured by value, and the copied references keep the texture and state alive
    // even if makeFrame replaces the texture before the command runs.
    renderer->insertCommand(at, [renderer, quad, whole, letterboxed, texture = texture_,
                                 state = state_] {
        FramebufferStack& surfaces = renderer->getFramebufferStack();
        surfaces.reset(whole);
        FramebufferStack::applyStencilTest(whole);
        Framebuffer::bindWindow(static_cast<int>(whole.viewport.size.width),
                                static_cast<int>(whole.viewport.size.height));
        // The quad covers every window pixel, so blending is off; the projection is in window
        // pixels, like the quad's corners.
        renderer->drawQuadNow(quad, texture.get(), state.get(), BlendFunc::DISABLE,
                              Mat4::orthographic(0, whole.viewport.size.width, 0,
                                                 whole.viewport.size.height));
        surfaces.reset(letterboxed);
        Framebuffer::setViewport(letterboxed.viewport);
    });
}

}  // namespace engine
