#pragma once

#include <cstddef>
#include <deque>
#include <functional>

// The changes made to the cupcake, newest last, each with the action that
// takes it back. Undoing runs and forgets the newest one, so undoing every
// change gives back the plain cake however many there were.
//
// Most changes cost a few bytes. Some keep a full-size canvas to be taken back
// (a copy of the coat before a stroke, or a painted coat taken off the
// cupcake); at most kCopyLimit of those are kept. Beyond it the oldest one
// gives up its canvas and its change merges with older ones on the same coat:
//  - without a cheaper take-back (a stroke), the entry goes; its paint is then
//    taken back with the older change on that coat (the coat's first stroke,
//    which clears the canvas and so needs no copy);
//  - with one (a coat taken off the cupcake), the entry keeps its place but
//    takes back to that coat unpainted, and the older changes on that coat go.
// Undo then takes back several strokes in one step, never stopping short.
class UndoHistory {
  public:
    enum class Change {
        AddedItem,
        MovedItem,
        ReshapedItem,  // resized or turned (and perhaps moved)
        RemovedItem,
        Background,
        Frosting,
        Colour,
        Stroke,
        PenLine,
        Reset,
    };

    static constexpr size_t kCopyLimit = 40;

    // Remembers a change and how to take it back; `canvas` (optional) is the
    // coat canvas it acts on.
    void record(Change change, std::function<void()> takeBack, const void* canvas = nullptr);
    // Remembers a change whose take-back keeps a full-size canvas, tied to
    // `canvas`. `cheaper` (optional) takes the change back to `canvas` unpainted
    // once the kept canvas is given up.
    void recordWithCopy(Change change, const void* canvas, std::function<void()> takeBack,
                        std::function<void()> cheaper = nullptr);
    // Takes back the newest change; false when there is none.
    bool undo();
    // Forgets every change.
    void clear() {
        changes_.clear();
        ++revision_;
    }
    // Counts every change remembered and every one taken back: when it moves,
    // the cupcake has changed.
    unsigned long revision() const { return revision_; }
    bool empty() const { return changes_.empty(); }
    size_t size() const { return changes_.size(); }
    // The newest change (only when not empty).
    Change newest() const { return changes_.back().change; }
    // Whether a remembered change acts on `canvas`.
    bool hasChangesOn(const void* canvas) const;
    // How many remembered changes keep a full-size canvas.
    size_t copies() const;

  private:
    struct Entry {
        Change change;
        std::function<void()> takeBack;
        const void* canvas = nullptr;
        bool holdsCopy = false;
        std::function<void()> cheaper;
    };
    // Makes the oldest entries give up their canvases down to the limit.
    void giveUpCopies();

    std::deque<Entry> changes_;
    unsigned long revision_ = 0;
};
