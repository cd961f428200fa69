#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {

// A 2D affine transform mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation by `degrees`, positive clockwise (y up).
    static AffineTransform rotation(float degrees);

    // this applied after `first`: result(p) = this(first(p)).
    AffineTransform concat(const AffineTransform& first) const;
    AffineTransform inverse() const;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine
