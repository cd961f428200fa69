#pragma once

#include <string>
#include <vector>

namespace autoplay {

// The monkey: random input scripts that play like a toddler let loose on the
// game, to find what freezes or crashes it. A seed picks the screen to start
// on (the round is played there as --autoplay plays it) and then drives a
// stream of random events biased to that screen's buttons: taps, drags,
// several fingers at once, back and other keys, shakes, trips to the
// background, and now and then a touch far off the screen. The same seed
// gives the same script on every machine.
struct MonkeyScript {
    std::string screen;           // the screen's class name, e.g. "MixLayer"
    std::string text;             // the script, in the input-script format
    std::vector<int> eventLines;  // the line of each random input command (waits not counted)

    int events() const { return static_cast<int>(eventLines.size()); }
    // The random events before script line `line` (all of them for 0: the script ran out).
    int eventsBefore(int line) const;
};

// The screens a monkey starts on, by their names in the round, in the order
// seeds cycle through them: a screen added to the round changes no seed.
const std::vector<std::string>& monkeyScreens();

// The script of `seed` with `events` random events, ending with quit.
MonkeyScript monkeyScript(unsigned seed, int events);

}  // namespace autoplay
