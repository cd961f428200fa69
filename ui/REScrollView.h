#pragma once

#include "engine/ui/ScrollView.h"
#include "ui/REScrollViewDelegate.h"

// The engine's scroll view, telling a delegate of its own about touches: a
// did-scroll on every move of a tracked finger and the location where a finger
// lifted or was cancelled. Scrolling, bouncing and deceleration are the
// engine's. A hidden view (or one inside a hidden parent) reports nothing.
// Ownership: the delegate is not retained; it must outlive the view. The
// engine's own scroll delegate (ScrollView::setDelegate) is separate.
class REScrollView : public engine::ScrollView {
  public:
    // A view of `size` over a fresh empty container; null if the engine's setup fails.
    static REScrollView* create(const engine::Size& size);

    // Sets the touch-reporting delegate (null for none).
    void setDelegate(REScrollViewDelegate* delegate) { touchDelegate_ = delegate; }
    REScrollViewDelegate* getDelegate() const { return touchDelegate_; }

    // The engine's handling: the view claims the touch when the engine view does.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The engine's handling, then a did-scroll to the delegate.
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    // The engine's handling (deceleration or bounce-back), then scrollViewTouchEnd.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Forgets the touch without decelerating, then scrollViewTouchEnd as for an end.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    REScrollView() = default;

  private:
    REScrollViewDelegate* touchDelegate_ = nullptr;
};
