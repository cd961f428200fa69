#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

// What the engine needs to turn pixels into picture-file bytes. Used only by
// writePngFile; the backend lives in render/sdl/.
class ImageEncoder {
  public:
    virtual ~ImageEncoder() = default;

    // PNG bytes of straight (not premultiplied) RGBA pixels, top row first,
    // `width` x `height`. False with `error` set when encoding fails. Safe to call
    // from a worker thread: it touches only its arguments and the codec library.
    virtual bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& png,
                           std::string& error) = 0;
};

// The process's encoder; made on first use (do that on the main thread, where
// the codec library starts).
ImageEncoder& imageEncoder();

}  // namespace engine::detail
