#include "web/BrowserEvents.h"

#include <emscripten/emscripten.h>

#include "engine/platform/Device.h"
#include "host/Host.h"
#include "host/SdlInput.h"

namespace web {

namespace {

constexpr double kStandardGravity = 9.80665;  // m/s² per g

int pendingBackPresses = 0;
host::Host* attachedHost = nullptr;
bool hiddenDelivered = false;
bool motionPending = false;
double motion[3] = {0, 0, 0};  // in g

}  // namespace

void BrowserEvents::attach(host::Host* host) {
    attachedHost = host;
}

void BrowserEvents::setHidden(bool hidden) {
    if (!attachedHost || hidden == hiddenDelivered)
        return;
    hiddenDelivered = hidden;
    // As a minimised window: the game stops and its sound pauses.
    hidden ? attachedHost->background() : attachedHost->foreground();
}

bool BrowserEvents::inBackground() {
    return hiddenDelivered;
}

void BrowserEvents::deliver(host::Host& host) {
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

// Called by the page when it is hidden (1) or shown again (0).
// A hidden page gets no animation frames, so this is handled at once, not at
// the next frame: the sound pauses while the page is out of sight.
extern "C" EMSCRIPTEN_KEEPALIVE void web_visibility_changed(int isHidden) {
    web::BrowserEvents::setHidden(isHidden != 0);
}

// Called by the page with a device-motion reading: the acceleration including
// gravity, in m/s². Only the latest reading of a frame is passed on.
extern "C" EMSCRIPTEN_KEEPALIVE void web_motion(double x, double y, double z) {
    web::motion[0] = x / web::kStandardGravity;
    web::motion[1] = y / web::kStandardGravity;
    web::motion[2] = z / web::kStandardGravity;
    web::motionPending = true;
    engine::Device::setShakeAvailable(true);
}
