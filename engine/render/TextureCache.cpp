#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/render/ImageDecodeWorker.h"
#include "engine/storage/FileSystem.h"

namespace engine {

TextureCache::TextureCache() = default;

// Joins the worker first; the callbacks still waiting are dropped unrun.
TextureCache::~TextureCache() {
    worker_.reset();
}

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
    waiting_.clear();
}

void TextureCache::removeTexture(Texture* texture) {
    std::erase_if(textures_,
                  [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::addImageAsync(const std::string& name, TextureCallback done) {
    std::string path = name.empty() ? "" : FileSystem::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        log("TextureCache: picture %s not found", name.c_str());
        done(nullptr);
        return;
    }
    auto cached = textures_.find(path);
    if (cached != textures_.end()) {
        done(cached->second.get());
        return;
    }
    std::vector<TextureCallback>& callbacks = waiting_[path];
    callbacks.push_back(std::move(done));
    if (callbacks.size() > 1)
        return;  // already under way
    if (!worker_)
        worker_ = std::make_unique<ImageDecodeWorker>();
    worker_->submit(path, Texture::imageLimits());
}

void TextureCache::deliverDecodedImages() {
    if (!worker_ || waiting_.empty())
        return;
    for (ImageDecodeWorker::Result& result :
         worker_->takeFinished(kUploadsPerFrame, waitsForDecodes_)) {
        auto waiting = waiting_.find(result.path);
        if (waiting == waiting_.end())
            continue;  // dropped by removeAllTextures: nobody waits for it any more
        std::vector<TextureCallback> callbacks = std::move(waiting->second);
        waiting_.erase(waiting);
        Texture* texture = nullptr;
        if (result.image.ok()) {
            texture = Texture::createWithDecodedImage(result.image, result.path);
            if (texture)
                textures_[result.path] = texture;
        } else {
            log("Texture: cannot decode %s: %s", result.path.c_str(), result.image.error.c_str());
        }
        for (TextureCallback& callback : callbacks)
            callback(texture);
    }
}

}  // namespace engine
