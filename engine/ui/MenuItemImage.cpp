/*
 * Draws a menu item from pictures chosen by its enabled and selected state, which the base class
 * keeps. Setters load a picture and re-centre all of them, and a change to the normal picture or
 * the fallback size first refits the content size. The choice is made at each draw, so selecting
 * or disabling an item needs no further call here.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/ui/WidgetSupport.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    // The empty name means no disabled picture, so a disabled item shows its normal one.
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    return makeAutoreleased<MenuItemImage>(normal, selected, disabled, std::move(callback));
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected,
                         const std::string& disabled, Callback callback) {
    if (!MenuItem::init())
        return false;
    setCallback(std::move(callback));
    setNormalPicture(normal);
    setSelectedPicture(selected);
    setDisabledPicture(disabled);
    return true;
}

void MenuItemImage::setNormalPicture(const std::string& name) {
    normalPicture_ = makeWidgetPicture(name);
    fitContent();
}

void MenuItemImage::setFallbackSize(const Size& size) {
    fallbackSize_ = size;
    fitContent();
}

// The normal picture's size, or the fallback size in place of a missing picture.
void MenuItemImage::fitContent() {
    fallback_ = makeFallbackPanel(normalPicture_.get(), fallbackSize_);
    Size picture = normalPicture_ ? normalPicture_->getContentSize() : Size();
    // Set before placePictures(), which derives the centre from it; with neither panel nor picture
    // the size is zero.
    setContentSize(fallback_ ? fallbackSize_ : picture);
    placePictures();
}

void MenuItemImage::setSelectedPicture(const std::string& name) {
    selectedPicture_ = makeWidgetPicture(name);
    placePictures();
}

void MenuItemImage::setDisabledPicture(const std::string& name) {
    disabledPicture_ = makeWidgetPicture(name);
    placePictures();
}

void MenuItemImage::placePictures() {
    Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    for (Sprite* picture : {normalPicture_.get(), selectedPicture_.get(), disabledPicture_.get()}) {
        if (picture)
            picture->setPosition(centre);
    }
}

Sprite* MenuItemImage::shownPicture() const {
    if (!isEnabled() && disabledPicture_)
        return disabledPicture_.get();
    // The enabled test matters because disabling an item does not clear its selected flag.
    if (isEnabled() && isSelected() && selectedPicture_)
        return selectedPicture_.get();
    return normalPicture_.get();
}

void MenuItemImage::draw(Renderer* renderer, const AffineTransform& transform) {
    // The panel goes first, so a selected or disabled picture still appears over it when the
    // normal one is missing.
    if (fallback_)
        fallback_->visit(renderer, transform, getDisplayedOpacity(), getDisplayedColor());
    if (Sprite* picture = shownPicture())
        picture->visit(renderer, transform, getDisplayedOpacity(), getDisplayedColor());
}

}  // namespace engine
