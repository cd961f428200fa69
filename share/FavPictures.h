#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

// The favorite pictures shown in the carousel's frames. Each picture is
// decoded off the main thread and appears in its sprite when it arrives; only
// the frames near the visible ones hold a texture, so a gallery of hundreds of
// favorites costs the memory of a few. A picture whose file declares no size
// or one beyond the texture limits is never decoded: its frame stays empty.
// Ownership: retains the picture sprites (they are also children of the
// frames); holds the textures it shows out of the texture cache's keeping, and
// drops them from the cache when it lets them go.
class FavPictures {
  public:
    FavPictures() = default;
    ~FavPictures();
    FavPictures(const FavPictures&) = delete;
    FavPictures& operator=(const FavPictures&) = delete;

    // Adds the (empty) sprite that will show the picture file at `path`.
    void add(engine::Sprite* picture, const std::string& path);
    // Forgets every picture, letting their textures go.
    void clear();
    size_t size() const { return slots_.size(); }
    // The width the picture's file declares, in points; 0 when it cannot be shown.
    float widthOf(size_t index) const;
    // Loads the pictures `first` to `last` (inclusive, clamped to the list) and
    // lets the others go.
    void keepNear(long first, long last);
    // Whether picture `index` is on screen (its texture has arrived).
    bool isShown(size_t index) const;

  private:
    struct Slot {
        engine::RefPtr<engine::Sprite> picture;
        std::string path;
        float width = 0;
        bool wanted = false;     // within the range near the visible frames
        bool requested = false;  // a decode is under way
        bool shown = false;
    };
    void request(size_t index);
    void arrived(size_t index, engine::Texture* texture);
    void letGo(Slot& slot);

    std::vector<Slot> slots_;
    // Callbacks of decodes under way hold a weak copy: a strip that is gone
    // (cleared or destroyed) is not called back.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};
