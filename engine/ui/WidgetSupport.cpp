/*
 * Decides from a node's chain of parents whether it can be seen and whether a point reaches it,
 * and builds the sprites that widgets draw.
 */
#include "engine/ui/WidgetSupport.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace engine {

bool isShownWithParents(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    // A null node skips the loop, so this test makes it count as not shown.
    return node != nullptr;
}

bool hitsNode(const Node* node, const Vec2& point) {
    const Size& size = node->getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(node->convertToNodeSpace(point)))
        return false;
    for (const Node* n = node->getParent(); n; n = n->getParent()) {
        auto* view = dynamic_cast<const ScrollView*>(n);
        // Scroll views are tested with the unconverted world point, because their rectangle is in
        // world space too.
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

Sprite* makeFallbackPanel(const Sprite* normal, const Size& size) {
    // A sprite without area counts as missing, just like a null one.
    bool missing =
        !normal || normal->getContentSize().width <= 0 || normal->getContentSize().height <= 0;
    if (!missing || size.width <= 0 || size.height <= 0)
        return nullptr;
    // The blank texture, stretched and tinted.
    Sprite* panel = Sprite::create();
    panel->setTextureRect(Rect(0, 0, 2, 2));
    // Half the size fills it from a 2 x 2 rectangle: 100 x 60 needs scales 50 and 30.
    panel->setScale(size.width / 2, size.height / 2);
    panel->setColor({176, 112, 80});
    panel->setOpacity(220);
    panel->setPosition(size.width / 2, size.height / 2);
    return panel;
}

}  // namespace engine
