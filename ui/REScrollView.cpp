#include "ui/REScrollView.h"

#include "engine/events/Touch.h"
#include "engine/ui/WidgetSupport.h"

using namespace engine;

REScrollView* REScrollView::create(const Size& size) {
    auto* view = new REScrollView();
    if (!view->initWithViewSize(size)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool REScrollView::onTouchBegan(Touch* touch, Event* event) {
    return ScrollView::onTouchBegan(touch, event);
}

void REScrollView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    if (touchDelegate_ && isShownWithParents(this))
        touchDelegate_->didScroll(this);
}

void REScrollView::onTouchEnded(Touch* touch, Event* event) {
    ScrollView::onTouchEnded(touch, event);
    if (touchDelegate_ && isShownWithParents(this))
        touchDelegate_->scrollViewTouchEnd(touch->getLocation());
}

void REScrollView::onTouchCancelled(Touch* touch, Event* event) {
    // The engine view forgets the touch (clearing the drag once no finger is
    // left) and slides content left past its bounds back, without decelerating.
    ScrollView::onTouchCancelled(touch, event);
    if (touchDelegate_ && isShownWithParents(this))
        touchDelegate_->scrollViewTouchEnd(touch->getLocation());
}
