#include <gtest/gtest.h>

#include <vector>

#include "host/FramePacer.h"

namespace {

// A frame loop on a fake clock: each frame works `work` seconds, then paces.
struct Loop {
    double clock = 0;
    std::vector<double> starts;
    host::FramePacer pacer{[this] { return clock; }, [this](double s) { clock += s; }};

    void frames(int count, double work) {
        for (int i = 0; i < count; ++i) {
            starts.push_back(clock);
            clock += work;
            pacer.waitForNextFrame(1.0 / 60);
        }
    }
};

}  // namespace

TEST(FramePacer, QuickFramesStartSixtyASecond) {
    Loop loop;
    loop.frames(120, 0.002);
    // The first frame sets the beat; every one after it starts on the beat.
    EXPECT_NEAR(loop.starts.back() - loop.starts[1], 118.0 / 60, 1e-9);
    for (size_t i = 2; i < loop.starts.size(); ++i)
        EXPECT_NEAR(loop.starts[i] - loop.starts[i - 1], 1.0 / 60, 1e-9) << i;
}

TEST(FramePacer, ASlowFrameIsNotMadeUpByRushing) {
    Loop loop;
    loop.frames(3, 0.002);
    loop.frames(1, 0.1);  // six frames late
    loop.frames(3, 0.002);
    double afterSlow = loop.starts[4] - loop.starts[3];
    EXPECT_NEAR(afterSlow, 0.1, 1e-9) << "the next frame follows at once";
    EXPECT_NEAR(loop.starts[5] - loop.starts[4], 1.0 / 60, 1e-9);
    EXPECT_NEAR(loop.starts[6] - loop.starts[5], 1.0 / 60, 1e-9);
}

TEST(FramePacer, FramesThatVsyncHoldsAreNotDelayed) {
    for (double frame : {0.0169, 0.0162}) {  // a display a little slower, a little faster
        Loop loop;
        int sleeps = 0;
        loop.pacer = host::FramePacer([&loop] { return loop.clock; },
                                      [&](double s) { loop.clock += s, ++sleeps; });
        loop.frames(60, frame);
        EXPECT_EQ(sleeps, 0) << frame;
    }
}
