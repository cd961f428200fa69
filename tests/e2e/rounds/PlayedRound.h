#pragma once

#include <string>

namespace e2e {

// An autoplay round that several tests look at. ctest's fixture "rounds"
// plays one a window shape (play_round.sh, flavor 1, --trace) before the
// tests that read what it left, so that each round is played once however
// many tests check it.
struct PlayedRound {
    int status = -1;     // the game's exit status; -1: the round was not played
    std::string output;  // what it printed: a "scene <ClassName>" line a scene change
    std::string shots;   // the folder of its screenshots
    std::string data;    // its data folder (settings, favorites)
    std::string sound;   // its recorded sound (raw 16-bit stereo, 44.1 kHz); 640x960 only
    // The path of the screenshot `name` (without ".png").
    std::string shot(const std::string& name) const { return shots + "/" + name + ".png"; }
};

// The round played on a window of `window` ("WxH" pixels), read once.
const PlayedRound& playedRound(const std::string& window);

}  // namespace e2e
