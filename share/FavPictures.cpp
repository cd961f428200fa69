/*
 * Keeps textures in memory only for the gallery pictures near the visible part of the strip. add
 * records a sprite and its file with no texture; keepNear then requests those in range and
 * releases the others. A request ends later in arrived, which shows the texture or drops it,
 * depending on whether the slot is still wanted.
 */
#include "share/FavPictures.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

TextureCache* cache() {
    return Director::getInstance()->getTextureCache();
}

// The width of the picture at `path` if it may be decoded, else 0.
float showableWidth(const std::string& path) {
    auto size = readImageSize(path);
    if (!size)
        return 0;
    ImageLimits limits = Texture::imageLimits();
    auto [width, height] = *size;
    // Both sides are known to be positive and within maxSide before they are cast and multiplied.
    bool fits = width > 0 && height > 0 && width <= limits.maxSide && height <= limits.maxSide &&
                static_cast<size_t>(width) * static_cast<size_t>(height) <= limits.maxPixels;
    return fits ? static_cast<float>(width) : 0;
}

}  // namespace

FavPictures::~FavPictures() {
    clear();
}

void FavPictures::add(Sprite* picture, const std::string& path) {
    Slot slot;
    slot.picture = picture;
    slot.path = path;
    slot.width = showableWidth(path);
    slots_.push_back(std::move(slot));
}

void FavPictures::clear() {
    for (Slot& slot : slots_)
        letGo(slot);
    slots_.clear();
    // Replacing the token expires the weak pointers held by pending requests, whose indexes no
    // longer match slots_.
    alive_ = std::make_shared<char>();
}

float FavPictures::widthOf(size_t index) const {
    return index < slots_.size() ? slots_[index].width : 0;
}

bool FavPictures::isShown(size_t index) const {
    return index < slots_.size() && slots_[index].shown;
}

void FavPictures::keepNear(long first, long last) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        auto index = static_cast<long>(i);
        Slot& slot = slots_[i];
        // The comparison is signed, so a range such as -1 to 1 works and wants slots 0 and 1.
        // Width 0 marks a picture that cannot be shown and keeps it from being requested.
        slot.wanted = index >= first && index <= last && slot.width > 0;
        // A slot that leaves the range and returns while its picture is decoding is still
        // requested, so no second load starts and the first one is shown on arrival.
        if (slot.wanted && !slot.shown && !slot.requested)
            request(i);
        else if (!slot.wanted)
            letGo(slot);
    }
}

void FavPictures::request(size_t index) {
    slots_[index].requested = true;
    std::weak_ptr<char> alive = alive_;
    cache()->addImageAsync(slots_[index].path, [this, alive, index](Texture* texture) {
        // Checked before this object is touched, as it may already be destroyed.
        if (!alive.expired()) {
            arrived(index, texture);
        } else if (texture) {
            cache()->removeTexture(texture);  // the strip that asked is gone
        }
    });
}

void FavPictures::arrived(size_t index, Texture* texture) {
    Slot& slot = slots_[index];
    slot.requested = false;
    if (!texture) {
        slot.width = 0;  // damaged: the frame stays empty
        return;
    }
    if (!slot.wanted) {
        cache()->removeTexture(texture);  // scrolled away while it was decoded
        return;
    }
    slot.picture->setTexture(texture);
    slot.shown = true;
}

void FavPictures::letGo(Slot& slot) {
    slot.wanted = false;
    if (!slot.shown)
        return;
    // Read from the sprite before it is cleared below, which would lose the pointer the cache
    // needs.
    if (Texture* texture = slot.picture->getTexture())
        cache()->removeTexture(texture);
    slot.picture->setTexture(static_cast<Texture*>(nullptr));
    slot.shown = false;
}
