#pragma once

namespace host {
class Host;
}

namespace web {

// What the page tells the game between frames (web/page/loader.js calls the
// web_* functions): the browser's back button (history API), the page being
// hidden or shown, and device motion. Events are queued as they come and
// handed to the host at the start of the next frame, where the desktop host
// handles its SDL events.
class BrowserEvents {
  public:
    // Passes the queued events to `host`: back key presses, background or
    // foreground, and the latest motion sample.
    static void deliver(host::Host& host);
};

}  // namespace web
