#pragma once

#include "engine/math/Vec2.h"

namespace engine {
class Node;
}

// Where a placed item stands, how big it is and how far it is turned: what
// a drag, a pinch or a handle changes and what undo puts back.
struct ItemPose {
    // The size limits of an item, as a scale of its picture.
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 2.5f;

    engine::Vec2 position;
    float scale = 1;
    float rotation = 0;  // degrees, clockwise

    static ItemPose of(const engine::Node* item);
    void applyTo(engine::Node* item) const;
    bool operator==(const ItemPose& other) const {
        return position == other.position && scale == other.scale && rotation == other.rotation;
    }
    bool operator!=(const ItemPose& other) const { return !(*this == other); }
    // A scale kept within the limits.
    static float limitScale(float scale);
    // An angle brought into [0, 360).
    static float normalAngle(float degrees);
};
