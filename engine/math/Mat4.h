#pragma once

#include <array>

namespace engine {

// A column-major 4x4 matrix, as GL expects it. Used for projections.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Orthographic projection of the box [left,right] x [bottom,top] x [near,far].
    static Mat4 orthographic(float left, float right, float bottom, float top, float near = -1024,
                             float far = 1024) {
        Mat4 r;
        r.m = {2 / (right - left),
               0,
               0,
               0,
               0,
               2 / (top - bottom),
               0,
               0,
               0,
               0,
               -2 / (far - near),
               0,
               -(right + left) / (right - left),
               -(top + bottom) / (top - bottom),
               -(far + near) / (far - near),
               1};
        return r;
    }
    const float* data() const { return m.data(); }
};

}  // namespace engine
