/*
 * Pins down a small script language of waits, touches, keys and other input. parseScript turns
 * text into a name and a list of commands, or into one error message, and loadScript does the same
 * for a file on disk. Good scripts are checked field by field, with times already turned into
 * frames at 60 a second. Bad ones cover single faulty lines first, then touches that contradict
 * earlier lines; both compare the whole message, so new wording in the parser must be matched
 * here.
 */
#include "host/Script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "tests/support/TempFolder.h"

namespace host {
namespace {

// The order of the touch commands matters, because the parser refuses to move or lift a finger
// that is not down. The two downs open touches 0 (the default) and 2, and both are lifted before
// the drags use touch 0.
TEST(Script, ParsesEveryCommand) {
    ScriptResult result = parseScript(
        "# a walk through the home screen\n"
        "\n"
        "wait 1.5\n"
        "tap 320 480   # play\n"
        "down 10.25 -20 \n"
        "down 30 40 2\n"
        "\tmove 11 21\n"
        "up 12 22 0\n"
        "up 30 40 2\n"
        "drag 100 200 300 400 0.5\n"
        "drag 1 2 3 4 0\n"
        "key back\n"
        "key 142\n"
        "shake 30\n"
        "background\n"
        "foreground\n"
        "screenshot home-1_a.b\n"
        "quit\n"
        "hold 0.5\n",
        "walk.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    const std::vector<Command>& c = result.script.commands;
    // The 19 lines give 17 commands, since the comment and the blank line give none. This has to
    // be an ASSERT: the checks after it index up to c[16].
    ASSERT_EQ(c.size(), 17u);
    EXPECT_EQ(c[16].kind, CommandKind::Hold);
    EXPECT_EQ(c[16].frames, 30);
    EXPECT_EQ(result.script.name, "walk.txt");

    EXPECT_EQ(c[0].kind, CommandKind::Wait);
    EXPECT_EQ(c[0].frames, 90);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, CommandKind::Tap);
    EXPECT_EQ(c[1].point, engine::Vec2(320, 480));
    EXPECT_EQ(c[2].kind, CommandKind::Down);
    EXPECT_EQ(c[2].point, engine::Vec2(10.25f, -20));
    EXPECT_EQ(c[2].touchId, 0);
    EXPECT_EQ(c[3].touchId, 2);
    EXPECT_EQ(c[4].kind, CommandKind::Move);
    EXPECT_EQ(c[5].kind, CommandKind::Up);
    EXPECT_EQ(c[6].touchId, 2);
    EXPECT_EQ(c[7].kind, CommandKind::Drag);
    EXPECT_EQ(c[7].point, engine::Vec2(100, 200));
    EXPECT_EQ(c[7].end, engine::Vec2(300, 400));
    EXPECT_EQ(c[7].frames, 30);
    EXPECT_EQ(c[8].frames, 1) << "a drag always has at least one move";
    EXPECT_EQ(c[9].kind, CommandKind::Key);
    // The word back becomes a number while parsing, so a key command carries a code in both forms.
    EXPECT_EQ(c[9].keyCode, 6);
    EXPECT_EQ(c[10].keyCode, 142);
    EXPECT_EQ(c[11].kind, CommandKind::Shake);
    EXPECT_EQ(c[11].frames, 30);
    EXPECT_EQ(c[12].kind, CommandKind::Background);
    EXPECT_EQ(c[13].kind, CommandKind::Foreground);
    EXPECT_EQ(c[14].kind, CommandKind::Screenshot);
    EXPECT_EQ(c[14].name, "home-1_a.b");
    EXPECT_EQ(c[15].kind, CommandKind::Quit);
    EXPECT_EQ(c[15].line, 18);
}

TEST(Script, AcceptsWindowsLineEndsAByteOrderMarkAndNoFinalNewline) {
    ScriptResult result = parseScript("\xEF\xBB\xBFwait 1\r\n#note\r\ntap 1 2", "w.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.script.commands.size(), 2u);
    EXPECT_EQ(result.script.commands[1].line, 3);
}

TEST(Script, EmptyOrCommentOnlyScriptHasNoCommands) {
    for (const char* text : {"", "\n\n", "# nothing\n   # here\n"}) {
        ScriptResult result = parseScript(text);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.script.commands.empty());
    }
}

// Rounding is to the nearest frame: 0.02 s is 1.2 frames and gives 1, and 0.01 s is 0.6 and also
// gives 1, where cutting off would give 0. A wait of 0 stays 0, unlike a drag.
TEST(Script, WaitRoundsToWholeFrames) {
    ScriptResult result = parseScript("wait 0\nwait 0.02\nwait 0.01\nwait 2");
    ASSERT_TRUE(result.ok()) << result.error;
    const std::vector<Command>& c = result.script.commands;
    EXPECT_EQ(c[0].frames, 0);
    EXPECT_EQ(c[1].frames, 1);
    EXPECT_EQ(c[2].frames, 1);
    EXPECT_EQ(c[3].frames, 120);
}

struct BadLine {
    std::string text;
    std::string error;
};

TEST(Script, FirstBadLineGivesFileLineAndWhatWasExpected) {
    // Begins with a space because the command word goes in front; down, move and up share it.
    const std::string point = " expects two numbers X Y and an optional touch id 0 to 15, got ";
    const std::string drag =
        "drag expects four numbers X1 Y1 X2 Y2 and the seconds it lasts (0 to 86400), got ";
    const std::string shot =
        "screenshot expects a plain file name (letters, digits, '-', '_' and '.'; no '/' and no "
        "'..'), got ";
    // The quoted part of a message is the line without its comment and the space before it, as in
    // "tap ten 20". A number must fill its whole word and fit: 10px, nan and 1e99, too big for a
    // float, are refused. Command words are case sensitive. The escape byte after jump comes back
    // as a question mark, so it does not reach a terminal that prints the message.
    const std::vector<BadLine> cases = {
        {"wait 1\n\ntap 10\n", "walk.txt:3: tap expects two numbers X Y, got \"tap 10\""},
        {"tap 10 20 30", "walk.txt:1: tap expects two numbers X Y, got \"tap 10 20 30\""},
        {"tap ten 20 # x", "walk.txt:1: tap expects two numbers X Y, got \"tap ten 20\""},
        {"tap nan 20", "walk.txt:1: tap expects two numbers X Y, got \"tap nan 20\""},
        {"tap 1e99 20", "walk.txt:1: tap expects two numbers X Y, got \"tap 1e99 20\""},
        {"tap 10px 20", "walk.txt:1: tap expects two numbers X Y, got \"tap 10px 20\""},
        {"wait", "walk.txt:1: wait expects a number of seconds from 0 to 86400, got \"wait\""},
        {"wait -1",
         "walk.txt:1: wait expects a number of seconds from 0 to 86400, got \"wait -1\""},
        {"wait 1e9",
         "walk.txt:1: wait expects a number of seconds from 0 to 86400, got \"wait 1e9\""},
        {"down 1", "walk.txt:1: down" + point + "\"down 1\""},
        {"down 1 2 16", "walk.txt:1: down" + point + "\"down 1 2 16\""},
        {"down 1 2 1.5", "walk.txt:1: down" + point + "\"down 1 2 1.5\""},
        {"down 1 2 0 0", "walk.txt:1: down" + point + "\"down 1 2 0 0\""},
        {"move 1", "walk.txt:1: move" + point + "\"move 1\""},
        {"up 1 2 -1", "walk.txt:1: up" + point + "\"up 1 2 -1\""},
        {"drag 1 2 3 4", "walk.txt:1: " + drag + "\"drag 1 2 3 4\""},
        {"drag 1 2 3 4 -1", "walk.txt:1: " + drag + "\"drag 1 2 3 4 -1\""},
        {"key",
         "walk.txt:1: key expects back or a key code (a whole number, 0 or more), got \"key\""},
        {"key Back",
         "walk.txt:1: key expects back or a key code (a whole number, 0 or more), got \"key "
         "Back\""},
        {"key -3",
         "walk.txt:1: key expects back or a key code (a whole number, 0 or more), got \"key -3\""},
        {"shake 0",
         "walk.txt:1: shake expects a whole number of samples from 1 to 1000000, got "
         "\"shake 0\""},
        {"shake 2.5",
         "walk.txt:1: shake expects a whole number of samples from 1 to 1000000, got "
         "\"shake 2.5\""},
        {"screenshot", "walk.txt:1: " + shot + "\"screenshot\""},
        {"screenshot ../home", "walk.txt:1: " + shot + "\"screenshot ../home\""},
        {"screenshot a/b", "walk.txt:1: " + shot + "\"screenshot a/b\""},
        {"screenshot /etc/x", "walk.txt:1: " + shot + "\"screenshot /etc/x\""},
        {"screenshot .", "walk.txt:1: " + shot + "\"screenshot .\""},
        {"screenshot a..b", "walk.txt:1: " + shot + "\"screenshot a..b\""},
        {"screenshot a b", "walk.txt:1: " + shot + "\"screenshot a b\""},
        {"screenshot h\xC3\xA9", "walk.txt:1: " + shot + "\"screenshot h\xC3\xA9\""},
        {"quit now", "walk.txt:1: quit takes nothing after it, got \"quit now\""},
        {"background 1", "walk.txt:1: background takes nothing after it, got \"background 1\""},
        {"Tap 1 2",
         "walk.txt:1: unknown command \"Tap\"; expected wait, tap, down, move, up, drag, "
         "key, shake, background, foreground, screenshot or quit"},
        {"jump\x1b[2J",
         "walk.txt:1: unknown command \"jump?[2J\"; expected wait, tap, down, move, "
         "up, drag, key, shake, background, foreground, screenshot or quit"},
    };
    for (const BadLine& c : cases) {
        ScriptResult result = parseScript(c.text, "walk.txt");
        EXPECT_EQ(result.error, c.error) << c.text;
    }
}

TEST(Script, LongBadLinesAreCutInTheMessage) {
    // The line has 204 characters and the message keeps 80 of them, "tap " and 76 digits, before
    // the dots.
    ScriptResult result = parseScript("tap " + std::string(200, '1'), "w");
    EXPECT_EQ(result.error,
              "w:1: tap expects two numbers X Y, got \"tap " + std::string(76, '1') + "...\"");
}

// The parser follows across lines which touches are down. A tap or drag uses touch 0, so it
// clashes with a touch 0 still held, and the message names the line of that down. A tap also lifts
// its finger, so an up right after it is refused. A script may end with a finger still down, as
// the last one here does.
TEST(Script, TouchesThatCouldNeverHappenAreRefusedUpFront) {
    const std::vector<BadLine> cases = {
        {"up 1 2", "s:1: up of touch 0, which is not down (no down before it)"},
        {"move 1 2 3", "s:1: move of touch 3, which is not down (no down before it)"},
        {"down 1 2\nup 1 2\nup 1 2", "s:3: up of touch 0, which is not down (no down before it)"},
        {"down 1 2\nwait 1\ndown 3 4", "s:3: down of touch 0, which is already down since line 1"},
        {"down 1 2\ntap 3 4", "s:2: tap of touch 0, which is already down since line 1"},
        {"\ndown 1 2\ndrag 1 2 3 4 1", "s:3: drag of touch 0, which is already down since line 2"},
        {"tap 1 2\nup 1 2", "s:2: up of touch 0, which is not down (no down before it)"},
    };
    for (const BadLine& c : cases) {
        EXPECT_EQ(parseScript(c.text, "s").error, c.error) << c.text;
    }
    // Separate ids are separate fingers; a finger lifted may go down again.
    EXPECT_TRUE(parseScript("down 1 2\ndown 1 2 1\nup 1 2\nup 1 2 1\ndown 1 2\nmove 3 4\nup 3 4\n"
                            "tap 5 6\ndrag 1 2 3 4 1\ndown 0 0")
                    .ok());
}

// Each test gets its own folder, removed afterwards with all it holds.
class ScriptFile : public ::testing::Test {
  protected:
    void SetUp() override { folder_ = testsupport::makeTempFolder("script-test"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // Binary mode keeps line ends as given. The temporary stream closes at the end of its
    // statement, so the text is written out before the path is returned for loading.
    std::string write(const std::string& name, const std::string& text) {
        std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path folder_;
};

TEST_F(ScriptFile, LoadsAFileAndNamesItInErrors) {
    std::string good = write("good.txt", "tap 1 2\nquit\n");
    ScriptResult result = loadScript(good);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.script.commands.size(), 2u);
    // The name is the path as passed in, folder included, and error messages start with it.
    EXPECT_EQ(result.script.name, good);

    std::string bad = write("walk.txt", "wait 1\ntap 1 2\ntap 10\n");
    EXPECT_EQ(loadScript(bad).error, bad + ":3: tap expects two numbers X Y, got \"tap 10\"");
}

TEST_F(ScriptFile, MissingOrUnreadableFileIsAnError) {
    std::string missing = (folder_ / "missing.txt").string();
    EXPECT_EQ(loadScript(missing).error,
              missing + ": cannot open the script: No such file or directory");
    ScriptResult folder = loadScript(folder_.string());
    EXPECT_FALSE(folder.ok());
    // rfind from position 0 can match only at the start, so this checks the beginning of the
    // message and leaves the reason after it open.
    EXPECT_EQ(folder.error.rfind(folder_.string() + ": cannot read the script", 0), 0u)
        << folder.error;
}

}  // namespace
}  // namespace host
