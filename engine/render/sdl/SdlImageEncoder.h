#pragma once

#include "engine/render/ImageEncoder.h"

namespace engine::detail {

// Encodes PNG through SDL_image into memory. SDL_image's PNG support is started
// by the constructor (main thread), so later encodes on a worker only use it.
class SdlImageEncoder : public ImageEncoder {
  public:
    SdlImageEncoder();
    bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& png,
                   std::string& error) override;
};

}  // namespace engine::detail
