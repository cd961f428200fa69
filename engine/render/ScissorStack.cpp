/*
 * Clips by a pair of commands queued around what is drawn between push and pop. The first saves
 * the GL scissor state on a stack shared by the whole process and narrows the box; the second
 * takes that entry off and restores it. Because both run when the queue executes, the state saved
 * is the one in force then, and pushes and pops must pair up in queue order.
 */
#include "engine/render/ScissorStack.h"

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/internal/GL.h"

namespace engine {

namespace {

// The scissor state a push found, for its pop to put back.
struct SavedScissor {
    bool enabled = false;
    PixelBox box;
};

std::vector<SavedScissor>& saved() {
    static std::vector<SavedScissor> stack;
    return stack;
}

ScissorStack::PixelMapping& mapping() {
    static ScissorStack::PixelMapping current;
    return current;
}

void beginClip(Renderer* renderer, const Rect& world) {
    SavedScissor before{glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, ScissorStack::currentBox()};
    saved().push_back(before);

    PixelBox box = PixelBox::covering(ScissorStack::toPixels(renderer, world));
    // With the test off, GL's box clips nothing, so it must not narrow the new one. With it on, x
    // 10 to 110 outside and 50 to 200 inside leave 50 to 110.
    if (before.enabled)
        box = box.intersection(before.box);
    ScissorStack::apply(true, box);
}

void endClip() {
    if (saved().empty())
        return;
    SavedScissor before = saved().back();
    saved().pop_back();
    ScissorStack::apply(before.enabled, before.box);
}

}  // namespace

void ScissorStack::push(Renderer* renderer, const Rect& world) {
    // Called before the command is added, so the clip is recorded at that command's own index:
    // with 5 items queued, item 5.
    renderer->openQueuedClip();
    renderer->addCommand([renderer, world] { beginClip(renderer, world); });
}

void ScissorStack::pop(Renderer* renderer) {
    renderer->addCommand([] { endClip(); });
    renderer->closeQueuedClipOrCanvas();
}

void ScissorStack::setPixelMapping(PixelMapping pixelMapping) {
    mapping() = std::move(pixelMapping);
}

PixelBox ScissorStack::currentBox() {
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    return {box[0], box[1], box[2], box[3]};
}

void ScissorStack::apply(bool enabled, const PixelBox& box) {
    // The box is set even when the test goes off, so currentBox reads back the restored values
    // later.
    glScissor(box.x, box.y, box.width, box.height);
    if (enabled) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

Rect ScissorStack::toPixels(Renderer* renderer, const Rect& world) {
    if (mapping())
        return mapping()(world);
    return renderer->getFramebufferStack().worldToPixels(world);
}

}  // namespace engine
