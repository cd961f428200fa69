/*
 * Checks the hand-over between a worker thread that runs posted jobs and the calling thread, which
 * gets their reports from deliverFinished(). The tests post jobs, wait for the worker or stop it,
 * and compare what has run with what was reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/base/BackgroundWork.h"

using engine::BackgroundWork;

TEST(BackgroundWork, RunsJobsOnTheWorkerAndReportsInOrderOnlyWhenDelivered) {
    BackgroundWork work;
    const std::thread::id main = std::this_thread::get_id();
    std::string reports;
    for (char name : std::string("abc")) {
        // Shared by the job and its report, which both run after this loop pass may have ended.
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
    // A finished job stays pending until its report is delivered.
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
            // The delay gives a discard that did not wait the chance to find *done still false.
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
    // The job keeps a reference to the id, so first and second must outlive it.
    auto slow = [](std::thread::id& ranOn) {
        return [&ranOn] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ranOn = std::this_thread::get_id();
        };
    };
    std::string reports;
    work.post(slow(first), [&reports] { reports += "a"; });
    work.stopWorker();
    // A default id names no thread, so any other value proves that the job ran.
    EXPECT_NE(first, std::thread::id());  // run before the thread ended
    work.deliverFinished();
    EXPECT_EQ(reports, "a");  // and still reported

    work.post(slow(second), [&reports] { reports += "b"; });
    work.waitUntilIdle();
    work.deliverFinished();
    EXPECT_EQ(reports, "ab");
    // It is not compared with first, because the id of an ended thread may be used again.
    EXPECT_NE(second, std::thread::id());
}
