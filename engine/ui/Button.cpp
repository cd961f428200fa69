/*
 * Draws a button from up to three pictures and turns the touches claimed by its listener into
 * reports to one callback. Picture and fallback setters re-centre the pictures, after refitting
 * the content size when the normal picture or the fallback changes. The touch handlers and
 * setEnabled() share pressed_, which shownPicture() combines with enabled_ at draw time, so a
 * state change needs no picture swap. init() must succeed before setSwallowTouches(), because it
 * creates the listener.
 */
#include "engine/ui/Button.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Stage.h"
#include "engine/ui/WidgetSupport.h"

namespace engine {

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    return makeAutoreleased<Button>(normal, pressed, disabled);
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled) {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    setPictures(normal, pressed, disabled);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The handlers capture a plain pointer: the button holds the listener, so a retaining capture
    // would form a reference cycle.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Stage::current().eventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                               this);
    return true;
}

void Button::setNormalPicture(const std::string& name) {
    normalPictureName_ = name;
    normalPicture_ = makeWidgetPicture(name);
    fitContent();
}

void Button::setFallbackSize(const Size& size) {
    fallbackSize_ = size;
    fitContent();
}

// The normal picture's size, or the fallback size in place of a missing picture.
void Button::fitContent() {
    fallback_ = makeFallbackPanel(normalPicture_.get(), fallbackSize_);
    // A panel's size wins over the picture's; with neither, the size is zero. The size must be set
    // before placePictures(), which centres on it.
    Size picture = normalPicture_ ? normalPicture_->getContentSize() : Size();
    setContentSize(fallback_ ? fallbackSize_ : picture);
    placePictures();
}

void Button::setPressedPicture(const std::string& name) {
    // The content size stays as it was, so a larger pressed picture overhangs the button evenly on
    // each side.
    pressedPicture_ = makeWidgetPicture(name);
    placePictures();
}

void Button::setDisabledPicture(const std::string& name) {
    disabledPicture_ = makeWidgetPicture(name);
    placePictures();
}

void Button::setPictures(const std::string& normal, const std::string& pressed,
                         const std::string& disabled) {
    setNormalPicture(normal);
    setPressedPicture(pressed);
    setDisabledPicture(disabled);
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Sends no report. A touch already claimed goes on, and lifting it while the button is
    // disabled reports Canceled.
    if (!enabled)
        pressed_ = false;
}

void Button::setSwallowTouches(bool swallow) {
    listener_->setSwallowTouches(swallow);
}

// Every picture is centred on the button, whatever its own size.
void Button::placePictures() {
    // A 100 by 40 button puts the pictures at (50, 20).
    Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    for (Sprite* picture : {normalPicture_.get(), pressedPicture_.get(), disabledPicture_.get()}) {
        if (picture)
            picture->setPosition(centre);
    }
}

Sprite* Button::shownPicture() const {
    if (!enabled_ && disabledPicture_)
        return disabledPicture_.get();
    // A disabled button without a disabled picture skips this and falls back to the normal one.
    if (enabled_ && pressed_ && pressedPicture_)
        return pressedPicture_.get();
    return normalPicture_.get();
}

void Button::draw(Renderer* renderer, const AffineTransform& transform) {
    if (fallback_)
        fallback_->visit(renderer, transform, getDisplayedOpacity(), getDisplayedColor());
    if (Sprite* picture = shownPicture())
        picture->visit(renderer, transform, getDisplayedOpacity(), getDisplayedColor());
}

bool Button::acceptsTouches() const {
    return touchEnabled_ && enabled_ && isShownWithParents(this);
}

bool Button::onTouchBegan(Touch* touch, Event*) {
    if (!acceptsTouches() || !hitsNode(this, touch->getLocation()))
        return false;
    pressed_ = true;
    report(TouchEventType::Began);
    return true;
}

void Button::onTouchMoved(Touch* touch, Event*) {
    // Sliding off the button clears the pressed look and sliding back restores it; Moved is
    // reported in both cases.
    pressed_ = acceptsTouches() && hitsNode(this, touch->getLocation());
    report(TouchEventType::Moved);
}

void Button::onTouchEnded(Touch* touch, Event*) {
    // Cleared before the report, so the callback already sees isPressed() as false.
    pressed_ = false;
    bool inside = acceptsTouches() && hitsNode(this, touch->getLocation());
    report(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Button::onTouchCancelled(Touch*, Event*) {
    pressed_ = false;
    report(TouchEventType::Canceled);
}

void Button::report(TouchEventType type) {
    if (!callback_)
        return;
    RefPtr<Button> keep(this);  // the callback may remove the button
    // Calling a copy lets the callback replace itself through setTouchCallback() without
    // destroying the function that is running.
    TouchCallback callback = callback_;
    callback(this, type);
}

}  // namespace engine
