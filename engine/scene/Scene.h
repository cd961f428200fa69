#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a screen: content size = the visible size, anchor (0.5, 0.5),
// placed by its lower-left corner. The director retains the scenes it runs.
class Scene : public Node {
  public:
    static Scene* create();
    // A new scene holding one new `ScreenLayer` (made by its create(); the
    // scene stays empty when that fails). Every screen's scene() is this.
    template <class ScreenLayer>
    static Scene* createWithLayer() {
        Scene* scene = create();
        if (ScreenLayer* layer = ScreenLayer::create())
            scene->addChild(layer);
        return scene;
    }
    bool init() override;

    Scene() = default;
};

}  // namespace engine
