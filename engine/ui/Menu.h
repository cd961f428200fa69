#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {

// A row or column of menu items that follows one touch at a time: the item
// under the finger is selected, and the item under the finger when it lifts is
// activated. A disabled or hidden menu ignores touches.
//
// Like a layer, a menu is placed by its origin (the anchor is ignored for
// position); items are placed around that origin by the align functions. It
// starts at the centre of the visible area.
// Ownership: the menu retains its items as children; its touch listener is
// registered for it (swallowing the touches it claims) and removed with it.
class Menu : public Layer {
  public:
    // A menu of `items` (null entries are skipped).
    static Menu* create(std::initializer_list<MenuItem*> items = {});
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool initWithItems(const std::vector<MenuItem*>& items);

    // Adds `item` (at local z-order 0).
    void addItem(MenuItem* item) { addChild(item, 0); }
    // Lines the items up left to right, centred on the origin, `padding` points apart.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    // Lines the items up top to bottom, centred on the origin, `padding` points apart.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

    // A disabled menu ignores touches (default enabled).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item under a finger now, or null.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    void onExit() override;

    Menu() = default;
    static constexpr float kDefaultPadding = 5;

  private:
    std::vector<MenuItem*> items() const;
    MenuItem* itemAt(const Vec2& worldPoint) const;
    void select(MenuItem* item);
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> selectedItem_;
    bool enabled_ = true;
    bool tracking_ = false;
};

}  // namespace engine
