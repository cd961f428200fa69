#include "engine/ui/WidgetSupport.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace engine {

bool isShownWithParents(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    return node != nullptr;
}

bool hitsNode(const Node* node, const Vec2& point) {
    const Size& size = node->getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(node->convertToNodeSpace(point)))
        return false;
    for (const Node* n = node->getParent(); n; n = n->getParent()) {
        auto* view = dynamic_cast<const ScrollView*>(n);
        if (view && view->isClippingToBounds() && !view->getViewRectInWorld().containsPoint(point))
            return false;
    }
    return true;
}

Sprite* makeWidgetPicture(const std::string& name) {
    if (name.empty())
        return nullptr;
    return Sprite::create(name);
}

}  // namespace engine
