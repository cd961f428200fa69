#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"

namespace host {

// An input script: timed touches, keys, shakes and lifecycle events, one
// command a line. Points are design coordinates of the centred 640 x 960 area
// (the game's own coordinates, so one script works for every window shape).
//
//   wait S                    do nothing for S seconds
//   hold S                    do nothing for S seconds of real time: frames keep
//                             the frame rate while it lasts, headless too (for
//                             a test that acts on the running game from outside)
//   tap X Y                   touch 0 down this frame, up the next
//   down X Y [ID]             touch ID (default 0) down
//   move X Y [ID]             touch ID moves
//   up X Y [ID]               touch ID up
//   drag X1 Y1 X2 Y2 S        touch 0 down, moves along the line for S seconds, up
//   key back|CODE             key press and release (back = key code 6)
//   shake N                   N sideways accelerometer samples, one a frame
//   background / foreground   the app leaves / returns to the screen
//   screenshot NAME           save NAME.png in the screenshots folder
//   quit                      end the game
//   answer-gate               the parental gate that shows passes (builds with
//                             test hooks only, CK_TEST_HOOKS: a test reaches the
//                             grown-ups' corner; elsewhere the line is an error)
//
// `#` starts a comment; blank lines are ignored.

// Script time runs at this many frames a second, in every host mode.
constexpr int kScriptFramesPerSecond = 60;
// Touch ids a script may use: 0 .. kMaxScriptTouchId.
constexpr int kMaxScriptTouchId = 15;
// Key code of the phone's back key (Escape on a desktop).
constexpr int kScriptBackKeyCode = 6;

enum class CommandKind {
    Wait,
    Hold,
    Tap,
    Down,
    Move,
    Up,
    Drag,
    Key,
    Shake,
    Background,
    Foreground,
    Screenshot,
    Quit,
    AnswerGate,
};

// One parsed line of a script.
struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;        // line number in the script, from 1
    engine::Vec2 point;  // Tap, Down, Move, Up: the point; Drag: the start
    engine::Vec2 end;    // Drag: the end point
    int touchId = 0;     // Down, Move, Up: the touch (Tap and Drag use 0)
    int frames = 0;      // Wait: frames to wait; Drag: frames of moves (>= 1); Shake: samples
    int keyCode = 0;     // Key
    std::string name;    // Screenshot: the file name, without ".png"
};

// A whole script, checked and ready to play.
struct Script {
    std::string name;  // the file name, used in messages
    std::vector<Command> commands;
};

// What parseScript / loadScript found: the script, or the first error as
// "NAME:LINE: what was expected".
struct ScriptResult {
    Script script;
    std::string error;  // "" when the script is good
    bool ok() const { return error.empty(); }
};

// Parses every line of `text`; `name` is used in error messages. Besides the
// syntax it checks the touches: a down of a touch that is already down, or a
// move or up of one that is not, is an error on its line.
ScriptResult parseScript(std::string_view text, const std::string& name = "script");
// Reads and parses the script file at `path`.
ScriptResult loadScript(const std::string& path);

}  // namespace host
