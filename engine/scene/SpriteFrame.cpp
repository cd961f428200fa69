/*
 * Makes autoreleased frames that pair a texture with a rectangle; the create() overloads load
 * through the stage's texture cache and then share createWithTexture().
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& name) {
    Texture* texture = Stage::current().textureCache()->addImage(name);
    if (!texture)
        return nullptr;
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

SpriteFrame* SpriteFrame::create(const std::string& name, const Rect& rect) {
    Texture* texture = Stage::current().textureCache()->addImage(name);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    // The rectangle is stored as given, without a check against the texture's size.
    frame->rect_ = rect;
    frame->autorelease();
    return frame;
}

}  // namespace engine
