#include "engine/render/StencilStack.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/FramebufferStack.h"
#include "engine/render/PixelBox.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScissorStack.h"
#include "engine/render/internal/GL.h"

namespace engine {

namespace {

// What an open level needs at pop.
struct OpenLevel {
    bool writes = false;          // false past the deepest level
    std::optional<PixelBox> box;  // where its bit was written; none = anywhere
    bool scissorWasOn = false;    // the scissor state push found
    PixelBox scissorBefore;
};

std::vector<OpenLevel>& openLevels() {
    static std::vector<OpenLevel> levels;
    return levels;
}

GLuint bitOf(int level) {
    return static_cast<GLuint>(1u << (level - 1));
}

// A window's stencil holds nothing defined at the start of a frame.
void clearIfUndefined(DrawSurface& surface) {
    if (!surface.stencilUndefined)
        return;
    bool scissorOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    // With depth too: a packed depth-stencil buffer then clears without keeping depth.
    glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scissorOn)
        glEnable(GL_SCISSOR_TEST);
    surface.stencilUndefined = false;
}

void beginStencil(Renderer* renderer, bool inverted, const std::optional<Rect>& bounds) {
    DrawSurface& surface = renderer->getFramebufferStack().current();
    int level = ++surface.stencilDepth;
    OpenLevel open;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (level > FramebufferStack::kMaxStencilDepth) {
        logWarning("Clipping: more than %d nested levels; this one clips by the outer ones only",
                   FramebufferStack::kMaxStencilDepth);
        FramebufferStack::applyStencilTest(surface);
        openLevels().push_back(open);
        return;
    }
    clearIfUndefined(surface);
    open.writes = true;
    open.scissorWasOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    open.scissorBefore = ScissorStack::currentBox();
    if (bounds) {
        // Only what lies on the surface's viewport can ever be drawn through.
        open.box = PixelBox::covering(ScissorStack::toPixels(renderer, *bounds))
                       .intersection(PixelBox::covering(surface.viewport));
    }
    if (open.scissorWasOn)
        open.box = open.box ? open.box->intersection(open.scissorBefore) : open.scissorBefore;
    if (open.box)
        ScissorStack::apply(true, *open.box);
    if (inverted)
        surface.invertedLevels |= bitOf(level);
    GLuint bit = bitOf(level);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    openLevels().push_back(open);
}

void beginContent(Renderer* renderer) {
    DrawSurface& surface = renderer->getFramebufferStack().current();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    FramebufferStack::applyStencilTest(surface);
    const OpenLevel& open = openLevels().back();
    // Inverted content shows outside the stencil's box too.
    bool inverted = open.writes && (surface.invertedLevels & bitOf(surface.stencilDepth));
    if (inverted)
        ScissorStack::apply(open.scissorWasOn, open.scissorBefore);
}

void endClipping(Renderer* renderer) {
    DrawSurface& surface = renderer->getFramebufferStack().current();
    if (openLevels().empty() || surface.stencilDepth <= 0)
        return;
    OpenLevel open = openLevels().back();
    openLevels().pop_back();
    int level = surface.stencilDepth--;
    if (open.writes) {
        // Back to zero where the bit was written, so the next level finds it
        // clear; a level whose box is empty (a stencil off the surface or out of
        // the scissor) wrote nothing.
        if (!open.box || !open.box->isEmpty()) {
            ScissorStack::apply(open.box.has_value(), open.box.value_or(PixelBox{}));
            glStencilMask(bitOf(level));
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
        }
        ScissorStack::apply(open.scissorWasOn, open.scissorBefore);
        surface.invertedLevels &= ~bitOf(level);
    }
    FramebufferStack::applyStencilTest(surface);
}

}  // namespace

void StencilStack::push(Renderer* renderer, bool inverted,
                        const std::function<void()>& drawStencil) {
    // The stencil's bounds are known once its quads are queued, before the command runs.
    auto bounds = std::make_shared<std::optional<Rect>>();
    renderer->openQueuedClip();
    renderer->addCommand(
        [renderer, inverted, bounds] { beginStencil(renderer, inverted, *bounds); });
    size_t first = renderer->queuedCount();
    renderer->beginQueuingStencil();
    drawStencil();
    renderer->endQueuingStencil();
    *bounds = renderer->boundsOfQuadsSince(first);
    renderer->addCommand([renderer] { beginContent(renderer); });
}

void StencilStack::pop(Renderer* renderer) {
    renderer->addCommand([renderer] { endClipping(renderer); });
    renderer->closeQueuedClipOrCanvas();
}

}  // namespace engine
