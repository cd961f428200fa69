#pragma once

#include <benchmark/benchmark.h>

#include "engine/math/Size.h"

namespace bench {

// Makes sure an offscreen window of `width` x `height` pixels exists, with the
// director's view over it and the design resolution the game would choose
// (640 points wide or 960 high, widened to the window's shape). Returns the
// design size.
engine::Size useWindow(int width, int height);

// Reports the last frame's draw calls and quads, then purges the director.
void reportFrameAndPurge(benchmark::State& state);

// Times frames of the running scene (each one drawn to the end), then reports
// and purges as reportFrameAndPurge does.
void measureFrames(benchmark::State& state);

}  // namespace bench
