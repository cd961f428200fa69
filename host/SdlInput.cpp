/*
 * Translates SDL's event union into calls on the sink the constructor was given, so the rest of
 * the host deals in touch ids, pixels and key codes. Each event goes through handle(), which
 * remembers between calls whether the mouse is held and which touch id each finger owns; moves and
 * releases with no matching press are dropped. Positions are scaled to drawable pixels, the unit
 * the sink expects. The accelerometer is separate: it is polled, not event driven, and stays
 * silent until openAccelerometer() has succeeded.
 */
#include "host/SdlInput.h"

#include <SDL.h>

namespace host {

namespace {
constexpr double kStandardGravity = 9.80665;  // m/s² per g
}

// With both conversions off, a finger arrives only as finger events and the mouse only as mouse
// events. The trap hint makes Android deliver its back button as SDLK_AC_BACK, which handle() maps
// to kBackKeyCode.
void SdlInput::configureHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// SDL gives finger positions as fractions of the window, so 0.5 across a drawable 1280 wide
// becomes 640. An event that names no known window falls back to the one with mouse focus; with
// neither, the size stays 0 and the result is (0, 0).
engine::Vec2 SdlInput::fingerPixels(const SDL_Event& event) const {
    SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID);
    if (!window)
        window = SDL_GetMouseFocus();
    int width = 0, height = 0;
    if (window)
        SDL_GL_GetDrawableSize(window, &width, &height);
    return {event.tfinger.x * static_cast<float>(width),
            event.tfinger.y * static_cast<float>(height)};
}

void SdlInput::handle(const SDL_Event& event) {
    // Mouse positions come in window units, which differ from drawable pixels on high-density
    // screens: x = 100 in a window 800 wide with a 1600 wide drawable gives 200. Button and motion
    // events keep windowID at the same place, so reading it through event.button serves both.
    auto mousePixels = [&](int x, int y) {
        SDL_Window* window = SDL_GetWindowFromID(event.button.windowID);
        int w = 1, h = 1, dw = 1, dh = 1;
        if (window) {
            SDL_GetWindowSize(window, &w, &h);
            SDL_GL_GetDrawableSize(window, &dw, &dh);
        }
        return engine::Vec2(static_cast<float>(x) * static_cast<float>(dw) / static_cast<float>(w),
                            static_cast<float>(y) * static_cast<float>(dh) / static_cast<float>(h));
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            mouseDown_ = true;
            sink_.touchBegan(0, mousePixels(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
                break;
            sink_.touchMoved(0, mousePixels(event.motion.x, event.motion.y));
            break;
        // Requiring mouseDown_ pairs every touchEnded(0) with an earlier touchBegan(0).
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            sink_.touchEnded(0, mousePixels(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN: {
            // Takes the lowest id no finger holds: with 1 and 2 down and 1 lifted, the next finger
            // gets 1 again. Id 0 stays with the mouse.
            int id = 1;
            while (true) {
                bool used = false;
                for (const auto& [finger, touch] : fingers_)
                    used = used || touch == id;
                if (!used)
                    break;
                ++id;
            }
            fingers_[event.tfinger.fingerId] = id;
            sink_.touchBegan(id, fingerPixels(event));
            break;
        }
        case SDL_FINGERMOTION:
            if (auto it = fingers_.find(event.tfinger.fingerId); it != fingers_.end()) {
                sink_.touchMoved(it->second, fingerPixels(event));
            }
            break;
        case SDL_FINGERUP:
            if (auto it = fingers_.find(event.tfinger.fingerId); it != fingers_.end()) {
                sink_.touchEnded(it->second, fingerPixels(event));
                // Erased only after the sink was told, since the id is read from this entry; from
                // here on it can be reused.
                fingers_.erase(it);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat)
                break;
            bool down = event.type == SDL_KEYDOWN;
            SDL_Keycode key = event.key.keysym.sym;
            // S is reported twice, as the shake key and then as an ordinary key below.
            if (key == SDLK_s)
                sink_.shakeKey(down);
            int code = key == SDLK_ESCAPE || key == SDLK_AC_BACK
                           ? kBackKeyCode
                           : kScancodeKeyBase + static_cast<int>(event.key.keysym.scancode);
            down ? sink_.keyPressed(code) : sink_.keyReleased(code);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    sink_.resized();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    sink_.minimized();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    sink_.restored();
                    break;
                default:
                    break;
            }
            break;
        // Mobile systems announce backgrounding as app events; the sink gets the same calls as for
        // a desktop window.
        case SDL_APP_WILLENTERBACKGROUND:
            sink_.minimized();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            sink_.restored();
            break;
        case SDL_QUIT:
            sink_.closeRequested();
            break;
        default:
            break;
    }
}

bool SdlInput::openAccelerometer() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        return false;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        // The first accelerometer found decides the result, even when opening it fails.
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            sensor_ = SDL_SensorOpen(i);
            return sensor_ != nullptr;
        }
    }
    return false;
}

void SdlInput::pollAccelerometer() {
    if (!sensor_)
        return;
    float data[3] = {0, 0, 0};
    // SDL reports m/s², the sink takes g, so 9.80665 becomes 1. A failed read sends no sample.
    if (SDL_SensorGetData(static_cast<SDL_Sensor*>(sensor_), data, 3) == 0) {
        sink_.acceleration(data[0] / kStandardGravity, data[1] / kStandardGravity,
                           data[2] / kStandardGravity);
    }
}

}  // namespace host
