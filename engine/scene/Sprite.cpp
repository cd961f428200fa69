#include "engine/scene/Sprite.h"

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
        initWithTexture(nullptr, Rect());
        return false;
    }
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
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
    if (!frame)
        return;
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(texture_.get(), textureRect_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == textureRect_;
}

void Sprite::setProgram(ShaderProgram* program) {
    if (!program)
        program = ProgramCache::getInstance().getProgram(ProgramCache::kSpriteProgram);
    programState_ = ProgramState::forProgram(program);
}

ShaderProgram* Sprite::getProgram() const {
    return programState_ ? programState_->getProgram() : nullptr;
}

Quad Sprite::makeQuad(const AffineTransform& transform) const {
    // The picture keeps its own size; a content size set later only moves the anchor.
    const Size& size = textureRect_.size;
    // In the texture's points, which cover its pixels whatever their number.
    float texW = texture_->getContentSize().width;
    float texH = texture_->getContentSize().height;
    float left = textureRect_.origin.x / texW,
          right = (textureRect_.origin.x + textureRect_.size.width) / texW;
    float top = textureRect_.origin.y / texH,
          bottom = (textureRect_.origin.y + textureRect_.size.height) / texH;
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
    return {corner(0, 0, left, bottom), corner(size.width, 0, right, bottom),
            corner(0, size.height, left, top), corner(size.width, size.height, right, top)};
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    const Size& size = textureRect_.size;
    if (size.width <= 0 || size.height <= 0)
        return;
    if (getDisplayedOpacity() == 0 && blend_ == BlendFunc::ALPHA_PREMULTIPLIED)
        return;
    renderer->addQuad(makeQuad(transform), texture_.get(), programState_.get(), blend_);
}

void setProgramOnTree(Node* node, ShaderProgram* program) {
    if (!node)
        return;
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        sprite->setProgram(program);
    for (Node* child : node->getChildren())
        setProgramOnTree(child, program);
}

}  // namespace engine
