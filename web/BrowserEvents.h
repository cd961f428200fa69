#pragma once

namespace host {
class Host;
}

namespace web {

// What the page tells the game between frames (web/page/loader.js calls the
// web_* functions): the browser's back button (history API), the page being
// hidden or shown, and device motion. Back presses and motion are queued as
// they come and handed to the host at the start of the next frame, where the
// desktop host handles its SDL events; hiding and showing reach it at once.
class BrowserEvents {
  public:
    // The host that visibility changes go to (null: none yet).
    static void attach(host::Host* host);
    // The page was hidden (true) or shown again: background or foreground.
    static void setHidden(bool hidden);
    // Whether the last visibility change sent the game to the background.
    static bool inBackground();
    // Passes the queued events to `host`: back key presses and the latest
    // motion sample.
    static void deliver(host::Host& host);
};

}  // namespace web
