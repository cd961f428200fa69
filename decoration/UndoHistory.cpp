#include "decoration/UndoHistory.h"

#include <utility>

void UndoHistory::record(Change change, std::function<void()> takeBack) {
    changes_.push_back({change, std::move(takeBack)});
    while (changes_.size() > kLimit)
        changes_.pop_front();
}

bool UndoHistory::undo() {
    if (changes_.empty())
        return false;
    // Taken off first: taking back may record nothing, but must not see itself.
    std::function<void()> takeBack = std::move(changes_.back().takeBack);
    changes_.pop_back();
    if (takeBack)
        takeBack();
    return true;
}
