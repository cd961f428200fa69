/*
 * Loads and releases the carousel's pictures as the visible range moves. add() makes a slot per
 * picture; keepNear() marks the wanted ones and starts their decoding through request(), whose
 * result comes back to arrived() and from there to the sprite. A slot's wanted and requested flags
 * are separate, so a picture can leave the range and return while one decode is under way.
 * setLooks() has to come before the pictures are requested, since request() copies the looks.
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

// The width of the picture at `path` if it may be decoded, else 0.
float showableWidth(const std::string& path) {
    auto size = readImageSize(path);
    if (!size)
        return 0;
    ImageLimits limits = Texture::imageLimits();
    auto [width, height] = *size;
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, more than an int holds.
    bool fits = width > 0 && height > 0 && width <= limits.maxSide && height <= limits.maxSide &&
                static_cast<size_t>(width) * static_cast<size_t>(height) <= limits.maxPixels;
    return fits ? static_cast<float>(width) : 0;
}

}  // namespace

FavPictures::~FavPictures() {
    clear();
}

void FavPictures::setLooks(std::vector<FrameWindow> looks, float pixelsPerPoint) {
    looks_ = std::move(looks);
    pixelsPerPoint_ = pixelsPerPoint;
}

void FavPictures::add(Sprite* picture, const std::string& path) {
    Slot slot;
    slot.picture = picture;
    slot.path = path;
    slot.width = showableWidth(path);
    slots_.push_back(std::move(slot));
}

void FavPictures::clear() {
    // The sprites may live on in their frames, so each must drop its texture first.
    for (Slot& slot : slots_)
        letGo(slot);
    slots_.clear();
    // The old token dies here, so a late result cannot land in a new slot with the same index.
    alive_ = std::make_shared<char>();
}

float FavPictures::widthOf(size_t index) const {
    return index < slots_.size() ? slots_[index].width : 0;
}

bool FavPictures::isShown(size_t index) const {
    return index < slots_.size() && !slots_[index].thumbnails.empty();
}

void FavPictures::keepNear(long first, long last) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        auto index = static_cast<long>(i);
        Slot& slot = slots_[i];
        // `first` may be negative and `last` past the end: the comparison is signed and simply
        // matches fewer slots.
        slot.wanted = index >= first && index <= last && slot.width > 0;
        if (slot.wanted && slot.thumbnails.empty() && !slot.requested)
            request(i);
        else if (!slot.wanted)
            letGo(slot);
    }
}

void FavPictures::showLook(size_t index, size_t look) {
    if (index >= slots_.size())
        return;
    slots_[index].look = look;
    showThumbnail(slots_[index]);
}

void FavPictures::request(size_t index) {
    slots_[index].requested = true;
    std::weak_ptr<char> alive = alive_;
    TextureCache::PrepareImages prepare;  // none without looks: the picture as it is
    if (!looks_.empty()) {
        // Copies the looks, because it runs off the main thread and may outlive this object.
        prepare = [looks = looks_, pixelsPerPoint = pixelsPerPoint_](const DecodedImage& picture) {
            std::vector<DecodedImage> thumbnails;
            for (const FrameWindow& look : looks)
                thumbnails.push_back(makeThumbnail(picture, look, pixelsPerPoint));
            return thumbnails;
        };
    }
    Director::getInstance()->getTextureCache()->addPreparedImagesAsync(
        slots_[index].path, prepare,
        [this, alive, index](std::vector<RefPtr<Texture>> thumbnails) {
            if (!alive.expired())  // else the strip that asked is gone, and they go with it
                arrived(index, std::move(thumbnails));
        });
}

void FavPictures::arrived(size_t index, std::vector<RefPtr<Texture>> thumbnails) {
    Slot& slot = slots_[index];
    slot.requested = false;
    // Without looks one texture is expected, the picture itself; with three looks, three.
    if (thumbnails.size() < std::max<size_t>(looks_.size(), 1)) {
        slot.width = 0;  // damaged: the frame stays empty
        return;
    }
    if (!slot.wanted)
        return;  // scrolled away while it was decoded
    slot.thumbnails = std::move(thumbnails);
    showThumbnail(slot);
}

void FavPictures::showThumbnail(Slot& slot) {
    if (slot.thumbnails.empty())
        return;
    slot.picture->setTexture(slot.thumbnails[std::min(slot.look, slot.thumbnails.size() - 1)].get());
}

void FavPictures::letGo(Slot& slot) {
    // A decode under way is not canceled: `requested` stays set, and arrived() drops the result
    // unless the slot is wanted again by then.
    slot.wanted = false;
    if (slot.thumbnails.empty())
        return;
    slot.picture->setTexture(static_cast<Texture*>(nullptr));
    slot.thumbnails.clear();
}
