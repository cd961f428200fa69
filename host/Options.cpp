/*
 * Turns the command line into an Options value, or into an error message for the first argument it
 * cannot accept. One table of flags drives the work: parseOptions looks up each argument there,
 * the row's kind decides whether a value is expected and how it is read, and the same rows supply
 * the help text and the wording of errors. The setters then match the flag's name once more to
 * pick the field to store. Combinations of flags are checked only after every argument is read, so
 * their order on the command line does not matter.
 */
#include "host/Options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/base/FromChars.h"

namespace host {
namespace {

// How a flag takes its value.
enum class ValueKind { None, Number, Size, Path, Scale };

// One row of the flag table. The views do not own their text, so a row must be built from string
// literals or other text that outlives the table.
struct Flag {
    std::string_view name;  // without the leading "--"
    ValueKind kind;
    std::string_view meta;  // the value's name in the help text
    std::string_view help;  // what the flag does, with its default
    int min = 0;            // Number: accepted range
    int max = 0;
};

// Every flag the host accepts, in help order.
const std::vector<Flag>& flags() {
    // Built on the first call and never changed afterwards, so the pointers findFlag hands out
    // stay valid. A new row is not enough for a new flag: a switch also needs its line in
    // setSwitch, a path in setPath and a number in applyValue, or it is accepted and stores
    // nothing.
    static const std::vector<Flag> all = {
        {"headless", ValueKind::None, "",
         "no window: offscreen surface, fixed 1/60 s steps (default: off)"},
        {"every-frame", ValueKind::None, "",
         "headless: draw the window every frame, as a window does (default: only when a"
         " screenshot is taken)"},
        {"paced", ValueKind::None, "",
         "headless: hold the frames to the frame rate, in real time, as a window does"
         " (default: as fast as they go)"},
        {"script", ValueKind::Path, "FILE", "play the timed input in FILE (default: none)"},
        {"trace", ValueKind::None, "",
         "print \"scene <ClassName>\" on every scene change (default: off)"},
        {"frames", ValueKind::Number, "N", "stop after N frames (default: run until quit)", 1,
         kMaxFrames},
        {"window", ValueKind::Size, "WxH",
         "window size in pixels, e.g. 720x1280 (default: 2:3 portrait fitting the"
         " screen; 640x960 headless)"},
        {"fullscreen", ValueKind::None, "", "fill the whole screen (default: off)"},
        {"kiosk", ValueKind::None, "",
         "kiosk mode: full screen, and leaving asks a grown-up first (default: off)"},
        {"data-dir", ValueKind::Path, "DIR",
         "folder for saves (default: $XDG_DATA_HOME/cupcake-kitchen/)"},
        {"assets", ValueKind::Path, "DIR", "asset folder (default: assets/ beside the program)"},
        {"mute", ValueKind::None, "", "no music and no sound effects (default: off)"},
        {"log", ValueKind::None, "", "print debug lines too (default: info, warnings, errors)"},
        {"autoplay", ValueKind::None, "",
         "play a whole round by itself, screenshot every screen (default: off)"},
        {"screenshots", ValueKind::Path, "DIR",
         "folder for screenshots (default: screenshots/ in the working folder)"},
        {"flavor", ValueKind::Number, "N",
         "flavor that --autoplay picks, counted from 0 in assets/flavors.txt"
         " (default: a new one each run)",
         0, kFlavorCount - 1},
        {"monkey", ValueKind::Number, "SEED",
         "play random input (taps, drags, fingers, keys, shakes) from seed SEED, starting on"
         " the screen the seed picks (default: off)",
         0, kMaxFrames},
        {"monkey-events", ValueKind::Number, "N",
         "random events --monkey plays before it quits (default: 1000)", 1, kMaxMonkeyEvents},
        {"render-scale", ValueKind::Scale, "auto|F",
         "draw frames at F (0.25 to 1) of the window's pixels and scale them up, or \"auto\":"
         " lower when frames run late, back up when there is room (default: auto in a window,"
         " 1 headless)"},
        {"help", ValueKind::None, "", "print this help and exit"},
        {"version", ValueKind::None, "", "print the version and exit"},
    };
    return all;
}

// Matches the whole name, case included, so a shortened flag is not found. Null means the flag is
// unknown.
const Flag* findFlag(std::string_view name) {
    for (const Flag& flag : flags()) {
        if (flag.name == name) {
            return &flag;
        }
    }
    return nullptr;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A whole decimal number with nothing around it; nullopt when it is not one
// or does not fit in an int.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is no digit, so "12x" leaves ptr short of end
    // and is refused. It skips no spaces and takes no leading plus, but does take a minus, which
    // leaves negative numbers to the caller's range check.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// What a flag expects, for error messages ("--frames expects ...").
std::string expectation(const Flag& flag) {
    std::string what = "--" + std::string(flag.name) + " expects ";
    switch (flag.kind) {
        case ValueKind::Number:
            return what + "a whole number" + " from " + std::to_string(flag.min) + " to " +
                   std::to_string(flag.max);
        case ValueKind::Size:
            return what + "WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinWindowSide) +
                   " to " + std::to_string(kMaxWindowSide) + " (e.g. 720x1280)";
        case ValueKind::Path:
            return what + (flag.meta == "DIR" ? "a folder" : "a file name");
        case ValueKind::Scale:
            return what + "\"auto\" or a number from 0.25 to 1 (e.g. 0.75)";
        case ValueKind::None:
            break;
    }
    return what + "no value";
}

// Reads "WxH"; nullopt when malformed or a side is out of range.
std::optional<std::pair<int, int>> parseSize(std::string_view text) {
    // Splits at the first x: "720x1280" gives 720 and 1280. A second x stays in the right part and
    // makes parseInt fail, and so does an empty side, as in "x960".
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<int> w = parseInt(text.substr(0, x));
    std::optional<int> h = parseInt(text.substr(x + 1));
    auto inRange = [](std::optional<int> side) {
        return side && *side >= kMinWindowSide && *side <= kMaxWindowSide;
    };
    if (!inRange(w) || !inRange(h)) {
        return std::nullopt;
    }
    return std::pair{*w, *h};
}

// Switches only turn things on, so repeating one is harmless. A name without a line here changes
// nothing.
void setSwitch(Options& options, std::string_view name) {
    if (name == "headless")
        options.headless = true;
    if (name == "every-frame")
        options.everyFrame = true;
    if (name == "paced")
        options.paced = true;
    if (name == "trace")
        options.trace = true;
    if (name == "fullscreen")
        options.fullscreen = true;
    // Kiosk mode sets fullscreen too, so code that opens the window need only look at that one
    // option.
    if (name == "kiosk")
        options.kiosk = options.fullscreen = true;
    if (name == "mute")
        options.mute = true;
    if (name == "log")
        options.log = true;
    if (name == "autoplay")
        options.autoplay = true;
    if (name == "help")
        options.help = true;
    if (name == "version")
        options.version = true;
}

void setPath(Options& options, std::string_view name, const std::string& value) {
    if (name == "script")
        options.scriptPath = value;
    if (name == "data-dir")
        options.dataDir = value;
    if (name == "assets")
        options.assetsDir = value;
    if (name == "screenshots")
        options.screenshotsDir = value;
}

// Reads --render-scale's "auto" or a number from kMinRenderScale to 1; false when it is neither.
bool setRenderScale(Options& options, std::string_view value) {
    // Records that the user chose, which Host::openWindow needs to tell a chosen scale from its
    // own default. It is set before the value is checked; a bad value still ends the parse with an
    // error.
    options.renderScaleGiven = true;
    if (value == "auto") {
        options.renderScaleAuto = true;
        return true;
    }
    float scale = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = engine::fromChars(value.data(), end, scale);
    // The comparisons are negated so that a NaN is refused: it compares false with everything, and
    // a plain "scale < kMinRenderScale" would let it through.
    if (value.empty() || ec != std::errc() || ptr != end || !(scale >= kMinRenderScale) ||
        !(scale <= 1))
        return false;
    options.renderScale = scale;
    // Clears an earlier "auto", so that when the flag is given twice the last one counts.
    options.renderScaleAuto = false;
    return true;
}

// Stores `value` for a flag that takes one; returns an error or "".
std::string applyValue(Options& options, const Flag& flag, const std::string& value) {
    std::string got = ", got " + quoted(value);
    switch (flag.kind) {
        case ValueKind::Number: {
            std::optional<int> number = parseInt(value);
            // Both bounds are accepted values. The check comes before any field is written, so a
            // refused number leaves the options as they were.
            if (!number || *number < flag.min || *number > flag.max) {
                return expectation(flag) + got;
            }
            if (flag.name == "frames")
                options.frames = *number;
            if (flag.name == "flavor")
                options.flavor = *number;
            if (flag.name == "monkey")
                options.monkeySeed = *number;
            if (flag.name == "monkey-events")
                options.monkeyEvents = *number;
            return "";
        }
        case ValueKind::Size: {
            auto size = parseSize(value);
            if (!size) {
                return expectation(flag) + got;
            }
            options.windowWidth = size->first;
            options.windowHeight = size->second;
            return "";
        }
        case ValueKind::Path:
            if (value.empty()) {
                return expectation(flag) + ", got an empty value";
            }
            setPath(options, flag.name, value);
            return "";
        case ValueKind::Scale:
            return setRenderScale(options, value) ? "" : expectation(flag) + got;
        case ValueKind::None:
            break;
    }
    return "";
}

std::string checkCombination(const Options& options) {
    // Each condition adds 0 or 1. A seed of 0 is a real seed, so only a negative one counts as no
    // monkey run. With --autoplay and --monkey 0 the sum is 1 + 0 + 1 = 2, which is refused.
    int drivers = options.autoplay + !options.scriptPath.empty() + (options.monkeySeed >= 0);
    if (drivers > 1) {
        return "--autoplay, --script and --monkey cannot be used together: each drives the game";
    }
    return "";
}

}  // namespace

ParseResult parseOptions(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return parseOptions(args);
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    // The returned result keeps whatever options were set before the failure, so a caller must
    // look at the error before using them.
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // The length check refuses a bare "--", which would leave no name to look up.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            return fail("unexpected argument " + quoted(arg) +
                        " (options start with --; see --help)");
        }
        size_t equals = arg.find('=');
        // For "--window=720x1280" the equals sign is at 8, so the name is the 6 characters from
        // position 2, "window". Without an equals sign the name runs to the end.
        std::string_view name =
            arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
        const Flag* flag = findFlag(name);
        if (!flag) {
            return fail("unknown option " + quoted(arg.substr(0, equals)) + " (see --help)");
        }
        if (flag->kind == ValueKind::None) {
            // Even an empty value counts as one here: "--mute=" is refused.
            if (equals != std::string_view::npos) {
                return fail("--" + std::string(name) + " takes no value, got " + quoted(arg));
            }
            setSwitch(result.options, name);
            continue;
        }
        std::string value;
        if (equals != std::string_view::npos) {
            // Only the first equals sign separates, so a value may contain more of them. This form
            // also allows a value that begins with "--".
            value = std::string(arg.substr(equals + 1));
        } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
            // Advancing i consumes the value, so the loop does not read it as a flag. A next
            // argument starting with "--" is taken as another flag instead, so "--script --mute"
            // reports a missing value, while "--frames -5" gets as far as the range check.
            value = args[++i];
        } else {
            return fail(expectation(*flag) + ", but none was given");
        }
        if (std::string error = applyValue(result.options, *flag, value); !error.empty()) {
            return fail(error);
        }
    }
    if (std::string error = checkCombination(result.options); !error.empty()) {
        return fail(error);
    }
    return result;
}

std::string helpText() {
    std::string text =
        "Usage: cupcake-kitchen [options]\n"
        "\n"
        "Options (values may follow as --flag value or --flag=value):\n";
    for (const Flag& flag : flags()) {
        std::string left = "  --" + std::string(flag.name);
        if (!flag.meta.empty()) {
            left += " " + std::string(flag.meta);
        }
        // Pads the left column to 22 characters but always leaves at least two spaces. "  --mute"
        // is 8 long and grows to 22; "  --render-scale auto|F" is 23 long and becomes 25, pushing
        // its help text slightly right.
        left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
        text += left + std::string(flag.help) + "\n";
    }
    return text;
}

std::string versionText() {
    return std::string("cupcake-kitchen ") + CK_VERSION;
}

}  // namespace host
