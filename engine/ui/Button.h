#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// What happened to a touch on a button: began on it, moved, ended (released
// inside the button) or canceled (released outside, or taken away).
enum class TouchEventType { Began, Moved, Ended, Canceled };

// A picture button: shows its normal picture, the pressed picture while a
// finger holds it, the disabled picture while disabled (the normal one when a
// picture is missing), and reports its touches to one callback.
//
// The button claims a touch that begins on it while it is enabled, its touches
// are switched on and it and all its parents are visible; a claimed touch is
// swallowed (it reaches nothing below). The content size is the normal
// picture's; the anchor is (0.5, 0.5).
// Ownership: the button retains its pictures (they are drawn as part of it, not
// children); its touch listener is registered for it and removed with it.
class Button : public Node {
  public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // A button of picture files (an empty name means no picture for that state).
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    // Replaces the normal picture; the content size follows it.
    void setNormalPicture(const std::string& name);
    // The file name of the normal picture ("" for none).
    const std::string& getNormalPictureName() const { return normalPictureName_; }
    // Replaces the pressed picture ("" for none).
    void setPressedPicture(const std::string& name);
    // Replaces the disabled picture ("" for none).
    void setDisabledPicture(const std::string& name);
    // Replaces all three pictures.
    void setPictures(const std::string& normal, const std::string& pressed,
                     const std::string& disabled);

    // The callback told of every touch the button claims (null for none).
    void setTouchCallback(TouchCallback callback) { callback_ = std::move(callback); }
    // Switches the handling of touches on or off (default on); the look is unchanged.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled button shows its disabled picture and ignores touches (default enabled).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Whether a finger holds the button now (it shows its pressed picture).
    bool isPressed() const { return pressed_; }
    // Whether claimed touches stop at the button (default true).
    void setSwallowTouches(bool swallow);

    // The size the widget keeps when its normal picture is missing; it then
    // shows a plain panel of that size and takes touches as usual. Zero (the
    // default) leaves such a widget without size.
    void setFallbackSize(const Size& size);

    void draw(Renderer* renderer, const AffineTransform& transform) override;

    Button() = default;

  private:
    bool acceptsTouches() const;
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    void report(TouchEventType type);
    void placePictures();
    void fitContent();
    Sprite* shownPicture() const;

    RefPtr<Sprite> normalPicture_, pressedPicture_, disabledPicture_;
    Size fallbackSize_;
    RefPtr<Sprite> fallback_;  // shown while the normal picture is missing
    std::string normalPictureName_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback callback_;
    bool touchEnabled_ = true;
    bool enabled_ = true;
    bool pressed_ = false;
};

}  // namespace engine
