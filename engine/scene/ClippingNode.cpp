/*
 * Draws a node's children through a mask made from another node. visit() pushes a stencil level
 * with a lambda that draws the mask, visits the children as usual and pops the level;
 * drawStencil() swaps an alpha-testing program into the mask's sprites when the threshold asks for
 * one. The stage methods pass their events on to the stencil, which is no child and would
 * otherwise miss them, but only while it has no parent to do so.
 */
#include "engine/scene/ClippingNode.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StencilStack.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// A sprite program that drops texels whose alpha is at or below `threshold`
// (GL ES 2 has no fixed-function alpha test). One per threshold, kept for the
// process like the GL context.
ShaderProgram* alphaTestProgram(float threshold) {
    static auto* programs = new std::map<float, RefPtr<ShaderProgram>>();
    auto it = programs->find(threshold);
    if (it != programs->end())
        return it->second.get();
    char source[512];
    // The threshold is written into the source as a constant, so each value needs a program of its
    // own; 0.5 gives the test "colour.a <= 0.500000".
    std::snprintf(source, sizeof source, R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 colour = texture2D(u_texture, v_texCoord);
    if (colour.a <= %.6f)
        discard;
    gl_FragColor = v_fragmentColor * colour;
}
)",
                  static_cast<double>(threshold));
    char key[64];
    std::snprintf(key, sizeof key, "engine.alphaTest.%.6f", static_cast<double>(threshold));
    ShaderProgram* program = ShaderProgram::createWithFragment(source, key);
    (*programs)[threshold] = program;  // null stays cached: the failure was logged once
    return program;
}

void collectSprites(Node* node, std::vector<Sprite*>& sprites) {
    // The cast also matches subclasses of Sprite, and the walk goes on below a sprite, so nested
    // sprites get the alpha test too.
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        sprites.push_back(sprite);
    for (Node* child : node->getChildren())
        collectSprites(child, sprites);
}

}  // namespace

ClippingNode* ClippingNode::create() {
    return makeAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node)
        node->setStencil(stencil);
    return node;
}

bool ClippingNode::init() {
    return Node::init();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get())
        return;
    if (stencil && stencil->getParent())
        logWarning(
            "ClippingNode: the stencil has a parent; it is drawn here but staged by its parent");
    // The old stencil leaves the stage while stencil_ still holds it, as the assignment below may
    // release its last reference. The new one enters after the assignment, because
    // ownsStencilStage() looks at stencil_.
    if (isRunning() && ownsStencilStage()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (isRunning() && ownsStencilStage()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform,
                         uint8_t parentOpacity, Color3B parentColor) {
    if (!isVisible())
        return;
    if (!stencil_) {
        Node::visit(renderer, parentTransform, parentOpacity, parentColor);
        return;
    }
    // The stencil is placed like a child, so it gets this node's own transform, while
    // Node::visit() below takes the parent's.
    AffineTransform transform = parentTransform.concat(nodeToParentTransform());
    StencilStack::push(renderer, inverted_, [&] { drawStencil(renderer, transform); });
    Node::visit(renderer, parentTransform, parentOpacity, parentColor);
    StencilStack::pop(renderer);
}

void ClippingNode::drawStencil(Renderer* renderer, const AffineTransform& transform) {
    // Null at a threshold of 1 or more, or when the program could not be built; the stencil is
    // then drawn with its usual programs and its whole quads count.
    ShaderProgram* program = alphaThreshold_ < 1 ? alphaTestProgram(alphaThreshold_) : nullptr;
    if (!program) {
        stencil_->visit(renderer, transform);
        return;
    }
    // The quads keep the program they were queued with, so the sprites get theirs back at once.
    std::vector<Sprite*> sprites;
    collectSprites(stencil_.get(), sprites);
    std::vector<std::pair<Sprite*, ShaderProgram*>> saved;
    saved.reserve(sprites.size());
    for (Sprite* sprite : sprites) {
        // The sprites may use different programs, so each one's is remembered beside it.
        saved.emplace_back(sprite, sprite->getProgram());
        sprite->setProgram(program);
    }
    stencil_->visit(renderer, transform);
    for (auto& [sprite, previous] : saved)
        sprite->setProgram(previous);
}

// --- Stage ------------------------------------------------------------------------------

void ClippingNode::onEnter() {
    Node::onEnter();
    if (ownsStencilStage())
        stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (ownsStencilStage())
        stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    // Leaving mirrors entering: onEnter() handles this node first and the stencil second, the exit
    // methods and cleanup() the stencil first.
    if (ownsStencilStage())
        stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (ownsStencilStage())
        stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (ownsStencilStage())
        stencil_->cleanup();
    Node::cleanup();
}

}  // namespace engine
