#include "engine/ui/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine {

bool MenuItem::init() {
    if (!Node::init())
        return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item
    Callback callback = callback_;
    callback(this);
}

}  // namespace engine
