#pragma once

namespace engine {

// What drawing one frame cost.
struct FrameStats {
    unsigned drawCalls = 0;     // glDrawElements / glDrawArrays calls
    unsigned quads = 0;         // sprite quads submitted
    unsigned textureBinds = 0;  // texture changes between draw calls
    double pixelsFilled = 0;    // surface pixels the quads cover, counted once per quad
};

}  // namespace engine
