#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "engine/math/Vec2.h"
#include "host/Script.h"

namespace host {

// What a script drives: the host, or a recorder in tests.
class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;
    // Touches, in design coordinates of the centred 640 x 960 area.
    virtual void touchDown(int id, engine::Vec2 designPoint) = 0;
    virtual void touchMove(int id, engine::Vec2 designPoint) = 0;
    virtual void touchUp(int id, engine::Vec2 designPoint) = 0;
    virtual void keyPress(int code) = 0;  // the player sends press then release in the same frame
    virtual void keyRelease(int code) = 0;
    virtual void acceleration(float x, float y, float z) = 0;  // in g
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void screenshot(const std::string& name) = 0;
    virtual void quit() = 0;
    // Passes the parental gate that shows (test builds only; nothing elsewhere).
    virtual void answerGate() {}
};

// Plays a script frame by frame, the same way on every run and machine: the
// host calls step() once per frame, before the engine's frame, and the
// script's clock advances 1/60 s per step whatever the real frame time.
//
// Commands run one after the other within a frame until one takes time
// (wait, tap, drag, shake) or would send a second event in the frame to a
// touch id (or a second accelerometer sample), which then waits for the next
// frame so that the engine sees every event.
//
// The player owns its copy of the script; it keeps no reference to the target.
class ScriptPlayer {
  public:
    explicit ScriptPlayer(Script script) : script_(std::move(script)) {}

    // Sends the events due in this frame to `target`.
    void step(ScriptTarget& target);
    // True once every command has been played (or after quit).
    bool finished() const;
    // True while a hold lasts: the frames keep real time.
    bool holdsRealTime() const { return holding_ && frame_ < resumeFrame_; }
    // Frames stepped so far.
    long long frame() const { return frame_; }
    // The script line of the next command to start; 0 once every command has started.
    int nextLine() const;

  private:
    void playFrame(ScriptTarget& target);
    bool channelFree(const Command& command) const;
    void start(const Command& command, ScriptTarget& target);
    bool advanceRunning(ScriptTarget& target);
    void touch(ScriptTarget& target, CommandKind kind, int id, engine::Vec2 point);
    void sample(ScriptTarget& target, int index);
    void beginRunning();

    Script script_;
    size_t next_ = 0;  // index of the next command to start
    // The command in progress (tap, drag, shake), kept by index so copies stay valid.
    std::optional<size_t> running_;
    int progress_ = 0;           // frames of the running command played after its first
    long long resumeFrame_ = 0;  // a wait holds the commands back until this frame
    bool holding_ = false;       // that wait is a hold, in real time
    bool quit_ = false;
    long long frame_ = 0;
    std::bitset<kMaxScriptTouchId + 1> touchUsed_;  // touch ids that had an event this frame
    bool sampleUsed_ = false;                       // an accelerometer sample was sent this frame
};

}  // namespace host
