#include "host/Host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/ScreenName.h"
#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "host/StopSignals.h"
#include "platform/ParentalGate.h"

namespace host {

namespace {

constexpr float kFixedStep = 1.f / 60;
constexpr const char* kWindowIcon = "app/icon_64.png";

// An installed program has no assets/ beside it: they are in the data folder of its
// prefix (CK_INSTALLED_ASSETS, relative to the program's folder). Empty when the
// assets beside the program are there, or when neither is.
std::string installedAssetsFolder() {
    namespace fs = std::filesystem;
    char* base = SDL_GetBasePath();
    if (!base)
        return {};
    fs::path programFolder(base);
    SDL_free(base);
    if (fs::is_directory(programFolder / "assets"))
        return {};
    fs::path installed = programFolder / CK_INSTALLED_ASSETS;
    return fs::is_directory(installed) ? fs::weakly_canonical(installed).string() : std::string();
}

engine::Director* director() {
    return engine::Director::getInstance();
}

// A window of the design's shape about 85% of the display's height.
void defaultWindowSize(const engine::Size& design, int& width, int& height) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) {
        height = static_cast<int>(mode.h * 0.85);
        width = static_cast<int>(static_cast<float>(height) * design.width / design.height);
    } else {
        width = static_cast<int>(design.width), height = static_cast<int>(design.height);
    }
}

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void sleepSeconds(double seconds) {
    SDL_Delay(static_cast<Uint32>(std::lround(seconds * 1000)));
}

}  // namespace

Host::Host(Options options)
    : options_(std::move(options)), input_(*this), pacer_(secondsNow, sleepSeconds) {}

Host::~Host() = default;

void Host::idle() {
    sleepSeconds(director()->getAnimationInterval());
}

int Host::run(engine::Application& app, std::optional<Script> script) {
    if (!start(app, std::move(script)))
        return 1;
    while (frame()) {
    }
    return finish();
}

bool Host::start(engine::Application& app, std::optional<Script> script) {
    app_ = &app;
    if (script)
        script_.emplace(std::move(*script));
    catchStopSignals();
    configureEngine(app);
    if (!openWindow(app.designSize()))
        return false;
    if (driver_ && !script_ && !startDriver())
        return false;

    if (options_.trace) {
        director()->setSceneChangeObserver([](engine::Scene* scene) {
            std::printf("scene %s\n", screenName(scene).c_str());
            std::fflush(stdout);
        });
    }
    if (!app.applicationDidFinishLaunching()) {
        engine::logError("host: the game did not launch");
        return false;
    }
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

bool Host::frame() {
    if (stopSignalled())
        quit_ = true;
    if (quit_ || director()->isEnding())
        return false;
    pumpEvents();
    if (script_) {
        script_->step(*this);
        // Headless runs end with their script; a window stays open for the player.
        if (script_->finished() && options_.headless)
            quit_ = true;
    }
    feedShake();
    input_.pollAccelerometer();
    float dt = nextFrameTime();
    if (director()->isAnimating()) {
        director()->mainLoop(dt);
        // Headless frames run as fast as they can (unless --paced); a window
        // keeps the frame rate. Headless frames are fixed steps, not real time:
        // the saves a frame started are finished before the next, so every run
        // plays the same.
        if (window_->isHeadless())
            director()->finishBackgroundWork();
        bool realTime = !window_->isHeadless() || options_.paced ||
                        (script_ && script_->holdsRealTime());
        if (realTime && !drivenFromOutside_)
            pacer_.waitForNextFrame(director()->getAnimationInterval());
    } else if (drivenFromOutside_) {
        // The caller paces the frames (a browser's animation frames): never block.
    } else if (!window_->isHeadless()) {
        SDL_WaitEventTimeout(nullptr, 100);  // in the background: idle until something happens
    } else {
        idle();  // a script waiting in the background waits in real time
    }
    if (options_.frames >= 0 && ++frames_ >= options_.frames)
        quit_ = true;
    return !quit_ && !director()->isEnding();
}

int Host::finish() {
    if (app_)
        app_->applicationWillTerminate();
    director()->purge();
    director()->setOpenGLView(nullptr);
    engine::AudioEngine::getInstance()->end();
    return 0;
}

void Host::configureEngine(const engine::Application& app) {
    engine::setLogPrinting(options_.log);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setDataFolderName(app.dataFolderName());
    if (!options_.assetsDir.empty())
        files.setAssetRoot(options_.assetsDir);
    else if (std::string installed = installedAssetsFolder(); !installed.empty())
        files.setAssetRoot(installed);
    if (!options_.dataDir.empty())
        files.setWritablePath(options_.dataDir);
    files.getWritablePath();
    // Headless runs are silent unless an SDL audio driver is asked for
    // (SDL_AUDIODRIVER=disk records what would be heard).
    bool silent = options_.mute || (options_.headless && !std::getenv("SDL_AUDIODRIVER"));
    engine::AudioEngine::getInstance()->open(silent ? engine::AudioEngine::Output::Silent
                                                    : engine::AudioEngine::Output::Device);
}

bool Host::openWindow(const engine::Size& designSize) {
    SdlInput::configureHints();
    engine::WindowOptions windowOptions;
    windowOptions.headless = options_.headless;
    windowOptions.fullscreen = options_.fullscreen;
    int width = options_.windowWidth, height = options_.windowHeight;
    if (width <= 0 || height <= 0) {
        if (options_.headless) {
            width = static_cast<int>(designSize.width),
            height = static_cast<int>(designSize.height);
        } else {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                std::fprintf(stderr, "cupcake-kitchen: cannot open the display: %s\n",
                             SDL_GetError());
                return false;
            }
            defaultWindowSize(designSize, width, height);
        }
    }
    window_.reset(engine::Window::create("Cupcake Kitchen", width, height, windowOptions));
    if (!window_) {
        std::fprintf(stderr, "cupcake-kitchen: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    float dpi = 0;
    if (!options_.headless && SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
        engine::Device::setDPI(static_cast<int>(dpi));
    }
    if (!options_.headless) {
        input_.openAccelerometer();
        std::string icon = engine::FileSystem::getInstance().fullPathForFilename(kWindowIcon);
        if (!icon.empty())
            window_->setIcon(icon);
    }
    view_ = engine::View::createWithWindow(window_.get());
    director()->setOpenGLView(view_);
    if (options_.renderScaleGiven ? options_.renderScaleAuto : !options_.headless)
        director()->setAutomaticRenderScale();
    else
        director()->setRenderScale(options_.renderScale);
    // Headless frames are fixed steps, not real time: pictures decoded off the
    // main thread are waited for and particles start from fixed seeds, so every
    // run shows the same frames.
    if (options_.headless) {
        director()->getTextureCache()->setWaitsForDecodes(true);
        engine::ParticleEmitter::useFixedSeeds(1);
    }
    // Nobody sees a headless window but its screenshots, which draw the scene
    // themselves: its other frames skip drawing it unless asked to.
    director()->setDrawsEveryFrame(!options_.headless || options_.everyFrame);
    return true;
}

bool Host::startDriver() {
    // A fullscreen window's shape is known only now.
    engine::Size pixels = window_->getDrawableSize();
    ScriptResult driven = parseScript(
        driver_(static_cast<int>(pixels.width), static_cast<int>(pixels.height)), "autoplay");
    if (!driven.ok()) {
        std::fprintf(stderr, "cupcake-kitchen: %s\n", driven.error.c_str());
        return false;
    }
    script_.emplace(std::move(driven.script));
    return true;
}

float Host::nextFrameTime() {
    if (window_->isHeadless())
        return kFixedStep;
    unsigned long long now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - lastCounter_) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    if (fixedSteps_)
        return kFixedStep;
    // A long stall (a dragged window, a debugger) must not fast-forward the game.
    return static_cast<float>(std::clamp(seconds, 0.0, 0.1));
}

void Host::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        input_.handle(event);
}

void Host::feedShake() {
    if (!shakeHeld_)
        return;
    shakeSign_ = !shakeSign_;
    acceleration(shakeSign_ ? 1.0 : -1.0, 0.0, 0.0);
}

// --- Real input ------------------------------------------------------------------------------

engine::Vec2 Host::pixelsToWorld(engine::Vec2 pixels) const {
    return view_->windowToWorld(pixels);
}

void Host::touchBegan(int id, engine::Vec2 pixels) {
    director()->getEventDispatcher()->dispatchTouchBegan(id, pixelsToWorld(pixels));
}

void Host::touchMoved(int id, engine::Vec2 pixels) {
    director()->getEventDispatcher()->dispatchTouchMoved(id, pixelsToWorld(pixels));
}

void Host::touchEnded(int id, engine::Vec2 pixels) {
    director()->getEventDispatcher()->dispatchTouchEnded(id, pixelsToWorld(pixels));
}

void Host::keyPressed(int code) {
    director()->getEventDispatcher()->dispatchKey(code, true);
}

void Host::keyReleased(int code) {
    director()->getEventDispatcher()->dispatchKey(code, false);
}

void Host::acceleration(double x, double y, double z) {
    engine::Acceleration sample;
    sample.x = x, sample.y = y, sample.z = z;
    sample.timestamp = director()->getTotalTime();
    director()->getEventDispatcher()->dispatchAcceleration(sample);
}

void Host::closeRequested() {
    if (!app_ || app_->applicationShouldClose())
        quit_ = true;
}

void Host::resized() {
    engine::Size pixels = window_->getDrawableSize();
    if (pixels.width == view_->getFrameSize().width &&
        pixels.height == view_->getFrameSize().height)
        return;
    view_->setFrameSize(pixels.width, pixels.height);
    if (app_)
        app_->applicationDidChangeFrameSize();
}

// A phone silences an app that leaves the screen and gives it its sound back
// on return; the host does the same for the game.
void Host::minimized() {
    if (inBackground_)
        return;
    inBackground_ = true;
    director()->getEventDispatcher()->cancelAllTouches();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    engine::AudioEngine::getInstance()->pauseAllEffects();
    app_->applicationDidEnterBackground();
}

void Host::restored() {
    if (!inBackground_)
        return;
    inBackground_ = false;
    lastCounter_ = SDL_GetPerformanceCounter();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    engine::AudioEngine::getInstance()->resumeAllEffects();
    app_->applicationWillEnterForeground();
}

// --- Scripted input ----------------------------------------------------------------------------

engine::Vec2 Host::designToWorld(engine::Vec2 designPoint) const {
    engine::Size visible = director()->getVisibleSize();
    engine::Size design = app_->designSize();
    engine::Vec2 offset((visible.width - design.width) / 2, (visible.height - design.height) / 2);
    return designPoint + offset;
}

void Host::touchDown(int id, engine::Vec2 designPoint) {
    director()->getEventDispatcher()->dispatchTouchBegan(id, designToWorld(designPoint));
}

void Host::touchMove(int id, engine::Vec2 designPoint) {
    director()->getEventDispatcher()->dispatchTouchMoved(id, designToWorld(designPoint));
}

void Host::touchUp(int id, engine::Vec2 designPoint) {
    director()->getEventDispatcher()->dispatchTouchEnded(id, designToWorld(designPoint));
}

void Host::answerGate() {
#ifdef CK_TEST_HOOKS
    if (!ParentalGate::passShownGateForTests())
        engine::log("answer-gate: no parental gate shows");
#endif
}

void Host::screenshot(const std::string& name) {
    std::filesystem::path folder(options_.screenshotsDir);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string path = (folder / (name + ".png")).string();
    director()->drawScene(engine::Director::Resolution::FullResolution);
    if (window_->saveScreenshot(path)) {
        ++screenshotsTaken_;
        engine::log("host: screenshot %s", path.c_str());
    } else {
        std::fprintf(stderr, "cupcake-kitchen: cannot write the screenshot %s\n", path.c_str());
    }
}

}  // namespace host
