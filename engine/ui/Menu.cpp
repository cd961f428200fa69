/*
 * Tracks one touch over a set of item children and activates the item under the finger when it
 * lifts. The touch handlers find an item with itemAt() and pass it to select(), which keeps at
 * most one item selected. tracking_ spans a claimed touch from its beginning to its end,
 * cancellation or the menu's exit.
 */
#include "engine/ui/Menu.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Stage.h"
#include "engine/ui/WidgetSupport.h"

namespace engine {

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithItems(items)) {
        // The new menu starts with one reference: failure gives it up here, success hands it to
        // the autorelease pool.
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init())
        return false;
    Size visible = Stage::current().visibleSize();
    setPosition(visible.width / 2, visible.height / 2);
    for (MenuItem* item : items) {
        if (item)
            addItem(item);
    }

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Stage::current().eventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                               this);
    return true;
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> found;
    for (Node* child : getChildren()) {
        // Children that are not menu items are left out, so they are neither aligned nor touched.
        if (auto* item = dynamic_cast<MenuItem*>(child))
            found.push_back(item);
    }
    return found;
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    std::vector<MenuItem*> row = items();
    // Starting at minus one padding cancels the extra one added after the last item. Widths 40 and
    // 60 with padding 10 give 110, so x starts at -55 and the centres land at -35 and 25.
    float width = -padding;
    for (MenuItem* item : row)
        width += item->getContentSize().width * item->getScaleX() + padding;
    float x = -width / 2;
    for (MenuItem* item : row) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    std::vector<MenuItem*> column = items();
    float height = -padding;
    for (MenuItem* item : column)
        height += item->getContentSize().height * item->getScaleY() + padding;
    // Starts at the top edge and works down, since y grows upward.
    float y = height / 2;
    for (MenuItem* item : column) {
        float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::setEnabled(bool enabled) {
    // tracking_ is kept, so the claimed touch still runs to its end, but activates nothing while
    // the menu is disabled.
    enabled_ = enabled;
    if (!enabled)
        select(nullptr);
}

void Menu::onExit() {
    select(nullptr);
    // Left set, this would make onTouchBegan() refuse new touches after the menu returns.
    tracking_ = false;
    Layer::onExit();
}

// The top-most enabled, visible item under `worldPoint`.
MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    std::vector<MenuItem*> all = items();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        MenuItem* item = *it;
        if (item->isVisible() && item->isEnabled() && hitsNode(item, worldPoint))
            return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moves within one item stop here, so selected() is not called again for each of them.
    if (selectedItem_.get() == item)
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = item;
    if (item)
        item->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while the first is tracked.
    if (tracking_ || !enabled_ || !isShownWithParents(this))
        return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item)
        return false;
    tracking_ = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_)
        return;
    select(enabled_ ? itemAt(touch->getLocation()) : nullptr);
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!tracking_)
        return;
    tracking_ = false;
    RefPtr<Menu> keep(this);  // the item's callback may remove the menu
    // Looked up afresh and retained, so the item survives its own callback even if that removes
    // it.
    RefPtr<MenuItem> item =
        enabled_ && isShownWithParents(this) ? itemAt(touch->getLocation()) : nullptr;
    // Deselected before activation, so the callback finds no selected item.
    select(nullptr);
    if (item)
        item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    tracking_ = false;
    select(nullptr);
}

}  // namespace engine
