/*
 * Runs the engine for tests without a visible window and feeds it input by hand. One window is
 * shared between tests, while SetUp resets the engine's global state and makes a new data folder,
 * and TearDown clears both away. Game time moves only through frame(), which the stepping, waiting
 * and input helpers all end up calling, so a test decides how many frames pass. The pixel readers
 * draw the scene first, because ordinary frames do not draw it. Two free functions at the end make
 * PNG files for tests, one of them with a false size.
 */
#include "tests/support/HeadlessGame.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/render/PngFile.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileSystem.h"
#include "engine/ui/Menu.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

namespace {

int wantedWidth = 640, wantedHeight = 960;
// Outlives the single test, so that a window is created only when the wanted size changes.
std::unique_ptr<engine::Window> window;

engine::Window* sharedWindow() {
    if (window) {
        engine::Size size = window->getDrawableSize();
        if (static_cast<int>(size.width) == wantedWidth &&
            static_cast<int>(size.height) == wantedHeight) {
            return window.get();
        }
    }
    engine::WindowOptions options;
    options.headless = true;
    std::unique_ptr<engine::Window> next(
        engine::Window::create("tests", wantedWidth, wantedHeight, options));
    // The old window is replaced only once the new one exists. If creation fails the earlier one
    // is returned, or null when there was none.
    if (next)
        window = std::move(next);
    return window.get();
}

}  // namespace

void HeadlessGame::useWindowSize(int width, int height) {
    wantedWidth = width;
    wantedHeight = height;
}

void HeadlessGame::SetUp() {
    // The final 0 leaves a driver already set in the environment alone.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Window* shared = sharedWindow();
    ASSERT_NE(shared, nullptr) << "no offscreen GL context";

    std::string folder = makeTempFolder("cupcake-tests/data");
    ASSERT_FALSE(folder.empty());
    dataDir_ = folder + "/";

    // The engine objects from here on are shared by all tests in the process, so whatever an
    // earlier test changed has to be set back.
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setAssetRoot(CK_TEST_ASSETS);
    files.setSearchPaths({});
    files.setWritablePath(dataDir_);

    // Tests listen through the silent output's record of started sounds.
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (audio->outputName() != "silent")
        audio->open(engine::AudioEngine::Output::Silent);
    audio->clearStartedSounds();
    audio->setBackgroundMusicVolume(1);
    audio->setEffectsVolume(1);
    audio->setSpeechVolume(1);
    audio->setBackgroundMusicDucking(1);
    engine::Device::setDPI(160);
    engine::Device::setAccelerometerEnabled(false);
    director()->purge();
    engine::View* view = engine::View::createWithWindow(shared);
    view->setDesignResolutionSize(static_cast<float>(wantedWidth), static_cast<float>(wantedHeight),
                                  engine::ResolutionPolicy::ShowAll);
    director()->setOpenGLView(view);
    director()->setSceneChangeObserver({});
    // As in a headless run of the game, a frame draws the window only when
    // something reads it (pixelAt, screenshot); a test of what drawing the
    // window costs turns every-frame drawing back on.
    director()->setDrawsEveryFrame(false);
}

void HeadlessGame::TearDown() {
    director()->purge();
    engine::AudioEngine::getInstance()->stopAllEffects();
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    director()->setOpenGLView(nullptr);
    director()->setSceneChangeObserver({});
    // Drained after the purge and the view's removal, so that objects they autoreleased go too,
    // and before the data folder is deleted.
    engine::AutoreleasePool::current().drain();
    std::error_code ignored;
    // With an error code passed in, a folder that cannot be removed does not throw out of
    // TearDown.
    std::filesystem::remove_all(dataDir_, ignored);
}

void HeadlessGame::frame() {
    director()->mainLoop(kFrame);
    // Saves started in this frame report before the test looks (in the game
    // they report at a later frame start, whenever the worker is done).
    director()->finishBackgroundWork();
}

void HeadlessGame::step(float seconds) {
    // Adding a half rounds to the nearest frame: 0.3 s gives 18 frames even if the division lands
    // just below 18.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i)
        frame();
}

// Counts game time, not real time: 10 s is at most 600 frames, however fast they run. The
// condition is tested before each frame and once after the last, so one that already holds runs no
// frame.
bool HeadlessGame::runUntil(const std::function<bool()>& done, float maxSeconds) {
    int frames = static_cast<int>(maxSeconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (done())
            return true;
        frame();
    }
    return done();
}

// The limit here is real time, since other threads need it to finish their work; the sleep gives
// them some. Game time still moves 1/60 s with each pass, so animations may run far ahead of the
// clock.
bool HeadlessGame::waitUntil(const std::function<bool()>& done, float maxSeconds) {
    auto until = std::chrono::steady_clock::now() +
                 std::chrono::milliseconds(static_cast<int>(maxSeconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame();
    }
    return true;
}

bool HeadlessGame::waitForPictures(float maxSeconds) {
    engine::TextureCache* cache = director()->getTextureCache();
    return waitUntil([cache] { return cache->pendingImageCount() == 0; }, maxSeconds);
}

void HeadlessGame::touchDown(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouchBegan(id, {x, y});
    frame();
}

void HeadlessGame::touchMove(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouchMoved(id, {x, y});
    frame();
}

void HeadlessGame::touchUp(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouchEnded(id, {x, y});
    frame();
}

void HeadlessGame::touchCancel(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouchCancelled(id, {x, y});
    frame();
}

// Takes two frames, as the press and the release each run one.
void HeadlessGame::tap(float x, float y, int id) {
    touchDown(x, y, id);
    touchUp(x, y, id);
}

void HeadlessGame::tapNode(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    engine::Size size = node->getContentSize();
    // The middle is taken in the node's own coordinates and then converted, so the position and
    // scale of its parents count.
    engine::Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
    tap(centre.x, centre.y);
}

namespace {

// The first menu in `node`'s tree (a dialog's buttons).
engine::Menu* findMenu(engine::Node* node) {
    // Depth first, with the node itself tested before its children.
    if (auto* menu = dynamic_cast<engine::Menu*>(node))
        return menu;
    for (engine::Node* child : node->getChildren()) {
        if (engine::Menu* menu = findMenu(child))
            return menu;
    }
    return nullptr;
}

}  // namespace

void HeadlessGame::answerDialog(engine::Node* dialog, size_t button, float seconds) {
    ASSERT_NE(dialog, nullptr);
    engine::Menu* menu = findMenu(dialog);
    // A failed ASSERT leaves only this helper; the calling test carries on after recording the
    // failure.
    ASSERT_NE(menu, nullptr);
    ASSERT_LT(button, menu->getChildren().size());
    tapNode(menu->getChildren()[button]);
    step(seconds);
}

void HeadlessGame::drag(engine::Vec2 from, engine::Vec2 to, int steps, int id) {
    touchDown(from.x, from.y, id);
    for (int i = 1; i <= steps; ++i) {
        // Starts at i = 1 because the press already covered `from`. From 0 to 100 in 4 steps the
        // moves are at 25, 50, 75 and 100. With 0 steps the finger goes straight from press to
        // release.
        engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        touchMove(p.x, p.y, id);
    }
    touchUp(to.x, to.y, id);
}

// Press and release arrive within the same frame.
void HeadlessGame::key(int code) {
    director()->getEventDispatcher()->dispatchKey(code, true);
    director()->getEventDispatcher()->dispatchKey(code, false);
    frame();
}

void HeadlessGame::shake(int samples) {
    for (int i = 0; i < samples; ++i) {
        engine::Acceleration sample;
        sample.x = i % 2 == 0 ? 1.0 : -1.0;
        // The frame run after each sample moves the total time on, so successive samples get later
        // timestamps.
        sample.timestamp = director()->getTotalTime();
        director()->getEventDispatcher()->dispatchAcceleration(sample);
        frame();
    }
}

engine::Color4B HeadlessGame::pixelAt(float x, float y) {
    director()->drawScene();
    engine::View* view = director()->getOpenGLView();
    engine::Vec2 window = view->worldToWindow({x, y});
    int px = static_cast<int>(window.x);
    // Window points count y from the top, readPixels from the bottom: in a window 960 high, y =
    // 100 becomes row 860.
    int py = static_cast<int>(view->getFrameSize().height - window.y);
    std::vector<uint8_t> pixel = engine::Window::readPixels(px, py, 1, 1);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

std::vector<uint8_t> HeadlessGame::screenPixels() {
    director()->drawScene();
    engine::Size size = director()->getOpenGLView()->getFrameSize();
    return engine::Window::readPixels(0, 0, static_cast<int>(size.width),
                                      static_cast<int>(size.height));
}

bool HeadlessGame::screenshot(const std::string& path) {
    director()->drawScene();
    return director()->getOpenGLView()->getWindow()->saveScreenshot(path);
}

bool writePicture(const std::string& path, int width, int height, engine::Color4B color) {
    // The cast comes first so that the product is worked out in size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r, pixels[i + 1] = color.g, pixels[i + 2] = color.b,
        pixels[i + 3] = color.a;
    }
    return engine::writePngFile(path, pixels, width, height, 0644).empty();
}

namespace {

// The CRC-32 that PNG uses, one bit at a time: start with all ones, invert at the end.
uint32_t crc32(const uint8_t* bytes, size_t count) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// PNG stores numbers with the highest byte first: 640 is written as 00 00 02 80.
void putBigEndian(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

bool declarePictureSize(const std::string& path, uint32_t width, uint32_t height) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. A missing file reads as empty and ends here too, with nothing written.
    if (bytes.size() < 33)
        return false;
    putBigEndian(&bytes[16], width);
    putBigEndian(&bytes[20], height);
    // Must follow the two size writes, as it covers them: bytes 12 to 28, with the result stored
    // at 29. The picture data behind the header stays as it was.
    putBigEndian(&bytes[29], crc32(&bytes[12], 17));  // over "IHDR" and its 13 bytes
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace testsupport
