/*
 * Builds, combines and inverts 2D transforms, and maps rectangles to their bounding boxes.
 */
#include "engine/math/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

AffineTransform AffineTransform::rotation(float degrees) {
    // Negated because the matrix below turns counter-clockwise for positive radians. At 90 degrees
    // sn is -1, so (1, 0) goes to (0, -1), which is clockwise with y up.
    float radians = -degrees * std::numbers::pi_v<float> / 180.f;
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens an axis, such as a scale of 0, has no inverse; identity avoids
    // dividing by zero.
    if (det == 0)
        return identity();
    float inv = 1 / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                 apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    // Starts from a real corner, not 0, so a box away from the origin does not stretch to it.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
