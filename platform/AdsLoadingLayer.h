#pragma once

#include "platform/AdLoadingLayerBase.h"

// The loading overlay's look: an opaque orange screen that swallows every
// touch, with the baker mascot playing its greeting (quicker when there is no
// advertisement to wait for, so that it is whole within the overlay's time).
class AdsLoadingLayer : public AdLoadingLayerBase {
  public:
    static AdsLoadingLayer* create();
    bool init() override;
};
