#pragma once

#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Calls timed callbacks and per-frame updates for targets (usually nodes).
//
// The scheduler does not retain its targets: a node unschedules everything of
// its own in `cleanup()` and its destructor, so a target is never called after
// it is gone. Callbacks may schedule and unschedule freely, also themselves.
class Scheduler {
  public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

    // Calls `callback` every `interval` seconds (0 = every frame) after `delay`
    // seconds, `repeat` + 1 times in all (kRepeatForever = until unscheduled).
    // Scheduling a key that is already scheduled for the target only changes
    // its interval.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    // Calls `callback` once after `delay` seconds.
    void scheduleOnce(Callback callback, const void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Per-frame update of the target, called before its timers each frame.
    void scheduleUpdate(const void* target, Callback update, bool paused);
    void unscheduleUpdate(const void* target);
    // Removes every timer and the update of the target.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Runs one frame of `dt` seconds.
    void update(float dt);

  private:
    struct Timer {
        std::string key;
        Callback callback;
        float interval = 0;
        float delay = 0;
        float elapsed = 0;  // since the last call
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        bool removed = false;
    };
    struct Entry {
        std::vector<Timer> timers;
        Callback update;
        bool hasUpdate = false;
        bool updateRemoved = false;
        bool paused = false;
    };
    static bool isEmpty(const Entry& entry);
    void tickTimer(Entry& entry, size_t index, float dt);
    void sweep();

    std::unordered_map<const void*, Entry> entries_;
    std::vector<const void*> order_;  // targets in the order they were first scheduled
    bool updating_ = false;
};

}  // namespace engine
