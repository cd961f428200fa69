#pragma once

#include "engine/math/Vec2.h"

namespace engine {

class Node;

// What a listener is told besides the data of the event itself.
class Event {
  public:
    enum class Type { Touch, Keyboard, Acceleration };
    explicit Event(Type type) : type_(type) {}

    Type getType() const { return type_; }
    // The node the listener now being called was registered for.
    Node* getCurrentTarget() const { return currentTarget_; }
    Node* currentTarget() const { return currentTarget_; }
    // Stops the event from reaching further listeners.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    void setCurrentTarget(Node* node) { currentTarget_ = node; }

  private:
    Type type_;
    Node* currentTarget_ = nullptr;
    bool stopped_ = false;
};

// The phase of a touch event.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventTouch : public Event {
  public:
    explicit EventTouch(TouchPhase phase) : Event(Type::Touch), phase_(phase) {}
    TouchPhase getPhase() const { return phase_; }

  private:
    TouchPhase phase_;
};

// Key codes: the back key (Escape, the phone's back button) is kKeyBack.
constexpr int kKeyBack = 6;

class EventKeyboard : public Event {
  public:
    EventKeyboard(int keyCode, bool pressed)
        : Event(Type::Keyboard), keyCode_(keyCode), pressed_(pressed) {}
    int getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

  private:
    int keyCode_;
    bool pressed_;
};

// One accelerometer sample, in g, with its time in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

class EventAcceleration : public Event {
  public:
    explicit EventAcceleration(const Acceleration& sample)
        : Event(Type::Acceleration), sample_(sample) {}
    const Acceleration& getAcceleration() const { return sample_; }

  private:
    Acceleration sample_;
};

}  // namespace engine
