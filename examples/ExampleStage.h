#pragma once

// What every example needs to run the engine on its own, without the game or
// its host: an offscreen window with the GL context, the director with a view
// on it, and a fresh folder as the asset root and the writable directory.
// run() plays frames of 1/60 s; screenshot() writes the window as a PNG.
//
//   examples::ExampleStage stage("sprite", 480, 320);
//   stage.director()->runWithScene(scene);
//   stage.run(1.0f);

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Window.h"
#include "engine/storage/FileSystem.h"

namespace examples {

class ExampleStage {
  public:
    ExampleStage(const std::string& name, int width, int height)
        : folder_(std::filesystem::temp_directory_path() /
                  ("engine-example-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        engine::FileSystem& files = engine::FileSystem::getInstance();
        files.setAssetRoot(folder_.string());
        files.setWritablePath(folder_.string() + "/");
        engine::AudioEngine::getInstance()->open(engine::AudioEngine::Output::Silent);

        engine::WindowOptions options;
        options.headless = true;
        window_.reset(engine::Window::create(name, width, height, options));
        if (!window_)
            return;
        engine::View* view = engine::View::createWithWindow(window_.get());
        view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                      engine::ResolutionPolicy::ShowAll);
        director()->setOpenGLView(view);
    }
    ~ExampleStage() {
        director()->purge();
        director()->setOpenGLView(nullptr);
        engine::AutoreleasePool::current().drain();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    bool ok() const { return window_ != nullptr; }
    engine::Director* director() const { return engine::Director::getInstance(); }
    // The folder the example's files live in (its asset root and writable directory).
    const std::filesystem::path& folder() const { return folder_; }

    // Plays `seconds` of frames of 1/60 s.
    void run(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame)
            director()->mainLoop(1.f / 60);
    }
    // Draws the running scene and writes the window to `path`.
    bool screenshot(const std::string& path) {
        director()->drawScene();
        return window_->saveScreenshot(path);
    }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Window> window_;
};

// Ends an example: prints what went wrong, if anything, and gives the exit status.
inline int finish(const char* example, bool passed, const char* what) {
    if (passed) {
        std::printf("%s: %s\n", example, what);
        return EXIT_SUCCESS;
    }
    std::fprintf(stderr, "%s: FAILED: %s\n", example, what);
    return EXIT_FAILURE;
}

}  // namespace examples
