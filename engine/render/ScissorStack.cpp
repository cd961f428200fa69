#include "engine/render/ScissorStack.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/internal/GL.h"

namespace engine {

namespace {

// The scissor state a push found, for its pop to put back.
struct SavedScissor {
    bool enabled = false;
    GLint box[4] = {0, 0, 0, 0};
};

std::vector<SavedScissor>& saved() {
    static std::vector<SavedScissor> stack;
    return stack;
}

ScissorStack::PixelMapping& mapping() {
    static ScissorStack::PixelMapping current;
    return current;
}

// The whole pixels covering `box`.
void wholePixels(const Rect& box, GLint out[4]) {
    auto minX = static_cast<GLint>(std::floor(box.getMinX()));
    auto minY = static_cast<GLint>(std::floor(box.getMinY()));
    auto maxX = static_cast<GLint>(std::ceil(box.getMaxX()));
    auto maxY = static_cast<GLint>(std::ceil(box.getMaxY()));
    out[0] = minX, out[1] = minY, out[2] = std::max(0, maxX - minX),
    out[3] = std::max(0, maxY - minY);
}

void intersect(GLint box[4], const GLint other[4]) {
    GLint minX = std::max(box[0], other[0]), minY = std::max(box[1], other[1]);
    GLint maxX = std::min(box[0] + box[2], other[0] + other[2]);
    GLint maxY = std::min(box[1] + box[3], other[1] + other[3]);
    box[0] = minX, box[1] = minY, box[2] = std::max(0, maxX - minX),
    box[3] = std::max(0, maxY - minY);
}

void beginClip(Renderer* renderer, const Rect& world) {
    SavedScissor before;
    before.enabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, before.box);
    saved().push_back(before);

    GLint box[4];
    wholePixels(ScissorStack::toPixels(renderer, world), box);
    if (before.enabled)
        intersect(box, before.box);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
}

void endClip() {
    if (saved().empty())
        return;
    SavedScissor before = saved().back();
    saved().pop_back();
    glScissor(before.box[0], before.box[1], before.box[2], before.box[3]);
    if (before.enabled) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

}  // namespace

void ScissorStack::push(Renderer* renderer, const Rect& world) {
    renderer->addCommand([renderer, world] { beginClip(renderer, world); });
}

void ScissorStack::pop(Renderer* renderer) {
    renderer->addCommand([] { endClip(); });
}

void ScissorStack::setPixelMapping(PixelMapping pixelMapping) {
    mapping() = std::move(pixelMapping);
}

Rect ScissorStack::toPixels(Renderer* renderer, const Rect& world) {
    if (mapping())
        return mapping()(world);
    return renderer->getFramebufferStack().worldToPixels(world);
}

}  // namespace engine
