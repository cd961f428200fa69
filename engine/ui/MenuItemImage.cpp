#include "engine/ui/MenuItemImage.h"

#include "engine/ui/WidgetSupport.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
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
    setContentSize(normalPicture_ ? normalPicture_->getContentSize() : Size());
    updateFallback();
    placePictures();
}

void MenuItemImage::setFallbackSize(const Size& size) {
    fallbackSize_ = size;
    updateFallback();
    placePictures();
}

void MenuItemImage::updateFallback() {
    fallback_ = nullptr;
    if (!isMissingPicture(normalPicture_.get()) || fallbackSize_.width <= 0 ||
        fallbackSize_.height <= 0)
        return;
    setContentSize(fallbackSize_);
    fallback_ = makeFallbackPanel(fallbackSize_);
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
    if (isEnabled() && isSelected() && selectedPicture_)
        return selectedPicture_.get();
    return normalPicture_.get();
}

void MenuItemImage::draw(Renderer* renderer, const AffineTransform& transform) {
    if (fallback_)
        fallback_->visit(renderer, transform, getDisplayedOpacity(), getDisplayedColor());
    if (Sprite* picture = shownPicture())
        picture->visit(renderer, transform, getDisplayedOpacity(), getDisplayedColor());
}

}  // namespace engine
