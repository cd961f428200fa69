/*
 * Keeps textures in one table by resolved full path, so different names for the same file share an
 * entry. Direct loads fill it at once. Asynchronous ones go through post: the worker decodes into
 * a shared vector, the completion queues that vector in uploads_, and deliverDecodedImages uploads
 * from the queue and runs the finish function. For a load that is to be cached this ends in
 * finishDecode, which stores the texture and answers the callbacks gathered in waiting_. These
 * containers have no lock and belong to the main thread.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>

#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/base/SideBySide.h"
#include "engine/render/ImageFile.h"
#include "engine/storage/FileSystem.h"

namespace engine {

// Defined here, where BackgroundWork is a complete type; the header only declares it, which is not
// enough for the unique_ptr member.
TextureCache::TextureCache() = default;

// Waits for the decodes under way; the callbacks still waiting are dropped unrun.
TextureCache::~TextureCache() {
    decoder_.reset();
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty())
        return nullptr;
    std::string path = FileSystem::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        logWarning("TextureCache: picture %s not found", name.c_str());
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

void TextureCache::addImages(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        std::string path = FileSystem::getInstance().fullPathForFilename(name);
        if (!path.empty() && !textures_.count(path) &&
            std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);
    }
    // Sized before the threads start: each call writes only its own element, and the vector never
    // reallocates under them.
    std::vector<DecodedImage> images(paths.size());
    ImageLimits limits = Texture::imageLimits();
    runSideBySide(paths.size(), [&](size_t i) { images[i] = decodeImageFile(paths[i], limits); });
    for (size_t i = 0; i < paths.size(); ++i) {
        if (Texture* texture = Texture::createWithDecodedImage(images[i], paths[i]))
            textures_[paths[i]] = texture;
        images[i] = DecodedImage();  // its pixels are in the texture now
    }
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
    uploads_.clear();
    preparing_ = 0;
    if (decoder_) {  // decodes under way finish; their pictures are not wanted
        decoder_->discardPending();
        decoder_->stopWorker();
    }
}

void TextureCache::removeTexture(Texture* texture) {
    std::erase_if(textures_,
                  [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::addImageAsync(const std::string& name, TextureCallback done) {
    std::string path = name.empty() ? "" : FileSystem::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        logWarning("TextureCache: picture %s not found", name.c_str());
        done(nullptr);
        return;
    }
    auto cached = textures_.find(path);
    if (cached != textures_.end()) {
        done(cached->second.get());
        return;
    }
    // The list doubles as the mark of a decode under way: three requests for one file make it 1, 2
    // and 3 long, and only the first posts work.
    std::vector<TextureCallback>& callbacks = waiting_[path];
    callbacks.push_back(std::move(done));
    if (callbacks.size() > 1)
        return;  // already under way
    post(path, nullptr, [this, path](std::vector<RefPtr<Texture>>& textures) {
        finishDecode(path, textures.empty() ? nullptr : textures.front().get());
    });
}

void TextureCache::addPreparedImagesAsync(const std::string& fullPath, PrepareImages prepare,
                                          TexturesCallback done) {
    ++preparing_;
    post(fullPath, std::move(prepare),
         [this, done = std::move(done)](std::vector<RefPtr<Texture>>& textures) {
             --preparing_;
             // Pictures that failed leave nulls. If the second of three failed, done gets two
             // entries, and their positions no longer match those prepare returned.
             std::erase(textures, nullptr);
             done(std::move(textures));
         });
}

void TextureCache::post(const std::string& path, PrepareImages prepare,
                        std::function<void(std::vector<RefPtr<Texture>>&)> finish) {
    if (!decoder_)
        decoder_ = std::make_unique<BackgroundWork>();
    auto images = std::make_shared<std::vector<DecodedImage>>();
    // imageLimits is evaluated in the capture, on the calling thread; the worker only gets the
    // value.
    decoder_->post(
        [images, path, prepare = std::move(prepare), limits = Texture::imageLimits()] {
            // A failed decode skips prepare and travels on as it is, so its error text reaches the
            // log line in deliverDecodedImages.
            DecodedImage image = decodeImageFile(path, limits);
            if (image.ok() && prepare)
                *images = prepare(image);
            else
                images->push_back(std::move(image));
        },
        [this, images, path, finish = std::move(finish)] {
            uploads_.push_back({path, images, {}, finish});
        });
}

void TextureCache::deliverDecodedImages() {
    if (!decoder_)
        return;
    if (waitsForDecodes_ && pendingImageCount() > 0)
        decoder_->waitUntilIdle();
    decoder_->deliverFinished();  // moves what the worker finished into uploads_
    size_t uploaded = 0;
    while (!uploads_.empty()) {
        Upload& next = uploads_.front();
        // The number of textures made is also the index of the next picture, so an entry cut short
        // by the budget resumes there in a later frame.
        while (next.textures.size() < next.images->size()) {
            DecodedImage& image = (*next.images)[next.textures.size()];
            size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
            // The budget is 1048576 pixels: two pictures of 800 x 600 make 960000 and fit, a third
            // would reach 1440000 and waits. One of 2048 x 2048 exceeds it alone but still goes up
            // when it is the frame's first.
            if (uploaded > 0 && uploaded + pixels > kUploadPixelsPerFrame)
                return;
            uploaded += pixels;
            if (!image.ok())
                logWarning("Texture: cannot decode %s: %s", next.path.c_str(), image.error.c_str());
            next.textures.emplace_back(Texture::createWithDecodedImage(image, next.path));
            image.pixels = {};  // they are in the texture now
        }
        // Taken off the queue before finish runs, because a callback may call removeAllTextures,
        // which clears uploads_.
        Upload done = std::move(next);
        uploads_.pop_front();
        done.finish(done.textures);
    }
}

void TextureCache::finishDecode(const std::string& path, Texture* texture) {
    auto waiting = waiting_.find(path);
    if (waiting == waiting_.end())
        return;  // dropped by removeAllTextures: nobody waits for it any more
    // Moved out and erased first, so a callback can ask for the same path again without changing
    // the list being walked.
    std::vector<TextureCallback> callbacks = std::move(waiting->second);
    waiting_.erase(waiting);
    if (texture)
        textures_[path] = texture;
    for (TextureCallback& callback : callbacks)
        callback(texture);
}

}  // namespace engine
