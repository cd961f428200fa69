/*
 * Drives a scheduler by hand with fixed steps of 1/60 s and counts how often its callbacks run, so
 * the expectations can be worked out in frames. A timer is identified by its target and key
 * together; the targets here are plain ints of which just the address matters. Pausing, resuming
 * and bulk removal act on a target.
 */
#include <gtest/gtest.h>

#include "engine/scheduler/Scheduler.h"

using engine::Scheduler;

namespace {
constexpr float kFrame = 1.f / 60;

void run(Scheduler& scheduler, int frames) {
    for (int i = 0; i < frames; ++i)
        scheduler.update(kFrame);
}
}  // namespace

TEST(Scheduler, IntervalDelayAndRepeat) {
    Scheduler scheduler;
    int target = 0;
    int every = 0, once = 0, thrice = 0;
    scheduler.schedule([&](float) { ++every; }, &target, 0.5f, Scheduler::kRepeatForever, 0, false,
                       "every");
    scheduler.scheduleOnce([&](float) { ++once; }, &target, 0.2f, "once");
    // Interval 0 fires on every frame, and 2 repeats come on top of the first call, which makes 3.
    // After the last one the timer removes itself.
    scheduler.schedule([&](float) { ++thrice; }, &target, 0, 2, 0, false, "thrice");
    // 0.2 s is 12 frames, so the timer stays silent for 11 and fires on the next.
    run(scheduler, 11);
    EXPECT_EQ(once, 0);
    run(scheduler, 1);
    EXPECT_EQ(once, 1);
    run(scheduler, 18);
    EXPECT_EQ(every, 1);
    // 120 frames in all make 2 s, or four intervals of 0.5 s.
    run(scheduler, 90);
    EXPECT_EQ(every, 4);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 3);
    EXPECT_FALSE(scheduler.isScheduled("thrice", &target));
}

TEST(Scheduler, SchedulingAgainOnlyChangesTheInterval) {
    Scheduler scheduler;
    int target = 0;
    int first = 0, second = 0;
    scheduler.schedule([&](float) { ++first; }, &target, 1, Scheduler::kRepeatForever, 0, false,
                       "key");
    run(scheduler, 30);
    // The key is already in use, so the first callback and its 30 elapsed frames stay and the
    // second callback is dropped.
    scheduler.schedule([&](float) { ++second; }, &target, 0.5f, Scheduler::kRepeatForever, 0, false,
                       "key");
    run(scheduler, 1);
    EXPECT_EQ(first, 1);  // 31 frames: past the new half-second interval
    EXPECT_EQ(second, 0);
}

TEST(Scheduler, UnschedulingEverythingOfATargetStopsItsTimersAndUpdate) {
    Scheduler scheduler;
    int a = 0, b = 0;
    int calls = 0, others = 0;
    scheduler.schedule([&](float) { ++calls; }, &a, 0, Scheduler::kRepeatForever, 0, false, "x");
    scheduler.scheduleUpdate(
        &a, [&](float) { ++calls; }, false);
    scheduler.schedule([&](float) { ++others; }, &b, 0, Scheduler::kRepeatForever, 0, false, "x");
    run(scheduler, 2);
    scheduler.unscheduleAllForTarget(&a);
    run(scheduler, 2);
    // The timer and the update callback each ran for 2 frames. The other target has the same key
    // but runs all 4.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(others, 4);
}

TEST(Scheduler, CallbacksMayUnscheduleThemselvesAndPausedTargetsWait) {
    Scheduler scheduler;
    int target = 0;
    int calls = 0;
    scheduler.schedule(
        [&](float) {
            ++calls;
            scheduler.unschedule("self", &target);
        },
        &target, 0, Scheduler::kRepeatForever, 0, false, "self");
    run(scheduler, 3);
    EXPECT_EQ(calls, 1);

    int paused = 0;
    scheduler.schedule([&](float) { ++paused; }, &target, 0, Scheduler::kRepeatForever, 0, true,
                       "p");
    run(scheduler, 3);
    EXPECT_EQ(paused, 0);
    scheduler.resumeTarget(&target);
    run(scheduler, 3);
    // Three frames after resuming give three calls: the paused frames are not made up for.
    EXPECT_EQ(paused, 3);
}
