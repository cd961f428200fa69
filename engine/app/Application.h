#pragma once

#include <string>

#include "engine/math/Size.h"

namespace engine {

// The game's application object: the host calls its three handlers.
// Exactly one exists at a time; it registers itself on construction.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object, or null before one is made.
    static Application* getInstance();

    // --- What the engine learns of the game before launching ---------------------
    // The name of the game's folder for saves below the user's data folder
    // (the host hands it to FileSystem::setDataFolderName).
    virtual std::string dataFolderName() const = 0;
    // The size in points every screen is laid out in.
    virtual Size designSize() const = 0;

    // Called once when launching has finished; false ends the game.
    virtual bool applicationDidFinishLaunching() = 0;
    // The game went to the background (window minimised).
    virtual void applicationDidEnterBackground() = 0;
    // The game is about to come back to the foreground.
    virtual void applicationWillEnterForeground() = 0;
    // The player asked to close the window: true lets it close; false keeps the
    // game running (it may ask first, and end through the director).
    virtual bool applicationShouldClose() { return true; }
    // The game is ending (the window closed, the game ended itself, a stop
    // signal): the last moment to keep what is not written yet.
    virtual void applicationWillTerminate() {}
    // The view's frame has a new size (a window resized or filling the screen, a
    // phone turned); the view already has it.
    virtual void applicationDidChangeFrameSize() {}
};

}  // namespace engine
