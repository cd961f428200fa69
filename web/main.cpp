// cupcake-kitchen in a browser: the desktop host's frame loop, driven by the
// browser's animation frames. The page passes options as program arguments
// (from its address: index.html?--trace&--mute); the assets are the preloaded
// data package at /assets, the saves live in /data (kept in IndexedDB).
#include <emscripten/emscripten.h>

#include <cstdio>
#include <optional>

#include "autoplay/AutoplayPlan.h"
#include "engine/platform/Device.h"
#include "flow/AppDelegate.h"
#include "host/Host.h"
#include "host/Options.h"
#include "host/Script.h"
#include "web/BrowserEvents.h"
#include "web/FastForward.h"

namespace {

AppDelegate* app = nullptr;
host::Host* game = nullptr;

void frame() {
    web::BrowserEvents::deliver(*game);
    if (!web::FastForward::run(*game) || !game->frame()) {
        emscripten_cancel_main_loop();
        web::BrowserEvents::attach(nullptr);
        game->finish();
        std::printf("game: ended\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    host::ParseResult parsed = host::parseOptions(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "cupcake-kitchen: %s\n", parsed.error.c_str());
        return 2;
    }
    host::Options options = parsed.options;
    options.assetsDir = "/assets";
    options.dataDir = "/data/";
    options.headless = false;
    options.fullscreen = false;
    // The page's frames are paced by the browser, whose compositing the game's
    // own frame time does not see: every pixel unless the address asks otherwise.
    options.renderScaleGiven = true;

    // Shaking is offered once the browser gives a motion reading (web_motion).
    engine::Device::setShakeAvailable(false);
    // A page cannot close itself: the exit question's yes goes back to the splash.
    engine::Device::setCanQuit(false);
    app = new AppDelegate();
    game = new host::Host(options);
    game->setDrivenFromOutside(true);
    if (options.autoplay)
        game->setDriver([flavor = options.flavor](int width, int height) {
            return autoplay::autoplayScript(flavor, width, height);
        });
    // No script: with --autoplay the host makes the round for the canvas once it is open.
    if (!game->start(*app, std::nullopt)) {
        std::fprintf(stderr, "cupcake-kitchen: the game could not start\n");
        return 1;
    }
    web::BrowserEvents::attach(game);
    std::printf("game: started\n");
    // 0 frames a second: one frame per browser animation frame.
    emscripten_set_main_loop(frame, 0, true);
    return 0;
}
