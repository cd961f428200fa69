// cupcake-kitchen: the desktop host's entry point. Parses the command line,
// loads the input script, and runs the game in a window or headless.
#include <cstdio>
#include <optional>

#include "host/DemoScene.h"
#include "host/Host.h"
#include "host/Options.h"
#include "host/Script.h"

namespace {

// What --autoplay does until the game's screens exist: look at the demo,
// tap the cupcake, look again.
const char* kDemoAutoplay = R"(# demo round
wait 2.5
screenshot demo
tap 320 480
wait 0.6
screenshot demo-tapped
quit
)";

}  // namespace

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
    if (!options.scriptPath.empty()) {
        host::ScriptResult loaded = host::loadScript(options.scriptPath);
        if (!loaded.ok()) {
            std::fprintf(stderr, "cupcake-kitchen: %s\n", loaded.error.c_str());
            return 2;
        }
        script = std::move(loaded.script);
    } else if (options.autoplay) {
        script = host::parseScript(kDemoAutoplay, "autoplay").script;
    }

    host::DemoApplication app;
    host::Host game(options);
    int status = game.run(app, std::move(script));
    if (status == 0 && game.screenshotsTaken() > 0) {
        std::printf("screenshots: %d in %s/\n", game.screenshotsTaken(),
                    options.screenshotsDir.c_str());
    }
    return status;
}
