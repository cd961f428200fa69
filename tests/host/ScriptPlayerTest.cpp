/*
 * Parses short scripts, steps a ScriptPlayer through them frame by frame and compares the calls
 * that reach a recording target. play() does this for most tests: it advances the recorder's frame
 * counter after each step, so an event's text starts with the frame it came in, and returns the
 * record as a Timeline. The expected frame numbers rest on 60 frames a second. Tests of an empty,
 * finished or copied player drive it by hand.
 */
#include "host/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace host {
namespace {

// Writes down every call as "F:event", F being the frame it came in (from 0).
class Recorder : public ScriptTarget {
  public:
    void touchDown(int id, engine::Vec2 p) override { add("down", id, p); }
    void touchMove(int id, engine::Vec2 p) override { add("move", id, p); }
    void touchUp(int id, engine::Vec2 p) override { add("up", id, p); }
    void keyPress(int code) override { add("press " + std::to_string(code)); }
    void keyRelease(int code) override { add("release " + std::to_string(code)); }
    void acceleration(float x, float y, float z) override {
        // A stream prints 1.0f as 1, where std::to_string would give 1.000000.
        std::ostringstream out;
        out << "accel " << x << " " << y << " " << z;
        add(out.str());
    }
    void background() override { add("background"); }
    void foreground() override { add("foreground"); }
    void screenshot(const std::string& name) override { add("screenshot " + name); }
    void quit() override { add("quit"); }

    int frame = 0;
    std::vector<std::string> events;
    // Touch positions as exact floats, since the event texts round to six significant digits.
    std::vector<engine::Vec2> points;

  private:
    void add(const std::string& what) { events.push_back(std::to_string(frame) + ":" + what); }
    void add(const char* what, int id, engine::Vec2 p) {
        std::ostringstream out;
        out << what << " " << id << " " << p.x << "," << p.y;
        add(out.str());
        points.push_back(p);
    }
};

struct Timeline {
    std::vector<std::string> events;
    std::vector<engine::Vec2> points;
    int framesToFinish = -1;  // steps taken until finished(), -1 if it never was
};

// Plays `text` for up to `maxFrames` frames, stopping once the player is finished.
Timeline play(const std::string& text, int maxFrames = 1000) {
    ScriptResult parsed = parseScript(text);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    ScriptPlayer player(parsed.script);
    Recorder target;
    Timeline run;
    for (; target.frame < maxFrames && !player.finished(); ++target.frame) {
        player.step(target);
    }
    // Asked again because the loop also ends at maxFrames; -1 stays if the script was still
    // running then.
    if (player.finished()) {
        run.framesToFinish = target.frame;
    }
    run.events = target.events;
    run.points = target.points;
    return run;
}

using Events = std::vector<std::string>;

TEST(ScriptPlayer, EmptyScriptIsFinishedAtOnce) {
    // The braces matter: Script() here would declare a function instead of a player.
    ScriptPlayer player(Script{});
    EXPECT_TRUE(player.finished());
    Recorder target;
    player.step(target);
    EXPECT_TRUE(target.events.empty());
}

TEST(ScriptPlayer, TapIsDownThenUpOnTheNextFrame) {
    // The second tap cannot start on frame 1, because touch 0 already had its up there. The last
    // event is on frame 3, so four steps were taken.
    Timeline run = play("tap 10 20\ntap 30 40");
    EXPECT_EQ(run.events,
              (Events{"0:down 0 10,20", "1:up 0 10,20", "2:down 0 30,40", "3:up 0 30,40"}));
    EXPECT_EQ(run.framesToFinish, 4);
}

TEST(ScriptPlayer, InstantCommandsShareTheFrameOfTheTouch) {
    Timeline run = play("tap 1 2\nkey back\nscreenshot home\nbackground\nforeground\nkey 142");
    EXPECT_EQ(run.events,
              (Events{"0:down 0 1,2", "1:up 0 1,2", "1:press 6", "1:release 6", "1:screenshot home",
                      "1:background", "1:foreground", "1:press 142", "1:release 142"}));
}

TEST(ScriptPlayer, OneEventPerTouchIdAndFrame) {
    // The up of touch 0 and the down of touch 1 share frame 2 because their ids differ; the up of
    // touch 1 has to wait for frame 3.
    Timeline run = play("down 1 1\nmove 2 2\nup 3 3\ndown 5 5 1\ndown 6 6 2\nup 5 5 1\nup 6 6 2");
    EXPECT_EQ(run.events, (Events{"0:down 0 1,1", "1:move 0 2,2", "2:up 0 3,3", "2:down 1 5,5",
                                  "2:down 2 6,6", "3:up 1 5,5", "3:up 2 6,6"}));
}

TEST(ScriptPlayer, WaitDelaysTheNextCommandByItsFrames) {
    // 0.5 s is 30 frames, 0 adds none, and 0.02 s is 1.2 frames, rounded to 1: keys at 0, 30, 30
    // and 31.
    Timeline run = play("key 1\nwait 0.5\nkey 2\nwait 0\nkey 3\nwait 0.02\nkey 4");
    EXPECT_EQ(run.events, (Events{"0:press 1", "0:release 1", "30:press 2", "30:release 2",
                                  "30:press 3", "30:release 3", "31:press 4", "31:release 4"}));
}

TEST(ScriptPlayer, WaitCountsFromTheFrameOfTheTapsUp) {
    Timeline run = play("tap 1 1\nwait 1\ntap 2 2");
    EXPECT_EQ(run.events, (Events{"0:down 0 1,1", "1:up 0 1,1", "61:down 0 2,2", "62:up 0 2,2"}));
}

TEST(ScriptPlayer, TrailingWaitKeepsTheScriptRunning) {
    // The key uses up no frame, so the wait's 60 frames are frames 0 to 59.
    EXPECT_EQ(play("key 1\nwait 1").framesToFinish, 60);
    EXPECT_EQ(play("wait 0.1").framesToFinish, 6);
}

TEST(ScriptPlayer, DragMovesEveryFrameAlongTheLineAndEndsExactly) {
    // 0.05 s is 3 moves, each a third of the way. The up follows on the next frame, and the key
    // shares it.
    Timeline run = play("drag 0 0 60 -30 0.05\nkey 9");
    EXPECT_EQ(run.events, (Events{"0:down 0 0,0", "1:move 0 20,-10", "2:move 0 40,-20",
                                  "3:move 0 60,-30", "4:up 0 60,-30", "4:press 9", "4:release 9"}));
}

TEST(ScriptPlayer, DragFrameCountFollowsItsSeconds) {
    struct Case {
        std::string seconds;
        int moves;
    };
    for (const Case& c : std::vector<Case>{{"0", 1}, {"0.001", 1}, {"1", 60}, {"2.5", 150}}) {
        Timeline run = play("drag 0.1 0.7 333.3 777.7 " + c.seconds);
        // Two points besides the moves: the down and the up. 0.001 s is 0.06 frames and still
        // gives one move. ASSERT, as the indexes below need these points.
        ASSERT_EQ(run.points.size(), size_t(c.moves + 2)) << c.seconds;
        EXPECT_EQ(run.points.front(), engine::Vec2(0.1f, 0.7f));
        // The last move and the up are exactly at the end, not merely close to it.
        EXPECT_EQ(run.points[run.points.size() - 2], engine::Vec2(333.3f, 777.7f)) << c.seconds;
        EXPECT_EQ(run.points.back(), engine::Vec2(333.3f, 777.7f));
        EXPECT_EQ(run.framesToFinish, c.moves + 2) << c.seconds;
    }
}

TEST(ScriptPlayer, ShakeSendsOneSideSampleAFrameWithAlternatingSign) {
    // The sign starts at plus again for each shake, so two shakes of one sample both send 1. The
    // key shares the frame of the last sample, while the next shake waits for a frame of its own.
    Timeline run = play("shake 4\nkey 1\nshake 1\nshake 1");
    EXPECT_EQ(run.events,
              (Events{"0:accel 1 0 0", "1:accel -1 0 0", "2:accel 1 0 0", "3:accel -1 0 0",
                      "3:press 1", "3:release 1", "4:accel 1 0 0", "5:accel 1 0 0"}));
}

TEST(ScriptPlayer, ShakeAndTouchesRunSideBySideInAFrame) {
    Timeline run = play("down 1 1\nshake 2\nup 1 1");
    EXPECT_EQ(run.events,
              (Events{"0:down 0 1,1", "0:accel 1 0 0", "1:accel -1 0 0", "1:up 0 1,1"}));
}

TEST(ScriptPlayer, QuitEndsThePlay) {
    Timeline run = play("key 1\nquit\nkey 2\nwait 5");
    EXPECT_EQ(run.events, (Events{"0:press 1", "0:release 1", "0:quit"}));
    EXPECT_EQ(run.framesToFinish, 1);
}

TEST(ScriptPlayer, StepsAfterTheEndDoNothing) {
    ScriptPlayer player(parseScript("tap 1 1").script);
    Recorder target;
    for (int i = 0; i < 5; ++i) {
        player.step(target);
    }
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(target.events.size(), 2u);
    // The tap needs two steps; the other three send nothing but still count.
    EXPECT_EQ(player.frame(), 5);
}

TEST(ScriptPlayer, ACopyPlaysOnFromWhereTheOriginalWas) {
    ScriptPlayer original(parseScript("drag 0 0 30 0 0.05\nkey 1").script);
    Recorder target;
    original.step(target);
    original.step(target);
    ScriptPlayer copy = original;
    // Overwriting the source shows that the copy needs nothing from it, even when taken mid-drag,
    // after the down and the move to 10,0.
    original = ScriptPlayer(Script{});
    target.events.clear();
    target.frame = 2;
    while (!copy.finished()) {
        copy.step(target);
        ++target.frame;
    }
    EXPECT_EQ(target.events, (Events{"2:move 0 20,0", "3:move 0 30,0", "4:up 0 30,0", "4:press 1",
                                     "4:release 1"}));
}

}  // namespace
}  // namespace host
