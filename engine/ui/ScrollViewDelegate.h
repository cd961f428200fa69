#pragma once

namespace engine {

class ScrollView;

// Told when a scroll view's content moves or is zoomed. Both notifications do
// nothing by default.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed (by a drag, deceleration, bounce or a set offset).
    virtual void didScroll(ScrollView* view) { (void)view; }
    // The zoom scale changed.
    virtual void didZoom(ScrollView* view) { (void)view; }
};

}  // namespace engine
