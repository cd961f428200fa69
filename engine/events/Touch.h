#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

// One finger on the screen. Locations are in world points (y up).
class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location);

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // The move since the previous event of this touch.
    Vec2 getDelta() const { return location_ - previous_; }
    // Records a new location; the old one becomes the previous location.
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    Touch(int id, const Vec2& location)
        : id_(id), location_(location), previous_(location), start_(location) {}
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
