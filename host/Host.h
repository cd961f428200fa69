#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Size.h"
#include "host/FramePacer.h"
#include "host/Options.h"
#include "host/ScriptPlayer.h"
#include "host/SdlInput.h"

namespace engine {
class Application;
class Window;
class View;
}  // namespace engine

namespace host {

// The desktop host: opens the window (or the offscreen surface), launches the
// application, and runs the frame loop, feeding it input from SDL and from the
// input script.
//
// Each loop turn: SDL events → script commands due this frame → held shake key
// and accelerometer → one engine frame (fixed 1/60 s headless, as fast as it
// goes or, --paced, held at the frame rate; measured time in a window, held at
// the director's frame rate). In the
// background a window sleeps until an event comes, and headless waits one
// frame interval a turn. Leaving the screen pauses music and effects.
class Host : public InputSink, public ScriptTarget {
  public:
    explicit Host(Options options);
    ~Host() override;

    // Runs `app` until it ends, the window closes, the script quits or the frame
    // limit is reached. Returns the process exit status (0 normal, 1 failure to start).
    int run(engine::Application& app, std::optional<Script> script);
    // The same in three steps, for a host whose loop is driven from outside
    // (a browser calls frame() once an animation frame):
    // start() opens the window and launches `app` (false: it could not);
    // frame() runs one loop turn and returns false once the run is over;
    // finish() releases the engine and returns the exit status.
    bool start(engine::Application& app, std::optional<Script> script);
    bool frame();
    int finish();
    // Whether the caller paces the frames (default false): a browser calls
    // frame() on its animation frames, so the host neither holds the frame
    // rate nor waits for events in the background.
    void setDrivenFromOutside(bool outside) { drivenFromOutside_ = outside; }
    // Whether a window's frames step the game by a fixed 1/60 s, as headless
    // frames do, rather than by the time that passed (default false): for a
    // test that runs the game's clock ahead of the wall clock.
    void setFixedSteps(bool fixed) { fixedSteps_ = fixed; }
    // Writes the input script for the window once it is open, given its size in
    // pixels (a round that presses the edge buttons where that window shows
    // them); start() plays it when it was given no script.
    using Driver = std::function<std::string(int width, int height)>;
    void setDriver(Driver driver) { driver_ = std::move(driver); }
    int screenshotsTaken() const { return screenshotsTaken_; }
    // After run(): the script line the game ended before (it quit by itself), or 0
    // when the whole script was played (or there was none).
    int scriptLineReached() const { return script_ ? script_->nextLine() : 0; }

    // --- InputSink: real input ------------------------------------------------------------
    void touchBegan(int id, engine::Vec2 pixels) override;
    void touchMoved(int id, engine::Vec2 pixels) override;
    void touchEnded(int id, engine::Vec2 pixels) override;
    void keyPressed(int code) override;
    void keyReleased(int code) override;
    void shakeKey(bool held) override { shakeHeld_ = held; }
    void acceleration(double x, double y, double z) override;
    void resized() override;
    void minimized() override;
    void restored() override;
    void closeRequested() override;

    // --- ScriptTarget: scripted input (design units of the centred 640 x 960 area) -------
    void touchDown(int id, engine::Vec2 designPoint) override;
    void touchMove(int id, engine::Vec2 designPoint) override;
    void touchUp(int id, engine::Vec2 designPoint) override;
    void keyPress(int code) override { keyPressed(code); }
    void keyRelease(int code) override { keyReleased(code); }
    void acceleration(float x, float y, float z) override {
        acceleration(double(x), double(y), double(z));
    }
    void background() override { minimized(); }
    void foreground() override { restored(); }
    void screenshot(const std::string& name) override;
    void quit() override { quit_ = true; }
    void answerGate() override;

  private:
    bool openWindow(const engine::Size& designSize);
    // The driver's script for the window just opened (false: it could not be made).
    bool startDriver();
    void configureEngine(const engine::Application& app);
    engine::Vec2 designToWorld(engine::Vec2 designPoint) const;
    engine::Vec2 pixelsToWorld(engine::Vec2 pixels) const;
    void pumpEvents();
    void feedShake();
    float nextFrameTime();
    void idle();

    Options options_;
    std::unique_ptr<engine::Window> window_;
    engine::View* view_ = nullptr;
    engine::Application* app_ = nullptr;
    SdlInput input_;
    std::optional<ScriptPlayer> script_;
    Driver driver_;
    FramePacer pacer_;
    bool quit_ = false;
    bool inBackground_ = false;
    bool shakeHeld_ = false;
    bool shakeSign_ = false;
    bool drivenFromOutside_ = false;
    bool fixedSteps_ = false;
    long frames_ = 0;
    unsigned long long lastCounter_ = 0;
    int screenshotsTaken_ = 0;
};

}  // namespace host
