#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a screen: content size = the visible size, anchor (0.5, 0.5),
// placed by its lower-left corner. The director retains the scenes it runs.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

    Scene() = default;
};

}  // namespace engine
