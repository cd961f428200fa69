#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace testsupport {

// A test fixture that runs the engine headless: a real GL context (offscreen,
// llvmpipe), the built assets as asset root, a fresh data directory per test,
// a fixed 1/60 s clock and input fed through the same dispatcher as the host's.
// Frames draw the window only when the test reads it (pixelAt, screenshot),
// unless the test sets director()->setDrawsEveryFrame(true).
// Positions are world points (the design space, y up).
class HeadlessGame : public ::testing::Test {
  public:
    static constexpr float kFrame = 1.f / 60;

    // The window size the next SetUp uses (pixels; default 640 x 960).
    static void useWindowSize(int width, int height);

  protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director* director() const { return engine::Director::getInstance(); }
    // The data directory of this test (ends in "/").
    const std::string& dataDir() const { return dataDir_; }

    // Runs one frame / enough frames for `seconds`.
    void frame();
    void step(float seconds);
    // Runs frames until `done` holds or `maxSeconds` pass; returns whether it held.
    bool runUntil(const std::function<bool()>& done, float maxSeconds = 10);

    // Runs frames a millisecond of real time apart until `done` holds, for
    // work the engine does on other threads; false after `maxSeconds` of real time.
    bool waitUntil(const std::function<bool()>& done, float maxSeconds = 10);
    // waitUntil every picture the texture cache decodes off the main thread
    // has been delivered.
    bool waitForPictures(float maxSeconds = 10);

    // Input, each followed by one frame.
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void touchCancel(float x, float y, int id = 0);
    void tap(float x, float y, int id = 0);
    // Taps the middle of `node`'s box (a failure when it is null).
    void tapNode(engine::Node* node);
    // Taps button `button` of the popup `dialog` (a question's "no" 0 and "yes" 1,
    // a message's "ok" 0) and runs `seconds` for it to close.
    void answerDialog(engine::Node* dialog, size_t button, float seconds = 0.3f);
    // Down at `from`, `steps` moves to `to`, up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10, int id = 0);
    void key(int code);
    // `samples` sideways accelerometer samples of 1 g with alternating sign, one a frame.
    void shake(int samples);

    // The running scene's first child as a T (null when it is not one).
    template <class T>
    T* runningLayer() const {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene || scene->getChildrenCount() == 0)
            return nullptr;
        return dynamic_cast<T*>(scene->getChildren()[0]);
    }

    // Draws the running scene and reads the pixel under world point (x, y).
    engine::Color4B pixelAt(float x, float y);
    // Draws the running scene and reads the whole window (RGBA rows).
    std::vector<uint8_t> screenPixels();
    // Draws the running scene and writes the window as a PNG.
    bool screenshot(const std::string& path);

  private:
    std::string dataDir_;
};

}  // namespace testsupport

namespace testsupport {

// Writes a `width` x `height` PNG of one colour (alpha included) at `path`.
bool writePicture(const std::string& path, int width, int height, engine::Color4B color);
// Rewrites the size the PNG at `path` declares in its header (with a valid
// checksum): a small file that claims to be a huge picture.
bool declarePictureSize(const std::string& path, uint32_t width, uint32_t height);

}  // namespace testsupport
