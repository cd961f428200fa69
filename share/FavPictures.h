#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "share/FavThumbnail.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

// The favorite pictures shown in the carousel's frames. Each picture is
// decoded off the main thread and made there into one thumbnail per look of
// its frame (FavThumbnail: as many pixels as the look shows, the window's shape
// in its alpha); the thumbnails appear in the picture's sprite when they
// arrive, at the favorite's size in points. Only the frames near the visible
// ones hold them, so a gallery of hundreds of favorites costs the memory of a
// few. A picture whose file declares no size or one beyond the texture limits
// is never decoded: its frame stays empty; so does one that cannot be decoded.
// Ownership: retains the picture sprites (they are also children of the
// frames) and the thumbnails' textures (not cached: they are made for this
// screen's size).
class FavPictures {
  public:
    FavPictures() = default;
    ~FavPictures();
    FavPictures(const FavPictures&) = delete;
    FavPictures& operator=(const FavPictures&) = delete;

    // The looks a frame can have, each made into a thumbnail, for a screen of
    // `pixelsPerPoint`; for the pictures added after.
    void setLooks(std::vector<FrameWindow> looks, float pixelsPerPoint);
    // Adds the (empty) sprite that will show the picture file at `path` in look 0.
    void add(engine::Sprite* picture, const std::string& path);
    // Forgets every picture, letting their textures go.
    void clear();
    size_t size() const { return slots_.size(); }
    // The width the picture's file declares, in points; 0 when it cannot be shown.
    float widthOf(size_t index) const;
    // Loads the pictures `first` to `last` (inclusive, clamped to the list) and
    // lets the others go.
    void keepNear(long first, long last);
    // Shows picture `index` with the thumbnail of look `look` (now, or when it arrives).
    void showLook(size_t index, size_t look);
    // Whether picture `index` is on screen (its thumbnails have arrived).
    bool isShown(size_t index) const;

  private:
    struct Slot {
        engine::RefPtr<engine::Sprite> picture;
        std::string path;
        float width = 0;
        size_t look = 0;
        bool wanted = false;     // within the range near the visible frames
        bool requested = false;  // a decode is under way
        std::vector<engine::RefPtr<engine::Texture>> thumbnails;  // one per look once arrived
    };
    void request(size_t index);
    void arrived(size_t index, std::vector<engine::RefPtr<engine::Texture>> thumbnails);
    void letGo(Slot& slot);
    void showThumbnail(Slot& slot);

    std::vector<FrameWindow> looks_;
    float pixelsPerPoint_ = 1;
    std::vector<Slot> slots_;
    // Callbacks of decodes under way hold a weak copy: a strip that is gone
    // (cleared or destroyed) is not called back.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};
