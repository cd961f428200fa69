/*
 * Switches GL between nested drawing surfaces. push() records the live GL state in the new entry
 * before changing it, and pop() writes that record back, so the two must be paired in order. The
 * stencil test is not recorded: applyStencilTest() works it out again from the surface's own level
 * count and inverted levels.
 */
#include "engine/render/FramebufferStack.h"

#include <algorithm>

#include "engine/render/internal/GL.h"

namespace engine {

void FramebufferStack::reset(const DrawSurface& window) {
    entries_.clear();
    base_ = window;
}

void FramebufferStack::push(const DrawSurface& surface) {
    Entry entry{surface, {}};
    SavedState& below = entry.below;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &below.framebuffer);
    glGetIntegerv(GL_VIEWPORT, below.viewport);
    below.scissorEnabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, below.scissorBox);
    entries_.push_back(entry);

    glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    glViewport(static_cast<GLint>(surface.viewport.origin.x),
               static_cast<GLint>(surface.viewport.origin.y),
               static_cast<GLsizei>(surface.viewport.size.width),
               static_cast<GLsizei>(surface.viewport.size.height));
    // The old scissor box is in the covered surface's pixels and would cut this one wrongly.
    glDisable(GL_SCISSOR_TEST);
    applyStencilTest(surface);
}

void FramebufferStack::pop() {
    if (entries_.empty())
        return;
    // Copied, because pop_back() destroys the entry that holds it.
    SavedState below = entries_.back().below;
    entries_.pop_back();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(below.framebuffer));
    glViewport(below.viewport[0], below.viewport[1], below.viewport[2], below.viewport[3]);
    if (below.scissorEnabled) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glScissor(below.scissorBox[0], below.scissorBox[1], below.scissorBox[2], below.scissorBox[3]);
    // After pop_back(), current() is the uncovered surface, so its own levels apply.
    applyStencilTest(current());
}

Rect FramebufferStack::worldToPixels(const Rect& world) {
    const DrawSurface& surface = current();
    float scale = surface.pixelsPerPoint;
    // With the viewport at (10, 20) and scale 2, a world rectangle at (5, 5) sized 30x40 becomes
    // (20, 30) sized 60x80.
    return {surface.viewport.origin.x + world.origin.x * scale,
            surface.viewport.origin.y + world.origin.y * scale, world.size.width * scale,
            world.size.height * scale};
}

void FramebufferStack::applyStencilTest(const DrawSurface& surface) {
    int depth = std::min(surface.stencilDepth, kMaxStencilDepth);
    if (depth <= 0) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);  // so frame and canvas clears reach every bit
        return;
    }
    auto bits = static_cast<GLuint>((1u << depth) - 1);
    glEnable(GL_STENCIL_TEST);
    // Depth 3 with level 2 inverted gives bits 0b111 and reference 0b101: a pixel passes where
    // bits 0 and 2 are set and bit 1 is clear.
    glStencilFunc(GL_EQUAL, static_cast<GLint>(bits & ~surface.invertedLevels), bits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0);
}

}  // namespace engine
