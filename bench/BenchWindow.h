#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/math/Size.h"

namespace bench {

class FillFloor;

// Makes sure an offscreen window of `width` x `height` pixels exists, with the
// director's view over it and the design resolution the game would choose
// (640 points wide or 960 high, widened to the window's shape). Every frame
// queued so far is finished. Returns the design size.
engine::Size useWindow(int width, int height);

// Runs `count` frames of the director at 1/60 s each.
void runFrames(int count);

// How long `work` takes, in milliseconds.
template <class Work>
double millisecondsOf(Work work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Waits until the GPU has drawn everything queued (set-up frames, uploads), so
// that timing starts from an idle pipeline.
void finishSetUp();

// Times the director's frames one at a time, each drawn to the end, and after
// each one a fill-floor frame of the same overdraw (so both see the same load),
// and reports ms_per_frame, floor_ms, vs_floor (= ms_per_frame / floor_ms),
// overdraw (pixels the quads cover per window pixel) and the mean and most
// draw calls a frame. It also reports the CPU time the process spent on them
// (cpu_ms a frame, cpu_vs_floor): on a machine that others share, a thread
// waiting for a core stretches the wall times, not the CPU times, so this
// ratio holds steadier (steadiest with LP_NUM_THREADS=1 on a software GL).
class FrameMeter {
  public:
    FrameMeter();
    ~FrameMeter();
    // Runs and finishes one frame of the director.
    void frame();
    void report(benchmark::State& state) const;

  private:
    std::unique_ptr<FillFloor> floor_;
    int frames_ = 0;
    double milliseconds_ = 0;
    double floorMilliseconds_ = 0;
    double cpuMilliseconds_ = 0;
    double floorCpuMilliseconds_ = 0;
    double pixels_ = 0;
    double drawCalls_ = 0;
    unsigned mostDrawCalls_ = 0;
};

// Times frames of the running scene with a FrameMeter, reports, and purges the director.
void measureFrames(benchmark::State& state);

}  // namespace bench
