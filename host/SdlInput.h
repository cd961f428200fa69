#pragma once

#include <map>

#include "engine/math/Vec2.h"

union SDL_Event;

namespace engine {
class View;
}

namespace host {

// What the host does with an input event, once translated from SDL.
class InputSink {
  public:
    virtual ~InputSink() = default;
    // Touch locations are window pixels from the top-left.
    virtual void touchBegan(int id, engine::Vec2 pixels) = 0;
    virtual void touchMoved(int id, engine::Vec2 pixels) = 0;
    virtual void touchEnded(int id, engine::Vec2 pixels) = 0;
    virtual void keyPressed(int code) = 0;
    virtual void keyReleased(int code) = 0;
    virtual void shakeKey(bool held) = 0;
    virtual void acceleration(double x, double y, double z) = 0;
    virtual void resized() = 0;
    virtual void minimized() = 0;
    virtual void restored() = 0;
    virtual void closeRequested() = 0;
};

// Key code given for Escape and the phone's back key.
constexpr int kBackKeyCode = 6;
// Every other key: this plus the SDL scancode (stable across keyboard layouts).
constexpr int kScancodeKeyBase = 100;

// Turns SDL events into touches, keys, samples and window events. The mouse is
// touch 0 while a button is held; fingers of touch screens get ids from 1.
// This is the only place past which nothing sees SDL events.
class SdlInput {
  public:
    explicit SdlInput(InputSink& sink) : sink_(sink) {}
    // Disables the mouse events SDL makes up from touches (they would double them).
    static void configureHints();
    void handle(const SDL_Event& event);
    // Opens the first accelerometer, if the machine has one; true when it did.
    bool openAccelerometer();
    // Reads the accelerometer (when open) and passes a sample on.
    void pollAccelerometer();

  private:
    engine::Vec2 fingerPixels(const SDL_Event& event) const;
    InputSink& sink_;
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;  // SDL finger id -> our touch id
    void* sensor_ = nullptr;
};

}  // namespace host
