#include "engine/scene/Sprite.h"

#include <algorithm>
#include <optional>

#include "engine/base/Log.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Stage.h"

namespace engine {

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& name) {
    auto* sprite = new Sprite();
    sprite->initWithFile(name);  // an empty sprite when the picture is missing
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Rect rect = texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, rect);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logWarning("Sprite: no sprite frame; the sprite is empty");
        return create();
    }
    return createWithTexture(frame->getTexture(), frame->getRect());
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect());
}

bool Sprite::initWithFile(const std::string& name) {
    Texture* texture = Stage::current().textureCache()->addImage(name);
    if (!texture) {
        // A failed load still initialises the node, so the caller holds a usable empty sprite even
        // though false is returned.
        initWithTexture(nullptr, Rect());
        return false;
    }
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
    // Initialising again keeps a program chosen earlier; the default is set only when there is
    // none.
    if (!programState_)
        setProgram(nullptr);
    texture_ = texture ? texture : Texture::blank();
    setTextureRect(texture ? rect : Rect());
    return true;
}

void Sprite::setTexture(const std::string& name) {
    Texture* texture = name.empty() ? nullptr : Stage::current().textureCache()->addImage(name);
    setTexture(texture);
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture ? texture : Texture::blank();
    setTextureRect(texture ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the current picture in place, whereas setTexture() with a null texture
    // blanks it.
    if (!frame)
        return;
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(texture_.get(), textureRect_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // The texture is compared by identity, so an equal picture in another texture object does not
    // match.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == textureRect_;
}

void Sprite::setProgram(ShaderProgram* program) {
    if (!program)
        program = ProgramCache::getInstance().getProgram(ProgramCache::kSpriteProgram);
    programState_ = ProgramState::forProgram(program);
    standardProgram_ = program && (program->getKey() == ProgramCache::kSpriteProgram ||
                                   program->getKey() == ProgramCache::kUntintedSpriteProgram);
}

ShaderProgram* Sprite::getProgram() const {
    return programState_ ? programState_->getProgram() : nullptr;
}

Rect Sprite::drawnPart(const Renderer* renderer) const {
    const Rect& whole = textureRect_;
    const std::optional<PixelBox>& visible = texture_->getVisibleTexels();
    // Outside the visible box every texel is zero (premultiplied: no colour, no
    // alpha). The standard programs draw colour times texel, so a fragment that
    // samples only zero texels gives zero; times any source factor that adds
    // nothing, and a destination factor of ONE or ONE_MINUS_SRC_ALPHA (1 - 0)
    // keeps the destination as it was: such fragments need not be drawn. Any
    // other destination factor (a copy blend) writes them; a custom program may
    // use texture coordinates or alpha otherwise; a stencil counts every
    // fragment drawn.
    bool keepsDestination =
        blend_.dst == BlendFunc::ONE || blend_.dst == BlendFunc::ONE_MINUS_SRC_ALPHA;
    if (!visible || !standardProgram_ || !keepsDestination || renderer->isQueuingStencil())
        return whole;
    if (visible->isEmpty())
        return {};
    // One texel more on each side: the linear filter blends the 2 x 2 texels
    // around a sample, so a fragment within a texel of the visible box may take
    // some of it, and one beyond samples zero texels only.
    int pixelsWide = texture_->getPixelsWide(), pixelsHigh = texture_->getPixelsHigh();
    float pointsPerPixelX = texture_->getContentSize().width / static_cast<float>(pixelsWide);
    float pointsPerPixelY = texture_->getContentSize().height / static_cast<float>(pixelsHigh);
    float left = static_cast<float>(std::max(0, visible->x - 1)) * pointsPerPixelX;
    float right =
        static_cast<float>(std::min(pixelsWide, visible->x + visible->width + 1)) * pointsPerPixelX;
    float top = static_cast<float>(std::max(0, visible->y - 1)) * pointsPerPixelY;
    float bottom = static_cast<float>(std::min(pixelsHigh, visible->y + visible->height + 1)) *
                   pointsPerPixelY;
    if (left <= whole.getMinX() && right >= whole.getMaxX() && top <= whole.getMinY() &&
        bottom >= whole.getMaxY())
        return whole;  // nothing to leave out: drawn exactly as the whole
    left = std::max(left, whole.getMinX());
    right = std::min(right, whole.getMaxX());
    top = std::max(top, whole.getMinY());
    bottom = std::min(bottom, whole.getMaxY());
    if (right <= left || bottom <= top)
        return {};
    return Rect(left, top, right - left, bottom - top);
}

Quad Sprite::makeQuad(const AffineTransform& transform, const Rect& part) const {
    // The picture keeps its own size; a content size set later only moves the
    // anchor. `part` lies where it shows within the whole texture rectangle,
    // whose bottom-left is the sprite's origin (texture rows run downwards).
    const Rect& whole = textureRect_;
    float x0 = flippedX_ ? whole.getMaxX() - part.getMaxX() : part.getMinX() - whole.getMinX();
    float y0 = flippedY_ ? part.getMinY() - whole.getMinY() : whole.getMaxY() - part.getMaxY();
    float x1 = x0 + part.size.width, y1 = y0 + part.size.height;
    // In the texture's points, which cover its pixels whatever their number.
    float texW = texture_->getContentSize().width;
    float texH = texture_->getContentSize().height;
    float left = part.origin.x / texW, right = (part.origin.x + part.size.width) / texW;
    float top = part.origin.y / texH, bottom = (part.origin.y + part.size.height) / texH;
    if (flippedX_)
        std::swap(left, right);
    if (flippedY_)
        std::swap(top, bottom);

    uint8_t alpha = getDisplayedOpacity();
    const Color3B& color = getDisplayedColor();
    auto premultiplied = [alpha](uint8_t channel) {
        return static_cast<uint8_t>(channel * alpha / 255);
    };
    uint8_t r = premultiplied(color.r), g = premultiplied(color.g), b = premultiplied(color.b);
    auto corner = [&](float x, float y, float u, float v) {
        Vec2 p = transform.apply(Vec2(x, y));
        return Vertex{p.x, p.y, r, g, b, alpha, u, v};
    };
    return {corner(x0, y0, left, bottom), corner(x1, y0, right, bottom), corner(x0, y1, left, top),
            corner(x1, y1, right, top)};
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    const Size& size = textureRect_.size;
    if (size.width <= 0 || size.height <= 0)
        return;
    if (getDisplayedOpacity() == 0 && blend_ == BlendFunc::ALPHA_PREMULTIPLIED)
        return;
    Rect part = drawnPart(renderer);
    if (part.size.width <= 0 || part.size.height <= 0)
        return;  // only zero texels: it would change no pixel
    renderer->addQuad(makeQuad(transform, part), texture_.get(), programState_.get(), blend_);
}

void setProgramOnTree(Node* node, ShaderProgram* program) {
    if (!node)
        return;
    // Nodes that are not sprites are passed over, but their children are still visited.
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        sprite->setProgram(program);
    for (Node* child : node->getChildren())
        setProgramOnTree(child, program);
}

}  // namespace engine
