// cupcake-kitchen: the desktop host's entry point. Parses the command line,
// loads the input script, and runs the game in a window or headless.
#include <cstdio>
#include <optional>

#include "autoplay/AutoplayPlan.h"
#include "autoplay/Monkey.h"
#include "flow/AppDelegate.h"
#include "host/Host.h"
#include "host/Options.h"
#include "host/Script.h"

// Exit status is 2 when the options or the script file cannot be used, 1 when the generated monkey
// script does not parse, and otherwise what run() returned. Help and version return 0 before the
// app or the host is built.
int main(int argc, char** argv) {
    host::ParseResult parsed = host::parseOptions(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "cupcake-kitchen: %s\nTry 'cupcake-kitchen --help'.\n",
                     parsed.error.c_str());
        return 2;
    }
    host::Options& options = parsed.options;
    if (options.help) {
        std::printf("%s", host::helpText().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", host::versionText().c_str());
        return 0;
    }

    std::optional<host::Script> script;
    autoplay::MonkeyScript monkey;
    // A script file wins over a monkey seed. Seed 0 is valid, since only a negative one means no
    // monkey. With neither, script stays empty and run() gets an empty optional.
    if (!options.scriptPath.empty()) {
        host::ScriptResult loaded = host::loadScript(options.scriptPath);
        if (!loaded.ok()) {
            std::fprintf(stderr, "cupcake-kitchen: %s\n", loaded.error.c_str());
            return 2;
        }
        script = std::move(loaded.script);
    } else if (options.monkeySeed >= 0) {
        monkey =
            autoplay::monkeyScript(static_cast<unsigned>(options.monkeySeed), options.monkeyEvents);
        host::ScriptResult parsed = host::parseScript(monkey.text, "monkey");
        if (!parsed.ok()) {
            std::fprintf(stderr, "cupcake-kitchen: %s\n", parsed.error.c_str());
            return 1;
        }
        script = std::move(parsed.script);
    }

    // Declared before the host, so it is destroyed after it: run() is handed this object.
    AppDelegate app;
    if (options.kiosk)
        app.startInKioskMode();
    host::Host game(options);
    // The script is made when the host calls the driver, because its width and height are only
    // given then. The lambda holds its own copy of flavor.
    if (options.autoplay)
        game.setDriver([flavor = options.flavor](int width, int height) {
            return autoplay::autoplayScript(flavor, width, height);
        });
    int status = game.run(app, std::move(script));
    if (options.monkeySeed >= 0) {
        std::printf("monkey: seed %d played %d of %d events on %s\n", options.monkeySeed,
                    monkey.eventsBefore(game.scriptLineReached()), monkey.events(),
                    monkey.screen.c_str());
    }
    // A run that ended with an error prints no screenshot count, even if some were taken.
    if (status == 0 && game.screenshotsTaken() > 0) {
        std::printf("screenshots: %d in %s/\n", game.screenshotsTaken(),
                    options.screenshotsDir.c_str());
    }
    return status;
}
