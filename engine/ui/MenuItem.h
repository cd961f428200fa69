#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// One entry of a Menu: a node that can be selected (a finger is on it) and
// activated (the finger was lifted on it), which calls its callback.
//
// Each item carries an integer user value of its own, independent of its tag.
// Ownership: the menu that holds an item retains it as a child.
class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    bool init() override;

    // Calls the callback with this item, if the item is enabled.
    virtual void activate();
    // A finger came onto / left the item.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // A disabled item is never selected or activated (default enabled).
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // A value for the caller's own use (default 0).
    void setUserValue(int value) { userValue_ = value; }
    int getUserValue() const { return userValue_; }

    MenuItem() = default;

  private:
    Callback callback_;
    int userValue_ = 0;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
