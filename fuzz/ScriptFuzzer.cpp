// Feeds arbitrary bytes to the input-script reader and plays what it accepts.
// Parsing must give a script or a message naming a line; playing must keep
// the script's promises to the game: at most one event per touch and one
// accelerometer sample a frame, a touch goes down only when it is up and
// moves or goes up only when it is down.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/Script.h"
#include "host/ScriptPlayer.h"

namespace {

// Checks the events of each frame as the game would receive them.
class Checker : public host::ScriptTarget {
  public:
    void touchDown(int id, engine::Vec2) override {
        touch(id);
        require(!down_[id]);
        down_[id] = true;
    }
    void touchMove(int id, engine::Vec2) override {
        touch(id);
        require(down_[id]);
    }
    void touchUp(int id, engine::Vec2) override {
        touch(id);
        require(down_[id]);
        down_[id] = false;
    }
    void keyPress(int code) override { require(code >= 0); }
    void keyRelease(int code) override { require(code >= 0); }
    void acceleration(float, float, float) override {
        require(!sampled_);
        sampled_ = true;
    }
    void background() override {}
    void foreground() override {}
    void screenshot(const std::string& name) override {
        require(!name.empty() && name.find('/') == std::string::npos);
    }
    void quit() override {}

    void nextFrame() {
        touched_.reset();
        sampled_ = false;
    }

  private:
    static void require(bool condition) {
        if (!condition)
            std::abort();
    }
    void touch(int id) {
        require(id >= 0 && id <= host::kMaxScriptTouchId && !touched_[id]);
        touched_[id] = true;
    }

    std::bitset<host::kMaxScriptTouchId + 1> down_, touched_;
    bool sampled_ = false;
};

// Frames played at most: enough for every short script, bounded for long waits.
constexpr int kMaxFrames = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    host::ScriptResult result = host::parseScript(text, "fuzz");
    if (!result.ok()) {
        if (result.error.rfind("fuzz:", 0) != 0)
            std::abort();  // every message names the script and the line
        return 0;
    }
    host::ScriptPlayer player(std::move(result.script));
    Checker checker;
    int frames = 0;
    for (; !player.finished() && frames < kMaxFrames; ++frames) {
        checker.nextFrame();
        player.step(checker);
    }
    return 0;
}
