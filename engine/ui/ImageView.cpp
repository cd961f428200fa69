/*
 * Shows one picture as a node whose content size follows it. Setting a picture updates name, size
 * and position together, and drawing passes on the view's displayed opacity and colour.
 */
#include "engine/ui/ImageView.h"

#include "engine/ui/WidgetSupport.h"

namespace engine {

ImageView* ImageView::create(const std::string& name) {
    return makeAutoreleased<ImageView>(name);
}

bool ImageView::init(const std::string& name) {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    setPicture(name);
    return true;
}

void ImageView::setPicture(const std::string& name) {
    pictureName_ = name;
    picture_ = makeWidgetPicture(name);
    // Without a picture the size drops to zero, so no earlier picture's size lingers.
    Size size = picture_ ? picture_->getContentSize() : Size();
    setContentSize(size);
    if (picture_)
        picture_->setPosition(size.width / 2, size.height / 2);
}

void ImageView::draw(Renderer* renderer, const AffineTransform& transform) {
    if (picture_)
        picture_->visit(renderer, transform, getDisplayedOpacity(), getDisplayedColor());
}

}  // namespace engine
