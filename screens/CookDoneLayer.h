#pragma once

#include "ui/BaseLayer.h"

namespace engine {
class Scene;
}

// The end of baking: the six baked cupcakes of the chosen flavor on a cooling
// tray, and next (to decoration) shown from the start.
// Ownership: the tray and the cupcakes are children of the screen.
class CookDoneLayer : public BaseLayer {
  public:
    static constexpr int kCupcakeCount = 6;

    static engine::Scene* scene();
    static CookDoneLayer* create();
    bool init() override;
    // Goes on to decoration.
    void nextBtnClicked() override;
};
