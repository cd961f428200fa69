#pragma once

namespace engine {

// What drawing one frame cost.
struct FrameStats {
    unsigned drawCalls = 0;           // glDrawElements / glDrawArrays calls
    unsigned quads = 0;               // sprite quads submitted
    unsigned quadsOffSurface = 0;     // of those, wholly off the surface or of no size: not drawn
    unsigned textureBinds = 0;        // texture changes between draw calls
    unsigned unblendedDrawCalls = 0;  // draw calls of opaque quads, made without blending
    unsigned untintedDrawCalls = 0;   // draw calls with the untinted sprite program
    double pixelsFilled = 0;          // surface pixels the drawn quads cover, counted once per quad
};

}  // namespace engine
