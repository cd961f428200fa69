#pragma once

#include "engine/app/Application.h"
#include "engine/math/Size.h"

// The game's application object: the host calls its three handlers. Exactly
// one is made at process start and lives for the whole process.
class AppDelegate : public engine::Application {
  public:
    // The game's design area in points: every screen is laid out in it.
    static constexpr engine::Size kDesignSize{640, 960};

    AppDelegate();
    // "cupcake-kitchen": saves live in $XDG_DATA_HOME/cupcake-kitchen/.
    std::string dataFolderName() const override;
    // kDesignSize, widened to the screen's shape by VisibleRect.
    engine::Size designSize() const override;
    // The launch sequence: view, screen adaptation, services, the loading page.
    bool applicationDidFinishLaunching() override;
    // Keeps the round in progress, then stops the frame loop (no drawing,
    // timers or actions); music is left alone.
    void applicationDidEnterBackground() override;
    // Keeps the round in progress.
    void applicationWillTerminate() override;
    // Restarts the frame loop and shows the loading overlay over the screen.
    void applicationWillEnterForeground() override;
    // A new shape of the window or the page is laid out at once (ScreenShape).
    void applicationDidChangeFrameSize() override;
    // In kiosk mode closing the window asks the parental gate first.
    bool applicationShouldClose() override;
    // Kiosk mode for this run (the host's --kiosk).
    void startInKioskMode();
};
