/*
 * Runs per-frame updates and timers in the order their targets were first scheduled. entries_
 * holds each target's work and order_ the sequence of targets; the two are kept in step. update()
 * calls the updates of all unpaused targets first, then ticks their timers through tickTimer().
 * While updating_ is set, unscheduling only marks work as removed, so callbacks can do it without
 * disturbing the loops; sweep() deletes marked work when the frame ends, or at once outside a
 * frame.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    auto [it, isNew] = entries_.try_emplace(target);
    Entry& entry = it->second;
    if (isNew)
        order_.push_back(target);
    // `paused` counts only when the target has no live work; otherwise its present paused state
    // stays.
    if (isEmpty(entry))
        entry.paused = paused;
    for (Timer& timer : entry.timers) {
        // A removed timer is skipped, so a key unscheduled and scheduled again within one frame
        // gets a new timer with its own callback and delay.
        if (timer.key == key && !timer.removed) {
            timer.interval = interval;
            return;
        }
    }
    Timer timer;
    timer.key = key;
    timer.callback = std::move(callback);
    timer.interval = interval;
    timer.delay = delay;
    timer.repeat = repeat;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::scheduleOnce(Callback callback, const void* target, float delay,
                             const std::string& key) {
    // Interval 0 with repeat 0 gives a single call; with no delay it comes on the first tick.
    schedule(std::move(callback), target, 0, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = entries_.find(target);
    if (it == entries_.end())
        return;
    for (Timer& timer : it->second.timers) {
        if (timer.key == key)
            timer.removed = true;
    }
    if (!updating_)
        sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto it = entries_.find(target);
    if (it == entries_.end())
        return false;
    return std::any_of(it->second.timers.begin(), it->second.timers.end(),
                       [&](const Timer& t) { return t.key == key && !t.removed; });
}

void Scheduler::scheduleUpdate(const void* target, Callback update, bool paused) {
    auto [it, isNew] = entries_.try_emplace(target);
    if (isNew)
        order_.push_back(target);
    if (isEmpty(it->second))
        it->second.paused = paused;
    it->second.update = std::move(update);
    it->second.hasUpdate = true;
    // Withdraws a removal marked earlier in the frame, so the coming sweep() keeps this new
    // update.
    it->second.updateRemoved = false;
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = entries_.find(target);
    if (it == entries_.end())
        return;
    it->second.updateRemoved = true;
    if (!updating_)
        sweep();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = entries_.find(target);
    if (it == entries_.end())
        return;
    for (Timer& timer : it->second.timers)
        timer.removed = true;
    it->second.updateRemoved = true;
    if (!updating_)
        sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& [target, entry] : entries_) {
        for (Timer& timer : entry.timers)
            timer.removed = true;
        entry.updateRemoved = true;
    }
    if (!updating_)
        sweep();
}

void Scheduler::pauseTarget(const void* target) {
    auto it = entries_.find(target);
    if (it != entries_.end())
        it->second.paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = entries_.find(target);
    if (it != entries_.end())
        it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = entries_.find(target);
    return it != entries_.end() && it->second.paused;
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Targets scheduled during this frame start next frame.
    std::vector<const void*> targets = order_;
    for (const void* target : targets) {
        auto it = entries_.find(target);
        if (it == entries_.end() || it->second.paused)
            continue;
        if (it->second.hasUpdate && !it->second.updateRemoved) {
            // A copy is called because the callback may replace its own entry's update while
            // running.
            Callback update = it->second.update;
            update(dt);
        }
    }
    for (const void* target : targets) {
        auto it = entries_.find(target);
        if (it == entries_.end() || it->second.paused)
            continue;
        // Timers appended by these callbacks lie beyond `count` and wait for the next frame.
        // Indexes stay valid because nothing is erased before sweep().
        size_t count = it->second.timers.size();
        for (size_t i = 0; i < count; ++i) {
            it = entries_.find(target);  // callbacks may add targets and rehash
            if (it == entries_.end() || it->second.paused)
                break;
            tickTimer(it->second, i, dt);
        }
    }
    updating_ = false;
    sweep();
}

void Scheduler::tickTimer(Entry& entry, size_t index, float dt) {
    constexpr float kTolerance = 1e-5f;  // absorbs rounding of summed frame times
    Timer& timer = entry.timers[index];
    if (timer.removed)
        return;
    if (timer.delay > 0) {
        // Waiting out the delay; the first call comes as soon as it is over.
        timer.delay -= dt;
        if (timer.delay > kTolerance)
            return;
        timer.delay = 0;
        timer.elapsed = 0;
    } else {
        timer.elapsed += dt;
        if (timer.interval > 0 && timer.elapsed + kTolerance < timer.interval)
            return;
        // The excess carries over to keep the rhythm: interval 0.1 reached at 0.12 leaves 0.02.
        // One tick makes at most one call, so after a 0.35 second frame the remaining 0.25 is
        // worked off on later frames. The clamp covers calls the tolerance lets through slightly
        // early.
        timer.elapsed = timer.interval > 0 ? std::max(0.f, timer.elapsed - timer.interval) : 0;
    }
    // timesExecuted counts earlier calls: with repeat 2 it is 0, 1, then 2, and the third call is
    // the last. Marking the timer before calling lets the callback schedule the same key afresh.
    bool last = timer.repeat != kRepeatForever && timer.timesExecuted >= timer.repeat;
    ++timer.timesExecuted;
    if (last)
        timer.removed = true;
    Callback callback = timer.callback;  // the timer may be rescheduled from inside
    callback(timer.interval > 0 ? timer.interval : dt);
}

bool Scheduler::isEmpty(const Entry& entry) {
    // Work marked for removal counts as gone even before sweep() deletes it.
    if (entry.hasUpdate && !entry.updateRemoved)
        return false;
    return std::all_of(entry.timers.begin(), entry.timers.end(),
                       [](const Timer& t) { return t.removed; });
}

void Scheduler::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& entry = it->second;
        std::erase_if(entry.timers, [](const Timer& t) { return t.removed; });
        if (entry.updateRemoved) {
            entry.hasUpdate = false;
            entry.update = nullptr;
            entry.updateRemoved = false;
        }
        // An entry goes with its last work, and its paused state goes with it.
        if (entry.timers.empty() && !entry.hasUpdate) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(order_, [this](const void* t) { return !entries_.count(t); });
}

}  // namespace engine
