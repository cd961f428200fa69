#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace engine {

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty())
        return nullptr;
    std::string path = FileSystem::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        log("TextureCache: picture %s not found", name.c_str());
        return nullptr;
    }
    auto it = textures_.find(path);
    if (it != textures_.end())
        return it->second.get();
    Texture* texture = Texture::createWithImageFile(path);
    if (texture)
        textures_[path] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    std::string path = FileSystem::getInstance().fullPathForFilename(name);
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeTexture(Texture* texture) {
    std::erase_if(textures_,
                  [texture](const auto& entry) { return entry.second.get() == texture; });
}

}  // namespace engine
