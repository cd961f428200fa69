#pragma once

#include <cstddef>
#include <deque>
#include <functional>

// The changes made to the cupcake, newest last, each with the action that
// takes it back. Undoing runs and forgets the newest one. The oldest changes
// are forgotten beyond a limit, so that the history (which may hold canvas
// copies) stays small.
class UndoHistory {
  public:
    enum class Change { AddedItem, MovedItem, RemovedItem, Background, Frosting, Stroke };

    static constexpr size_t kLimit = 40;

    // Remembers a change and how to take it back.
    void record(Change change, std::function<void()> takeBack);
    // Takes back the newest change; false when there is none.
    bool undo();
    // Forgets every change.
    void clear() { changes_.clear(); }
    bool empty() const { return changes_.empty(); }
    size_t size() const { return changes_.size(); }
    // The newest change (only when not empty).
    Change newest() const { return changes_.back().change; }

  private:
    struct Entry {
        Change change;
        std::function<void()> takeBack;
    };
    std::deque<Entry> changes_;
};
