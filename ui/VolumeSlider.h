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
// following it until it lifts; every change is reported once, as it happens.
// The content size is the groove's; the anchor is (0.5, 0.5).
// Ownership: the groove and knob are children; the listener is registered for
// the slider and removed with it.
class VolumeSlider : public engine::Node {
  public:
    using Changed = std::function<void(float value)>;

    static VolumeSlider* create(float value, Changed changed);
    bool init() override;

    void setValue(float value);

  private:
    bool onTouchBegan(engine::Touch* touch);
    void follow(engine::Touch* touch);
    float usableWidth() const;

    engine::Sprite* knob_ = nullptr;
    float value_ = 1;
    Changed changed_;
};
