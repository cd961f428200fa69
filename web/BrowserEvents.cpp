#include "web/BrowserEvents.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Device.h"
#include "host/Host.h"
#include "host/SdlInput.h"

namespace web {

namespace {

constexpr double kStandardGravity = 9.80665;  // m/s² per g

int pendingBackPresses = 0;
bool hidden = false;
bool hiddenDelivered = false;
bool motionPending = false;
double motion[3] = {0, 0, 0};  // in g

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* event, void*) {
    // Browsers give the acceleration including gravity in m/s²; a missing
    // reading (no sensor) comes as all zeros with the flag unset.
    if (!(event->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY))
        return EM_FALSE;
    motion[0] = event->accelerationIncludingGravityX / kStandardGravity;
    motion[1] = event->accelerationIncludingGravityY / kStandardGravity;
    motion[2] = event->accelerationIncludingGravityZ / kStandardGravity;
    motionPending = true;
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    hidden = event->hidden;
    return EM_FALSE;
}

}  // namespace

void BrowserEvents::listen() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, onMotion);
}

void BrowserEvents::deliver(host::Host& host) {
    if (hidden != hiddenDelivered) {
        hiddenDelivered = hidden;
        engine::AudioEngine* audio = engine::AudioEngine::getInstance();
        if (hidden) {
            host.background();
            audio->pauseBackgroundMusic();
            audio->pauseAllEffects();
        } else {
            audio->resumeBackgroundMusic();
            audio->resumeAllEffects();
            host.foreground();
        }
    }
    for (; pendingBackPresses > 0; --pendingBackPresses) {
        host.keyPressed(host::kBackKeyCode);
        host.keyReleased(host::kBackKeyCode);
    }
    if (motionPending && engine::Device::isAccelerometerEnabled())
        host.acceleration(motion[0], motion[1], motion[2]);
    motionPending = false;
}

}  // namespace web

// Called by the page: the browser's back button was pressed.
extern "C" EMSCRIPTEN_KEEPALIVE void web_back_pressed() {
    ++web::pendingBackPresses;
}

// Called by the page when it has a visibility answer before the callbacks run.
extern "C" EMSCRIPTEN_KEEPALIVE void web_visibility_changed(int isHidden) {
    web::hidden = isHidden != 0;
}
