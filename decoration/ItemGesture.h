#pragma once

#include <vector>

#include "decoration/ItemPose.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"

namespace engine {
class Node;
}

// The fingers on one placed item, from the first one down to the last one up.
// One finger drags the item; with two, their spread pinches it bigger or
// smaller (within ItemPose's limits), their turn turns it, and their midpoint
// carries it. When one of two lifts, the other drags on.
// Ownership: retains its touches; the item is passed in by the caller.
class ItemGesture {
  public:
    // How far a finger may move and still make a tap (design units).
    static constexpr float kTapSlop = 12;

    explicit ItemGesture(const engine::Node* item) : start_(ItemPose::of(item)) {}

    // A finger down on `item`; false (not taken) when two are on it already.
    bool addTouch(const engine::Node* item, engine::Touch* touch);
    // Moves, scales and turns `item` for the move of `touch`.
    void moveTouch(engine::Node* item, engine::Touch* touch);
    // A finger up; true when it was the last.
    bool removeTouch(engine::Touch* touch);
    size_t touchCount() const { return touches_.size(); }

    // The item's pose when the first finger went down.
    const ItemPose& startPose() const { return start_; }
    // Only one finger was ever down and it stayed where it went down.
    bool isTap() const { return !everPinched_ && !movedFar_; }

  private:
    void startPinch(const engine::Node* item);
    engine::Touch* otherThan(const engine::Touch* touch) const;

    ItemPose start_;
    std::vector<engine::RefPtr<engine::Touch>> touches_;
    bool everPinched_ = false;
    bool movedFar_ = false;
    // The two fingers and the item when the second finger went down (or the first lifted).
    float pinchSpread_ = 0, pinchAngle_ = 0;
    float pinchScale_ = 1, pinchRotation_ = 0;
};
