/*
 * Pairs a width with a height as a plain value: scaling returns a new Size, and toVec2 lets one
 * enter vector arithmetic.
 */
#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// A width and a height in points.
struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
    constexpr Vec2 toVec2() const { return {width, height}; }
};

}  // namespace engine
