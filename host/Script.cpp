/*
 * Turns the text of an input script into a checked list of commands, or into one error that names
 * the line at fault. Text from a file or from memory is cut into lines, and each line loses its
 * comment, is split into words and becomes a Command. That command is then played against a record
 * of which touches are down, so a script can fail on its order as well as on its syntax. Parsing
 * stops at the first bad line. Words and lines are views into the caller's text, which has to stay
 * alive until parsing ends; the finished commands hold their own copies.
 */
#include "host/Script.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/base/FromChars.h"

namespace host {
namespace {

// Also keeps frame counts well inside an int: 86400 s at 60 frames a second is 5184000 frames.
constexpr double kMaxSeconds = 86400;  // one day
constexpr int kMaxShakeSamples = 1000000;
constexpr size_t kMaxScriptBytes = 16u << 20;  // a script is text; anything bigger is a mistake
constexpr size_t kMaxScreenshotName = 200;     // leaves room for ".png" in a 255-byte file name
constexpr size_t kMaxQuotedLine = 80;          // characters of a bad line shown in a message

using Words = std::vector<std::string_view>;

// The text of a line without its comment and surrounding blanks.
std::string_view commandText(std::string_view line) {
    // Without a '#', find gives npos and substr keeps the whole line. The cut comes before any
    // word is looked at, so a '#' can't be part of an argument.
    line = line.substr(0, line.find('#'));
    // '\r' counts as a blank here so that lines ending in CRLF parse like lines ending in LF;
    // splitWords doesn't split on it.
    const char* blanks = " \t\r\f\v";
    size_t first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = line.find_last_not_of(blanks);
    return line.substr(first, last - first + 1);
}

// Runs of blanks count as one separator, so no word is ever empty. The words point into `text` and
// own nothing.
Words splitWords(std::string_view text) {
    Words words;
    size_t at = 0;
    while (at < text.size()) {
        size_t start = text.find_first_not_of(" \t\f\v", at);
        if (start == std::string_view::npos) {
            break;
        }
        size_t stop = text.find_first_of(" \t\f\v", start);
        if (stop == std::string_view::npos) {
            stop = text.size();
        }
        words.push_back(text.substr(start, stop - start));
        at = stop;
    }
    return words;
}

// A line quoted for a message: control characters shown as '?', long lines cut.
std::string quoted(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, kMaxQuotedLine)) {
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    }
    if (text.size() > kMaxQuotedLine) {
        shown += "...";
    }
    return "\"" + shown + "\"";
}

// The whole word has to be a number: "12px" stops the conversion before `end` and is refused, and
// so are infinities and NaN, which would otherwise slip through as coordinates.
std::optional<float> parseNumber(std::string_view word) {
    float value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = engine::fromChars(word.data(), end, value);
    if (word.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Follows std::from_chars: a minus sign is accepted, so callers check the range themselves, while
// a leading '+', trailing characters or a value too big for an int give nullopt.
std::optional<int> parseWhole(std::string_view word) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (word.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Seconds as whole frames of script time; nullopt outside 0 .. kMaxSeconds.
std::optional<int> parseSeconds(std::string_view word) {
    std::optional<float> seconds = parseNumber(word);
    if (!seconds || *seconds < 0 || *seconds > kMaxSeconds) {
        return std::nullopt;
    }
    // Rounds to the nearest frame: 0.05 s gives 3 frames, 0.01 s (0.6 of a frame) gives 1, and
    // 0.005 s (0.3) gives 0.
    return static_cast<int>(std::lround(double(*seconds) * kScriptFramesPerSecond));
}

std::string_view verbOf(CommandKind kind) {
    switch (kind) {
        case CommandKind::Tap:
            return "tap";
        case CommandKind::Down:
            return "down";
        case CommandKind::Move:
            return "move";
        case CommandKind::Up:
            return "up";
        case CommandKind::Drag:
            return "drag";
        default:
            return "command";
    }
}

// Without slashes or "..", the name can't lead out of the folder it is saved in. The ".." test
// looks anywhere in the name, so "a..b" is refused as well.
bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxScreenshotName || name == "." ||
        name.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Reads the lines of a script one by one, keeping track of which touches
// are down so that a script that could never play is refused up front.
class Parser {
  public:
    explicit Parser(std::string name) { result_.script.name = std::move(name); }

    // Parses one line; false (with the error set) when it is bad.
    bool parseLine(int lineNumber, std::string_view line) {
        // Set before parseCommand runs, because got() quotes this text in the messages.
        text_ = commandText(line);
        if (text_.empty()) {
            return true;
        }
        // There is at least one word here, since text_ starts with a non-blank character;
        // parseCommand relies on that when it reads words[0].
        Words words = splitWords(text_);
        Command command;
        command.line = lineNumber;
        std::string error = parseCommand(words, command);
        if (error.empty()) {
            // Only a command with good syntax gets this far, so its touch id is already known to
            // be in range.
            error = trackTouches(command);
        }
        if (!error.empty()) {
            result_.error = result_.script.name + ":" + std::to_string(lineNumber) + ": " + error;
            return false;
        }
        result_.script.commands.push_back(std::move(command));
        return true;
    }

    // Moves the result out, so call it once, after the last parseLine.
    ScriptResult take() { return std::move(result_); }

  private:
    std::string got() const { return ", got " + quoted(text_); }

    // Fills `command` from the words of a line; returns an error or "".
    std::string parseCommand(const Words& words, Command& command) {
        std::string_view verb = words[0];
        size_t args = words.size() - 1;
        if (verb == "wait" || verb == "hold") {
            command.kind = verb == "wait" ? CommandKind::Wait : CommandKind::Hold;
            // A wrong number of words and a bad value both end up as nullopt, so one message
            // covers the two cases.
            std::optional<int> frames = args == 1 ? parseSeconds(words[1]) : std::nullopt;
            if (!frames) {
                return std::string(verb) + " expects a number of seconds from 0 to 86400" + got();
            }
            command.frames = *frames;
            return "";
        }
        if (verb == "tap") {
            command.kind = CommandKind::Tap;
            if (args != 2 || !readPoint(words, 1, command.point)) {
                return "tap expects two numbers X Y" + got();
            }
            return "";
        }
        if (verb == "down" || verb == "move" || verb == "up") {
            command.kind = verb == "down"   ? CommandKind::Down
                           : verb == "move" ? CommandKind::Move
                                            : CommandKind::Up;
            // The argument count is tested first, so words[3] is read only when it exists. Without
            // an id the command keeps its default, touch 0.
            if ((args != 2 && args != 3) || !readPoint(words, 1, command.point) ||
                (args == 3 && !readTouchId(words[3], command.touchId))) {
                return std::string(verb) +
                       " expects two numbers X Y and an optional touch id 0 to " +
                       std::to_string(kMaxScriptTouchId) + got();
            }
            return "";
        }
        if (verb == "drag") {
            command.kind = CommandKind::Drag;
            std::optional<int> frames = args == 5 ? parseSeconds(words[5]) : std::nullopt;
            if (!frames || !readPoint(words, 1, command.point) ||
                !readPoint(words, 3, command.end)) {
                return "drag expects four numbers X1 Y1 X2 Y2 and the seconds it lasts (0 to "
                       "86400)" +
                       got();
            }
            // A drag keeps at least one frame of moves, since the player sends the end point when
            // its progress equals this count. With 0 the touch would go up without a move; with 1
            // it goes down, moves to the end, then goes up, over three frames.
            command.frames = std::max(1, *frames);
            return "";
        }
        if (verb == "key") {
            command.kind = CommandKind::Key;
            std::optional<int> code = std::nullopt;
            if (args == 1) {
                code =
                    words[1] == "back" ? std::optional(kScriptBackKeyCode) : parseWhole(words[1]);
            }
            if (!code || *code < 0) {
                return "key expects back or a key code (a whole number, 0 or more)" + got();
            }
            command.keyCode = *code;
            return "";
        }
        if (verb == "shake") {
            command.kind = CommandKind::Shake;
            std::optional<int> samples = args == 1 ? parseWhole(words[1]) : std::nullopt;
            // At least one sample is required because the player sends the first one as soon as
            // the command starts, before it looks at the count.
            if (!samples || *samples < 1 || *samples > kMaxShakeSamples) {
                return "shake expects a whole number of samples from 1 to " +
                       std::to_string(kMaxShakeSamples) + got();
            }
            command.frames = *samples;
            return "";
        }
        if (verb == "screenshot") {
            command.kind = CommandKind::Screenshot;
            if (args != 1 || !isPlainFileName(words[1])) {
                return "screenshot expects a plain file name (letters, digits, '-', '_' and '.'; "
                       "no '/' and no '..')" +
                       got();
            }
            command.name = std::string(words[1]);
            return "";
        }
        if (verb == "background" || verb == "foreground" || verb == "quit") {
            command.kind = verb == "background"   ? CommandKind::Background
                           : verb == "foreground" ? CommandKind::Foreground
                                                  : CommandKind::Quit;
            if (args != 0) {
                return std::string(verb) + " takes nothing after it" + got();
            }
            return "";
        }
        if (verb == "answer-gate") {
            command.kind = CommandKind::AnswerGate;
#ifndef CK_TEST_HOOKS
            return "answer-gate needs a build with test hooks (-DCK_TEST_HOOKS=ON)";
#endif
            return args != 0 ? "answer-gate takes nothing after it" + got() : "";
        }
        return "unknown command " + quoted(verb) +
               "; expected wait, tap, down, move, up, drag, key, shake, background, foreground, "
               "screenshot or quit";
    }

    // Reads X from words[at] and Y from words[at + 1]. `point` is written only when both are good.
    bool readPoint(const Words& words, size_t at, engine::Vec2& point) const {
        if (at + 1 >= words.size()) {
            return false;
        }
        std::optional<float> x = parseNumber(words[at]);
        std::optional<float> y = parseNumber(words[at + 1]);
        if (!x || !y) {
            return false;
        }
        point = {*x, *y};
        return true;
    }

    bool readTouchId(std::string_view word, int& id) const {
        std::optional<int> value = parseWhole(word);
        if (!value || *value < 0 || *value > kMaxScriptTouchId) {
            return false;
        }
        id = *value;
        return true;
    }

    // Plays the command on the touch states; returns an error or "".
    std::string trackTouches(const Command& command) {
        // A reference, so the assignments below update the record for later lines. Kinds that use
        // no touch land on entry 0 and leave it alone.
        int& downSince = downLine_[size_t(command.touchId)];
        std::string touch = "touch " + std::to_string(command.touchId);
        switch (command.kind) {
            case CommandKind::Down:
            case CommandKind::Tap:
            case CommandKind::Drag:
                if (downSince != 0) {
                    return std::string(verbOf(command.kind)) + " of " + touch +
                           ", which is already down since line " + std::to_string(downSince);
                }
                if (command.kind == CommandKind::Down) {
                    downSince = command.line;
                }
                return "";
            case CommandKind::Move:
            case CommandKind::Up:
                if (downSince == 0) {
                    return std::string(verbOf(command.kind)) + " of " + touch +
                           ", which is not down (no down before it)";
                }
                if (command.kind == CommandKind::Up) {
                    downSince = 0;
                }
                return "";
            default:
                return "";
        }
    }

    ScriptResult result_;
    // The line being parsed, without its comment; a view that is valid only during parseLine.
    std::string_view text_;
    // Line numbers count from 1, which leaves 0 free to mean up.
    std::array<int, kMaxScriptTouchId + 1> downLine_{};  // line of the down of each touch; 0 = up
};

}  // namespace

ScriptResult parseScript(std::string_view text, const std::string& name) {
    // Left in place, the mark would stick to the first word and make its command unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {  // a UTF-8 byte-order mark some editors write
        text.remove_prefix(3);
    }
    Parser parser(name);
    int lineNumber = 0;
    while (!text.empty()) {
        size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a newline, in which case the rest of the text is used up. Blank
        // and comment lines still advance lineNumber, so messages match what an editor shows.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!parser.parseLine(++lineNumber, line)) {
            break;
        }
    }
    return parser.take();
}

ScriptResult loadScript(const std::string& path) {
    ScriptResult failed;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        failed.error = path + ": cannot open the script: " + std::strerror(errno);
        return failed;
    }
    std::string text;
    char buffer[65536];
    size_t count = 0;
    // Stops soon after the limit is passed, so a huge file is never read whole. The text must be
    // able to grow past the limit, or the size check below couldn't tell an oversized file from
    // one that just fits.
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0 &&
           text.size() <= kMaxScriptBytes) {
        text.append(buffer, count);
    }
    bool readError = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    int readErrno = errno;
    std::fclose(file);
    if (readError) {
        failed.error = path + ": cannot read the script: " + std::strerror(readErrno);
        return failed;
    }
    if (text.size() > kMaxScriptBytes) {
        failed.error = path + ": too big for a script (over 16 MiB)";
        return failed;
    }
    return parseScript(text, path);
}

}  // namespace host
