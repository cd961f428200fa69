/*
 * Describes a rectangle by origin and size and derives its edges from them on each call. The
 * containment, overlap and union tests all go through those edges, so they expect a width and
 * height that are not negative; with a negative width, no point is contained.
 */
#pragma once

#include <algorithm>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle: lower-left origin and size, in points.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Strict comparisons make touching count as overlap: x ranges 0..10 and 10..20 intersect if
    // the y ranges meet too.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const {
        // An empty rectangle still counts: a default Rect joined with (5, 5, 10, 10) gives (0, 0,
        // 15, 15).
        float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
        float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
