/*
 * Checks how a command line becomes an Options value or an error text, and what the help and
 * version texts say. Parsing yields one result that holds both the options and an error, and the
 * tests look at the options only once ok() holds. Most cases sit in two tables: good lines with a
 * check on the options, and bad lines with the exact message. Each case parses its own arguments,
 * so the order of the cases does not matter.
 */
#include "host/Options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flavors/FlavorList.h"

namespace host {
namespace {

TEST(Options, DefaultsWithNoArguments) {
    ParseResult result = parseOptions({});
    ASSERT_TRUE(result.ok()) << result.error;
    const Options& o = result.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.everyFrame);
    EXPECT_FALSE(o.paced);
    // The number defaults lie outside what a user may give: frames start at 1, a window side at 64
    // and a flavor at 0. So -1 and 0 can stand for "not given".
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.windowWidth, 0);
    EXPECT_EQ(o.windowHeight, 0);
    EXPECT_EQ(o.flavor, -1);
    EXPECT_EQ(o.screenshotsDir, "screenshots");
    EXPECT_TRUE(o.scriptPath.empty());
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_TRUE(o.assetsDir.empty());
}

TEST(Options, ArgvSkipsTheProgramName) {
    // Writable arrays, because argv holds char* and a string literal does not convert to that. The
    // count of 3 leaves out the closing null. If the program name were parsed too, it would fail
    // as an unexpected argument.
    char program[] = "cupcake-kitchen";
    char headless[] = "--headless";
    char frames[] = "--frames=3";
    char* argv[] = {program, headless, frames, nullptr};
    ParseResult result = parseOptions(3, argv);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.frames, 3);
}

// The check looks only at the fields its case is about, and returns false when one is wrong.
struct GoodCase {
    std::vector<std::string> args;
    std::function<bool(const Options&)> check;
};

TEST(Options, GoodCommandLines) {
    // A value may follow as the next argument or after "=". Only the first "=" splits, so
    // "--script=a=b.txt" gives "a=b.txt". A window takes a small or a capital x. Some flags set
    // more than one field: --kiosk also turns on fullscreen. When a flag is repeated the last one
    // wins, so frames 5 then 7 gives 7, and a scale of 1 after "auto" also clears the auto field.
    const std::vector<GoodCase> cases = {
        {{"--headless", "--trace", "--fullscreen", "--mute", "--log", "--help", "--version",
          "--every-frame", "--paced"},
         [](const Options& o) {
             return o.headless && o.trace && o.fullscreen && o.mute && o.log && o.help &&
                    o.version && o.everyFrame && o.paced;
         }},
        {{"--kiosk"}, [](const Options& o) { return o.kiosk && o.fullscreen; }},
        {{"--frames", "120"}, [](const Options& o) { return o.frames == 120; }},
        {{"--frames=1"}, [](const Options& o) { return o.frames == 1; }},
        {{"--window", "720x1280"},
         [](const Options& o) { return o.windowWidth == 720 && o.windowHeight == 1280; }},
        {{"--window=1080X2340"},
         [](const Options& o) { return o.windowWidth == 1080 && o.windowHeight == 2340; }},
        {{"--script", "walk.txt"}, [](const Options& o) { return o.scriptPath == "walk.txt"; }},
        {{"--script=a=b.txt"}, [](const Options& o) { return o.scriptPath == "a=b.txt"; }},
        {{"--data-dir", "/tmp/saves", "--assets=/opt/assets", "--screenshots", "shots"},
         [](const Options& o) {
             return o.dataDir == "/tmp/saves" && o.assetsDir == "/opt/assets" &&
                    o.screenshotsDir == "shots";
         }},
        {{"--autoplay", "--flavor", "0"},
         [](const Options& o) { return o.autoplay && o.flavor == 0; }},
        {{"--flavor=" + std::to_string(flavors::kCount - 1)},
         [](const Options& o) { return o.flavor == flavors::kCount - 1; }},
        {{"--frames", "5", "--frames", "7"}, [](const Options& o) { return o.frames == 7; }},
        {{"--render-scale", "auto"},
         [](const Options& o) { return o.renderScaleGiven && o.renderScaleAuto; }},
        {{"--render-scale=0.75"},
         [](const Options& o) {
             // Comparing with == works here because 0.75 is exact in binary.
             return o.renderScaleGiven && !o.renderScaleAuto && o.renderScale == 0.75f;
         }},
        {{"--render-scale", "auto", "--render-scale", "1"},
         [](const Options& o) { return !o.renderScaleAuto && o.renderScale == 1; }},
    };
    for (const GoodCase& c : cases) {
        ParseResult result = parseOptions(c.args);
        // Stops the whole test at the first line that fails to parse, since its options would mean
        // nothing.
        ASSERT_TRUE(result.ok()) << c.args[0] << ": " << result.error;
        EXPECT_TRUE(c.check(result.options)) << c.args[0];
    }
}

// The message is compared in full, so any change to its wording has to be made here too.
struct BadCase {
    std::vector<std::string> args;
    std::string error;
};

TEST(Options, BadCommandLinesNameTheFlagAndWhatWasExpected) {
    // This and the texts below are the shared first halves of messages. A case adds either what
    // was got or that none was given.
    const std::string frames = "--frames expects a whole number from 1 to 1000000000";
    const std::string window =
        "--window expects WIDTHxHEIGHT in pixels, each from 64 to 16384 (e.g. 720x1280)";
    // The limit follows the flavor list. With 4 flavors, the text would say 0 to 3, and 4 would be
    // the first number refused.
    const std::string flavor =
        "--flavor expects a whole number from 0 to " + std::to_string(flavors::kCount - 1);
    const std::string oneTooMany = std::to_string(flavors::kCount);
    const std::string scale =
        "--render-scale expects \"auto\" or a number from 0.25 to 1 (e.g. 0.75)";
    // A missing value and an empty one differ: "--frames" has none given, while "--frames=" got
    // "". A next argument that starts with "--" is not taken as a value, but "-1" is, and then
    // fails the range. The whole value must fit, so "12x" and a leading space are refused. "nan"
    // needs its own care, because every ordered comparison with it is false and a test for too low
    // or too high would let it pass. The three flags that drive the game exclude each other in
    // either order.
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "unknown option \"--bogus\" (see --help)"},
        {{"--bogus=3"}, "unknown option \"--bogus\" (see --help)"},
        {{"-h"}, "unexpected argument \"-h\" (options start with --; see --help)"},
        {{"walk.txt"}, "unexpected argument \"walk.txt\" (options start with --; see --help)"},
        {{"--headless=yes"}, "--headless takes no value, got \"--headless=yes\""},
        {{"--frames"}, frames + ", but none was given"},
        {{"--frames", "--headless"}, frames + ", but none was given"},
        {{"--frames", "ten"}, frames + ", got \"ten\""},
        {{"--frames=0"}, frames + ", got \"0\""},
        {{"--frames=-1"}, frames + ", got \"-1\""},
        {{"--frames=12x"}, frames + ", got \"12x\""},
        {{"--frames=99999999999999"}, frames + ", got \"99999999999999\""},
        {{"--frames="}, frames + ", got \"\""},
        {{"--window", "720"}, window + ", got \"720\""},
        {{"--window", "0x0"}, window + ", got \"0x0\""},
        {{"--window", "720x"}, window + ", got \"720x\""},
        {{"--window", "100000x100000"}, window + ", got \"100000x100000\""},
        {{"--window", "-720x1280"}, window + ", got \"-720x1280\""},
        {{"--window", "720x1280x3"}, window + ", got \"720x1280x3\""},
        {{"--window", " 720x1280"}, window + ", got \" 720x1280\""},
        {{"--flavor", oneTooMany}, flavor + ", got \"" + oneTooMany + "\""},
        {{"--flavor", "-1"}, flavor + ", got \"-1\""},
        {{"--script"}, "--script expects a file name, but none was given"},
        {{"--script="}, "--script expects a file name, got an empty value"},
        {{"--data-dir", "--mute"}, "--data-dir expects a folder, but none was given"},
        {{"--autoplay", "--script", "walk.txt"},
         "--autoplay, --script and --monkey cannot be used together: each drives the game"},
        {{"--monkey", "3", "--autoplay"},
         "--autoplay, --script and --monkey cannot be used together: each drives the game"},
        {{"--render-scale", "0.2"}, scale + ", got \"0.2\""},
        {{"--render-scale", "1.5"}, scale + ", got \"1.5\""},
        {{"--render-scale", "nan"}, scale + ", got \"nan\""},
        {{"--render-scale", "half"}, scale + ", got \"half\""},
        {{"--render-scale="}, scale + ", got \"\""},
        {{"--monkey-events", "0"},
         "--monkey-events expects a whole number from 1 to 1000000, got \"0\""},
    };
    for (const BadCase& c : cases) {
        ParseResult result = parseOptions(c.args);
        // A line that wrongly parses fails here as well, as its error would not match. The loop
        // goes on after a mismatch, so one run shows all of them.
        EXPECT_EQ(result.error, c.error) << c.args[0];
    }
}

TEST(Options, HelpListsEveryFlagWithItsDefault) {
    std::string help = helpText();
    // The flags are searched for together with their placeholders, so renaming "N" or "FILE" in
    // the help also fails here. Their order and layout in the help are free.
    for (const char* flag : {"--headless",     "--every-frame", "--paced",
                             "--script FILE",  "--trace",       "--frames N",
                             "--window WxH",   "--fullscreen",  "--kiosk",
                             "--data-dir DIR", "--assets DIR",  "--mute",
                             "--log",          "--autoplay",    "--screenshots DIR",
                             "--flavor N",     "--monkey SEED", "--monkey-events N",
                             "--help",         "--version"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    }
    // These are the words the help uses for what happens when a flag is left out. "screenshots/"
    // must agree with the default directory checked in the first test.
    for (const char* fallback : {"$XDG_DATA_HOME/cupcake-kitchen/", "640x960", "screenshots/",
                                 "assets/ beside the program", "run until quit"}) {
        EXPECT_NE(help.find(fallback), std::string::npos) << fallback;
    }
}

TEST(Options, VersionNamesTheProgramAndItsVersion) {
    // The std::string on the left makes + join the text. The expected value uses the same macro,
    // so a new version number needs no change here.
    EXPECT_EQ(versionText(), std::string("cupcake-kitchen ") + CK_VERSION);
}

}  // namespace
}  // namespace host
