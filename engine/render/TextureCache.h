#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

// Loads each picture file once and shares the texture.
// Ownership: the cache retains every texture it holds; sprites retain the
// textures they show, so removing a texture from the cache never takes it
// away from a sprite on screen.
class TextureCache {
  public:
    // The texture of picture `name` (found through the file system), loaded on
    // first use; null with a log line when missing or undecodable.
    Texture* addImage(const std::string& name);
    // The cached texture for `name`, or null (does not load).
    Texture* getTextureForKey(const std::string& name) const;
    // Drops the textures nothing but the cache uses.
    void removeUnusedTextures();
    // Drops every texture from the cache.
    void removeAllTextures();
    void removeTexture(Texture* texture);
    size_t count() const { return textures_.size(); }

  private:
    std::map<std::string, RefPtr<Texture>> textures_;  // by full path
};

}  // namespace engine
