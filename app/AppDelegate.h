#pragma once

#include "engine/app/Application.h"

// The game's application object: the host calls its three handlers. Exactly
// one is made at process start and lives for the whole process.
class AppDelegate : public engine::Application {
  public:
    AppDelegate();
    // "cupcake-kitchen": saves live in $XDG_DATA_HOME/cupcake-kitchen/.
    std::string dataFolderName() const override;
    // 640 x 960 points, widened to the screen's shape by VisibleRect.
    engine::Size designSize() const override;
    // The launch sequence: view, screen adaptation, services, the loading page.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop (no drawing, timers or actions); music is left alone.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop and shows the loading overlay over the screen.
    void applicationWillEnterForeground() override;
    // In kiosk mode closing the window asks the parental gate first.
    bool applicationShouldClose() override;
    // Kiosk mode for this run (the host's --kiosk).
    void startInKioskMode();
};
