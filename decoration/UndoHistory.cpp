/*
 * Keeps a queue of take-back actions, oldest at the front, and runs them from the back. Recording
 * a change with a copy may at once shrink or drop older entries, so size() can fall while
 * revision_ still rises.
 */
#include "decoration/UndoHistory.h"

#include <algorithm>
#include <utility>

void UndoHistory::record(Change change, std::function<void()> takeBack, const void* canvas) {
    changes_.push_back({change, std::move(takeBack), canvas, false, nullptr});
    ++revision_;
}

void UndoHistory::recordWithCopy(Change change, const void* canvas, std::function<void()> takeBack,
                                 std::function<void()> cheaper) {
    changes_.push_back({change, std::move(takeBack), canvas, true, std::move(cheaper)});
    ++revision_;
    giveUpCopies();
}

void UndoHistory::giveUpCopies() {
    // Each round frees one copy, so the loop ends; above the limit there is at least one holder,
    // so the search always succeeds.
    while (copies() > kCopyLimit) {
        auto oldest = std::find_if(changes_.begin(), changes_.end(),
                                   [](const Entry& entry) { return entry.holdsCopy; });
        if (!oldest->cheaper) {
            changes_.erase(oldest);
            continue;
        }
        // Read before the entry's own canvas is cleared below, because the removal of older
        // entries compares against it. Newer entries on that canvas stay.
        const void* canvas = oldest->canvas;
        oldest->takeBack = std::move(oldest->cheaper);
        oldest->cheaper = nullptr;
        oldest->holdsCopy = false;
        oldest->canvas = nullptr;
        // The older changes on that coat: it comes back unpainted, they have nothing to act on.
        changes_.erase(
            std::remove_if(changes_.begin(), oldest,
                           [canvas](const Entry& entry) { return entry.canvas == canvas; }),
            oldest);
    }
}

bool UndoHistory::undo() {
    if (changes_.empty())
        return false;
    ++revision_;
    // Taken off first: taking back may record nothing, but must not see itself.
    std::function<void()> takeBack = std::move(changes_.back().takeBack);
    changes_.pop_back();
    if (takeBack)
        takeBack();
    return true;
}

bool UndoHistory::hasChangesOn(const void* canvas) const {
    // Entries recorded without a canvas hold null, so a null argument must be turned away or it
    // would match them.
    return canvas && std::any_of(changes_.begin(), changes_.end(),
                                 [canvas](const Entry& entry) { return entry.canvas == canvas; });
}

size_t UndoHistory::copies() const {
    return static_cast<size_t>(std::count_if(changes_.begin(), changes_.end(),
                                             [](const Entry& entry) { return entry.holdsCopy; }));
}
