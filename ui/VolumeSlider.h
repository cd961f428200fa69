#pragma once

#include <functional>

#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// A horizontal slider for a volume from 0 (left) to 1 (right): a groove and a
// knob. A touch that begins on it moves the knob to the finger and keeps
// following it until it lifts; every change is reported once, as it happens,
// and the lift (or a cancelled touch) once more, so that the value is kept
// once per drag rather than at every move.
// The content size is the groove's; the anchor is (0.5, 0.5).
// Ownership: the groove and knob are children; the listener is registered for
// the slider and removed with it.
class VolumeSlider : public engine::Node {
  public:
    using Changed = std::function<void(float value)>;
    using Released = std::function<void()>;

    static VolumeSlider* create(float value, Changed changed, Released released = {});
    bool init() override;

    void setValue(float value);

  private:
    bool onTouchBegan(engine::Touch* touch);
    void follow(engine::Touch* touch);
    void release();
    float usableWidth() const;

    engine::Sprite* knob_ = nullptr;
    float value_ = 1;
    Changed changed_;
    Released released_;
};
