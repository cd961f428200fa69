#pragma once

#include <string>
#include <vector>

#include "flavors/FlavorList.h"

namespace host {

// The host's command-line settings. An empty path means "use the default"
// named in the comment; the host (or the engine's file system) resolves it.
struct Options {
    bool headless = false;    // --headless: SDL offscreen driver, fixed 1/60 s steps, no vsync
    bool everyFrame = false;  // --every-frame: headless, draw the window every frame;
                              //   default: only the frames a screenshot shows
    bool paced = false;       // --paced: headless, hold the frames to the frame rate in real
                              //   time (for what is heard when); default: as fast as they go
    std::string scriptPath;   // --script FILE: timed input to play; "" = none
    bool trace = false;       // --trace: print "scene <ClassName>" on every scene change
    int frames = -1;          // --frames N: stop after N frames; -1 = run until quit
    int windowWidth = 0;      // --window WxH: window size in pixels; 0 = default
    int windowHeight = 0;     //   (2:3 portrait scaled to the screen; 640x960 headless)
    bool fullscreen = false;  // --fullscreen: fill the screen
    bool kiosk = false;       // --kiosk: full screen, leaving needs the parental gate
    std::string dataDir;      // --data-dir DIR: saves; "" = $XDG_DATA_HOME/cupcake-kitchen/
    std::string assetsDir;    // --assets DIR: asset folder; "" = assets/ beside the executable
    bool mute = false;        // --mute: no music, no sound effects
    bool log = false;         // --log: print the debug lines to stderr too
    bool autoplay = false;    // --autoplay: play a whole round, screenshot every screen
    std::string screenshotsDir = "screenshots";  // --screenshots DIR: where screenshots go
    int flavor = -1;          // --flavor N: flavor autoplay picks, from 0; -1 = new each run
    int monkeySeed = -1;      // --monkey SEED: play the monkey's random script of SEED; -1 = off
    int monkeyEvents = 1000;  // --monkey-events N: random events in that script
    // --render-scale auto|F: draw frames at F of the window's pixels in each direction,
    // or let the scale follow the frames' cost ("auto"); default: auto in a window,
    // 1 headless (every pixel, the same frames on every machine).
    float renderScale = 1;
    bool renderScaleAuto = false;
    bool renderScaleGiven = false;
    bool help = false;        // --help: print the flags and exit
    bool version = false;     // --version: print the version and exit
};

// Limits the parser enforces, shared with the help text.
constexpr int kMinWindowSide = 64;     // pixels
constexpr int kMaxWindowSide = 16384;  // pixels
constexpr int kMaxFrames = 1000000000;
constexpr int kFlavorCount = flavors::kCount;
constexpr int kMaxMonkeyEvents = 1000000;
constexpr float kMinRenderScale = 0.25f;

// What parseOptions found: the options, or a message naming the bad flag.
struct ParseResult {
    Options options;
    std::string error;  // "" when the command line was good
    bool ok() const { return error.empty(); }
};

// Reads the command line (argv[0] is the program and is skipped). Never exits
// and never prints: on bad input the caller prints `error` and exits with 2.
ParseResult parseOptions(int argc, char** argv);
// The same, for the arguments after the program name.
ParseResult parseOptions(const std::vector<std::string>& args);

// Usage text listing every flag with its default.
std::string helpText();
// The program name and version, without a line end.
std::string versionText();

}  // namespace host
