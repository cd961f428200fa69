#pragma once

namespace host {
class Host;
}

namespace web {

// Game time the browser test asks to pass ahead of the wall clock: each
// animation frame spends some of it in fixed 1/60 s steps (drawing only the
// frame the page shows), as a headless desktop run does, so that the test's
// waits take as long as the page needs to compute them, not as long as they
// last for a child.
class FastForward {
  public:
    // Adds `seconds` of game time to pass at once.
    static void ask(double seconds);
    // Runs the steps that fit into this animation frame before `game`'s own
    // frame; false once the game has ended.
    static bool run(host::Host& game);
};

}  // namespace web
