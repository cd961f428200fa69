/*
 * Shows one icon in two pictures and derives the second picture's name from the first.
 * setHighlighted picks a name, has showPicture load it, then records the state through
 * setSelected, so a second call with true turns the icon back to normal.
 */
#include "decoration/TypeSprite.h"

#include "engine/app/Director.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

// Length of the file-name extension that the highlighted name replaces, at most.
constexpr size_t kMaxReplaced = 20;

}  // namespace

TypeSprite* TypeSprite::create(const char* fileName) {
    return makeAutoreleased<TypeSprite>(fileName);
}

bool TypeSprite::init(const char* fileName) {
    if (!fileName || !*fileName)
        return false;
    fileName_ = fileName;
    selected_ = false;
    return initWithFile(fileName_);
}

std::string TypeSprite::getHighLightedFileName() const {
    std::string name = fileName_;
    // The first dot counts, not the last: "a.b.png" becomes "a_h.png".
    size_t dot = name.find('.');
    if (dot == std::string::npos)  // no extension: the suffix goes at the end
        return name + "_h.png";
    return name.replace(dot, kMaxReplaced, "_h.png");
}

void TypeSprite::showPicture(const std::string& name) {
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(name);
    // When the normal picture itself failed to load, it is not tried a second time.
    if (!texture && name != fileName_)
        texture = Director::getInstance()->getTextureCache()->addImage(fileName_);
    setTexture(texture);
}

void TypeSprite::setHighlighted(bool on) {
    if (on && !selected_) {
        showPicture(getHighLightedFileName());
        setSelected(true);
        return;
    }
    showPicture(fileName_);
    setSelected(false);
}
