/*
 * Provides a node that starts at the visible size, and a variant that fills its rectangle with one
 * colour. ColorLayer keeps its fill in the node's own colour and opacity, so later setColor,
 * setOpacity and cascading parents all affect it. draw turns the displayed values into a single
 * quad.
 */
#include "engine/scene/Layer.h"

#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Stage.h"

namespace engine {

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init())
        return false;
    // With a 960x640 size, the origin in nodeToParentTransform becomes position + (480, 320), so
    // the unscaled lower-left corner lands on the position while scaling works around the centre.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // Read once here; a later change of the visible size does not resize the layer.
    setContentSize(Stage::current().visibleSize());
    return true;
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    auto* layer = new ColorLayer();
    if (!layer->initWithColor(color)) {
        // Not autoreleased yet, so the reference from new has to be given up by hand.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* layer = new ColorLayer();
    if (!layer->initWithColor(color, width, height)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ColorLayer::init() {
    // Transparent black: draw returns early until an opacity is set.
    return initWithColor({0, 0, 0, 0});
}

bool ColorLayer::initWithColor(const Color4B& color) {
    Size size = Stage::current().visibleSize();
    return initWithColor(color, size.width, size.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    // Names the base explicitly, as a virtual init() call would come back here without end. It
    // also sets the full visible size, so the requested size must follow it.
    if (!Layer::init())
        return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(Renderer* renderer, const AffineTransform& transform) {
    const Size& size = getContentSize();
    uint8_t alpha = getDisplayedOpacity();
    if (size.width <= 0 || size.height <= 0 || alpha == 0)
        return;
    const Color3B& c = getDisplayedColor();
    // Premultiplies the colour for the default blend: channel 200 at alpha 128 gives 100.
    auto pm = [alpha](uint8_t channel) { return static_cast<uint8_t>(channel * alpha / 255); };
    auto corner = [&](float x, float y) {
        Vec2 p = transform.apply(Vec2(x, y));
        return Vertex{p.x, p.y, pm(c.r), pm(c.g), pm(c.b), alpha, 0.5f, 0.5f};
    };
    Quad quad{corner(0, 0), corner(size.width, 0), corner(0, size.height),
              corner(size.width, size.height)};
    ShaderProgram* program = ProgramCache::getInstance().getProgram(ProgramCache::kSpriteProgram);
    renderer->addQuad(quad, Texture::blank(), ProgramState::forProgram(program), blend_);
}

}  // namespace engine
