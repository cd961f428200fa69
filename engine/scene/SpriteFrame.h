#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture (in pixels, from the picture's top-left) shown by a
// sprite. Retains its texture.
class SpriteFrame : public Ref {
  public:
    // A frame of the whole picture file `name`, or null when it cannot be loaded.
    static SpriteFrame* create(const std::string& name);
    // A frame of `rect` of picture file `name`, or null when it cannot be loaded.
    static SpriteFrame* create(const std::string& name, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }

  private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
};

}  // namespace engine
