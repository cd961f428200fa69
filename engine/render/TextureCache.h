#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

class BackgroundWork;
struct DecodedImage;

// Loads each picture file once and shares the texture.
// Pictures can also be decoded off the main thread (addImageAsync): a worker
// thread of the cache's own (a BackgroundWork) reads and decodes the file with
// decodeImageFile, touching only the file and the pixels it returns; the main
// thread uploads the texture and runs the callback at the start of a later
// frame. addImages decodes on several threads at once, under the same rule,
// and uploads on the main thread. Everything else here is main-thread only.
// Ownership: the cache retains every texture it holds; sprites retain the
// textures they show, so removing a texture from the cache never takes it
// away from a sprite on screen.
class TextureCache {
  public:
    // Told the texture of an asynchronous load, or null when it failed.
    using TextureCallback = std::function<void(Texture*)>;
    // Makes, on the worker, the pictures wanted of a decoded file (see addPreparedImagesAsync).
    using PrepareImages = std::function<std::vector<DecodedImage>(const DecodedImage&)>;
    // Told the textures made, in the order prepared; empty when the file could not be decoded.
    using TexturesCallback = std::function<void(std::vector<RefPtr<Texture>>)>;
    TextureCache();
    ~TextureCache();

    // The texture of picture `name` (found through the file system), loaded on
    // first use; null with a log line when missing or undecodable.
    Texture* addImage(const std::string& name);
    // Loads the pictures of `names` not cached yet, as addImage would, but
    // decodes them side by side on the machine's cores, and returns once they
    // are cached. One that is missing or cannot be decoded is left out quietly:
    // the addImage that asks for it later says why, once. For a screen that
    // shows several pictures from its first frame: that frame then waits for
    // the slowest picture, not for all of them in turn.
    void addImages(const std::vector<std::string>& names);
    // The cached texture for `name`, or null (does not load).
    Texture* getTextureForKey(const std::string& name) const;
    // Drops the textures nothing but the cache uses.
    void removeUnusedTextures();
    // Drops every texture from the cache, and the callbacks of the asynchronous
    // loads under way (their pictures are thrown away when they arrive).
    void removeAllTextures();
    void removeTexture(Texture* texture);
    size_t count() const { return textures_.size(); }

    // Like addImage, but decodes on the worker thread; `done` runs on the main
    // thread, from deliverDecodedImages (at once when the picture is cached or
    // cannot be found). Asking again for a picture under way waits for the same decode.
    void addImageAsync(const std::string& name, TextureCallback done);
    // Decodes the file at `fullPath` on the worker, where `prepare` then makes
    // the pictures wanted of it (smaller ones, say), and uploads those; `done`
    // gets their textures on the main thread, once every one is uploaded.
    // `prepare` runs on the worker under BackgroundWork's rules (it touches only
    // the image and what it captured by value or shares thread-safely). The
    // textures are not cached: they are the caller's. A file that cannot be
    // decoded gives no textures and a log line; so does one that prepare makes
    // nothing of, without the line.
    void addPreparedImagesAsync(const std::string& fullPath, PrepareImages prepare,
                                TexturesCallback done);
    // Uploads pictures decoded so far and runs their callbacks, oldest first,
    // as long as the frame's uploads stay within kUploadPixelsPerFrame (always
    // at least one picture): the rest wait for the next frames, so pictures
    // that arrive together do not stall one frame. The director calls it at the
    // start of every frame.
    void deliverDecodedImages();
    static constexpr size_t kUploadPixelsPerFrame = 1u << 20;
    // With true, deliverDecodedImages first waits for the decodes under way. For runs whose frames
    // are not real time (headless, fixed steps as fast as the machine allows): each frame then
    // shows the same pictures on every run and machine. Default false.
    void setWaitsForDecodes(bool waits) { waitsForDecodes_ = waits; }
    // Pictures asked for asynchronously that have not been delivered yet.
    size_t pendingImageCount() const { return waiting_.size() + preparing_; }

  private:
    // Pictures decoded on the worker, uploaded one at a time within the budget.
    struct Upload {
        std::string path;
        std::shared_ptr<std::vector<DecodedImage>> images;
        std::vector<RefPtr<Texture>> textures;  // uploaded so far, in order
        std::function<void(std::vector<RefPtr<Texture>>&)> finish;
    };
    std::map<std::string, RefPtr<Texture>> textures_;              // by full path
    std::map<std::string, std::vector<TextureCallback>> waiting_;  // by full path
    std::deque<Upload> uploads_;  // decoded on the worker, waiting for their upload
    size_t preparing_ = 0;        // prepared loads not delivered yet
    void post(const std::string& path, PrepareImages prepare,
              std::function<void(std::vector<RefPtr<Texture>>&)> finish);
    void finishDecode(const std::string& path, Texture* texture);

    std::unique_ptr<BackgroundWork> decoder_;  // made on the first asynchronous load
    bool waitsForDecodes_ = false;
};

}  // namespace engine
