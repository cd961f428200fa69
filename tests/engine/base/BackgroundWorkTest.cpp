#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "engine/base/BackgroundWork.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#endif

using engine::BackgroundWork;

TEST(BackgroundWork, RunsJobsOnTheWorkerAndReportsInOrderOnlyWhenDelivered) {
    BackgroundWork work;
    const std::thread::id main = std::this_thread::get_id();
    std::string reports;
    for (char name : std::string("abc")) {
        auto ranOn = std::make_shared<std::thread::id>();
        work.post([ranOn] { *ranOn = std::this_thread::get_id(); },
                  [&reports, ranOn, name, main] {
                      EXPECT_NE(*ranOn, main);
                      EXPECT_EQ(std::this_thread::get_id(), main);
                      reports += name;
                  });
    }
    work.waitUntilIdle();
    EXPECT_EQ(reports, "");  // nothing reaches the main thread until it asks
    EXPECT_EQ(work.pendingCount(), 3u);
    work.deliverFinished();
    EXPECT_EQ(reports, "abc");
    EXPECT_EQ(work.pendingCount(), 0u);
}

TEST(BackgroundWork, DiscardingWaitsForTheWorkButDropsTheReports) {
    BackgroundWork work;
    auto done = std::make_shared<bool>(false);
    bool reported = false;
    work.post(
        [done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            *done = true;
        },
        [&reported] { reported = true; });
    work.discardPending();
    EXPECT_TRUE(*done);
    work.deliverFinished();
    EXPECT_FALSE(reported);
}

TEST(BackgroundWork, StoppingTheWorkerFinishesItsJobsAndTheNextPostStartsAnother) {
    BackgroundWork work;
    std::thread::id first, second;
    auto slow = [](std::thread::id& ranOn) {
        return [&ranOn] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ranOn = std::this_thread::get_id();
        };
    };
    std::string reports;
    work.post(slow(first), [&reports] { reports += "a"; });
    work.stopWorker();
    EXPECT_NE(first, std::thread::id());  // run before the thread ended
    work.deliverFinished();
    EXPECT_EQ(reports, "a");  // and still reported

    work.post(slow(second), [&reports] { reports += "b"; });
    work.waitUntilIdle();
    work.deliverFinished();
    EXPECT_EQ(reports, "ab");
    EXPECT_NE(second, std::thread::id());
}

#if defined(__linux__)
TEST(BackgroundWork, TheWorkerRunsBelowTheMainThreadAsItsPriorityAsks) {
    struct Case {
        BackgroundWork::Priority priority;
        int policy;
        int niceness;
    };
    for (Case c : {Case{BackgroundWork::Priority::Low, SCHED_OTHER, 10},
                   Case{BackgroundWork::Priority::Idle, SCHED_IDLE, 0}}) {
        BackgroundWork work(c.priority);
        auto seen = std::make_shared<std::pair<int, int>>();
        work.post(
            [seen] {
                *seen = {sched_getscheduler(0), getpriority(PRIO_PROCESS, 0)};
            },
            nullptr);
        work.waitUntilIdle();
        EXPECT_EQ(seen->first, c.policy);
        if (c.policy == SCHED_OTHER) {
            EXPECT_EQ(seen->second, c.niceness);
        }
    }
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);  // the main thread keeps its own
}
#endif
