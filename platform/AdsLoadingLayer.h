#pragma once

#include "platform/AdLoadingLayerBase.h"

// The loading overlay's look: an opaque orange screen that swallows every
// touch, with the baker mascot playing its greeting.
class AdsLoadingLayer : public AdLoadingLayerBase {
  public:
    static AdsLoadingLayer* create();
    bool init() override;
};
