/*
 * Supplies the small value type behind points and offsets. Operators return new vectors, and only
 * the compound assignments change the object.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or vector in points; y grows upward.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise of this vector: (1, 0) with (0, 1) gives 1, the
    // reverse order -1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // Angle of the vector from the x axis, in radians, counter-clockwise.
    float angle() const { return std::atan2(y, x); }
    // The tolerance applies to each axis, not to the distance: an offset of (3, 4) passes with 4
    // although its length is 5.
    bool equalsWithin(Vec2 o, float tolerance) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }
};

}  // namespace engine
