/*
 * Exercises jointed figures described in JSON: definitions are registered in the shared
 * ArmatureLibrary, Armature::create looks them up by name, and the armature's player moves the
 * bones. The library outlives a test, so the fixture clears it before and after, or one test's
 * "puppet" would still be there for the next. puppet() writes the JSON, and onStage() registers
 * it, builds the armature and adds it to the running scene, in that order. The tests then advance
 * time and read screen pixels, bone transforms, movement events or log lines.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/Armature.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

}  // namespace

class ArmatureTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        ArmatureLibrary::getInstance()->clear();
        ASSERT_TRUE(testsupport::writePicture(dataDir() + "red.png", 20, 10, kRed));
        ASSERT_TRUE(testsupport::writePicture(dataDir() + "blue.png", 20, 10, kBlue));
        scene_ = Scene::create();
        scene_->addChild(ColorLayer::create(kWhite));
        director()->runWithScene(scene_);
        frame();
    }
    void TearDown() override {
        ArmatureLibrary::getInstance()->clear();
        HeadlessGame::TearDown();
    }
    // A file with armature "puppet": a red root "body" at (10, 0) with its
    // picture's lower-left on the origin, and a blue "arm" 20 to the right of it,
    // turned 90 degrees clockwise, hanging by its left middle; then `movements`.
    std::string puppet(const std::string& movements, const std::string& armZ = "0") {
        // The arguments are pasted in without quotes: movements must be JSON objects separated by
        // commas, with an empty string giving an empty list, and armZ must be a number. Pivots are
        // fractions of the picture, so (0, 0.5) is the middle of its left side.
        return R"({"format": "engine-armature", "version": 1, "armatures": [{
            "name": "puppet",
            "bones": [
              {"name": "body", "picture": ")" +
               dataDir() + R"(red.png", "x": 10, "pivotX": 0, "pivotY": 0},
              {"name": "arm", "parent": "body", "picture": ")" +
               dataDir() + R"(blue.png", "x": 20, "rotation": 90, "pivotX": 0, "pivotY": 0.5,
               "z": )" +
               armZ + R"(}
            ],
            "movements": [)" +
               movements + "]}]}";
    }
    Armature* onStage(const std::string& text, float x = 300, float y = 300) {
        // Has to come before create(), which looks the name up. The check is not fatal because
        // gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(ArmatureLibrary::getInstance()->addArmaturesFromString(text, "test"));
        Armature* armature = Armature::create("puppet");
        armature->setPosition(x, y);
        scene_->addChild(armature);
        return armature;
    }
    Scene* scene_ = nullptr;
};

TEST_F(ArmatureTest, RegistersFilesAndBuildsBonesWithParentsAndPivots) {
    std::ofstream(dataDir() + "puppet.json") << puppet("");
    ASSERT_TRUE(ArmatureLibrary::getInstance()->addArmatureFileInfo(dataDir() + "puppet.json"));
    Armature* armature = Armature::create("puppet");
    armature->setPosition(300, 300);
    scene_->addChild(armature);
    ASSERT_EQ(armature->getBones().size(), 2u);
    ArmatureBone* arm = armature->getBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->getDefinition().parent, "body");
    ASSERT_NE(arm->getDisplay(), nullptr);
    EXPECT_EQ(arm->getDisplay()->getContentSize(), Size(20, 10));

    // Body: x 310..330, y 300..310. Arm origin (330, 300); turned clockwise it hangs
    // downward: x 325..335, y 280..300.
    EXPECT_EQ(pixelAt(312, 308), kRed);
    EXPECT_EQ(pixelAt(330, 282), kBlue);
    EXPECT_EQ(pixelAt(334, 298), kBlue);
    EXPECT_EQ(pixelAt(340, 290), kWhite);
    EXPECT_EQ(pixelAt(330, 312), kWhite);

    armature->setScale(2);  // the armature's origin stays put
    // Distances from (300, 300) double: the body covers x 320 to 360 and y 300 to 320, and the arm
    // hangs from (360, 300) down to y 260.
    EXPECT_EQ(pixelAt(322, 318), kRed);
    EXPECT_EQ(pixelAt(360, 264), kBlue);
}

TEST_F(ArmatureTest, UnknownArmaturesAreEmptyAndLogOnce) {
    testsupport::LogCapture logs;
    // An unknown name gives an armature without bones or movements, not null, so its player can
    // still be asked and told to play.
    Armature* armature = Armature::create("nobody");
    ASSERT_NE(armature, nullptr);
    EXPECT_TRUE(armature->getBones().empty());
    EXPECT_EQ(armature->getAnimation()->getMovementCount(), 0);
    EXPECT_EQ(logs.lines().size(), 1u);
    scene_->addChild(armature);
    armature->getAnimation()->play(0);  // logs, does nothing
    // Adds no line: the failed play() is not logged again as time goes on.
    step(0.1f);
    EXPECT_EQ(logs.lines().size(), 2u);
}

TEST_F(ArmatureTest, KeyFramesTweenOffsetsFromTheRestPose) {
    struct Case {
        const char* tween;
        float at;
        float expectedX;
    };
    // easeInOut agrees with 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, or 15.625 of
    // 100. Linear at 1.5 is past the last key and holds its 100, and step keeps the old value
    // until the next key's time is reached.
    const Case cases[] = {
        {"linear", 0.5f, 50},    {"linear", 1.5f, 100}, {"easeInOut", 0.25f, 15.625f},
        {"easeInOut", 0.5f, 50}, {"step", 0.9f, 0},     {"step", 1.0f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tween << " at " << c.at);
        ArmatureLibrary::getInstance()->clear();
        // The keys need not stand in time order: here the one at 1 comes first. A key's tween
        // shapes the way to the next key, and an x left out counts as no offset, so the slide runs
        // from 0 to 100.
        Armature* armature =
            onStage(puppet(std::string(R"({"name": "slide", "duration": 2, "tracks": {
            "body": [{"time": 1, "x": 100, "scaleY": 2, "opacity": 51},
                     {"time": 0, "tween": ")") +
                           c.tween + R"("}]}})"));
        armature->getAnimation()->play(0);
        // Calling update directly puts the player at exactly the case's time, with no frame
        // lengths in between.
        armature->getAnimation()->update(c.at);  // as the frame update does
        ArmatureBone* body = armature->getBone("body");
        EXPECT_NEAR(body->getArmatureTransform().tx, 10 + c.expectedX, 0.01);
        // The child follows its parent: 20 to the right of the body's origin.
        EXPECT_NEAR(armature->getBone("arm")->getArmatureTransform().tx, 30 + c.expectedX, 0.01);
        scene_->removeChild(armature);
    }
}

TEST_F(ArmatureTest, KeyedOpacityAndZOrderShowOnScreen) {
    // The offsets cancel the arm's rest pose, 90 - 90 degrees and 20 - 20, which puts it at the
    // body's origin. It then covers y 295 to 305 and the body 300 to 310, so (312, 302) lies in
    // both.
    Armature* armature = onStage(puppet(R"({"name": "fade", "duration": 1, "tracks": {
        "arm": [{"time": 0, "rotation": -90, "x": -20, "opacity": 255}]}})",
                                        "-1"));
    armature->getAnimation()->play(0);
    // The arm now lies over the body (same place, drawn first because of its z): body on top.
    EXPECT_EQ(pixelAt(312, 302), kRed);
    // A z set from code replaces the one from the file, and the movement being played does not put
    // it back.
    armature->getBone("arm")->setLocalZOrder(5);
    EXPECT_EQ(pixelAt(312, 302), kBlue);
    ArmatureLibrary::getInstance()->clear();

    Armature* faded = onStage(puppet(R"({"name": "fade", "duration": 1, "tracks": {
        "body": [{"time": 0, "opacity": 0}, {"time": 1, "opacity": 255}]}})"),
                              100, 100);
    faded->getAnimation()->play(0);
    EXPECT_EQ(pixelAt(112, 105), kWhite);
    step(0.5f);
    Color4B half = pixelAt(112, 105);
    // Half-opaque red over white takes green and blue down to about 255 x 0.5 = 127 and leaves red
    // at 255.
    EXPECT_NEAR(half.g, 127, 6);
    EXPECT_EQ(half.r, 255);
}

TEST_F(ArmatureTest, MovementEventsComeFromTheFrameUpdate) {
    Armature* armature = onStage(puppet(R"({"name": "once", "duration": 0.5, "tracks": {
            "body": [{"time": 0, "x": 0}, {"time": 0.5, "x": 40}]}},
        {"name": "again", "duration": 0.25, "loop": true})"));
    std::vector<std::string> events;
    ArmaturePlayer* player = armature->getAnimation();
    player->play(0);
    // Registered after play(), as screens do: the start still arrives.
    player->setMovementEventCallFunc(
        [&](Armature* source, MovementEventType type, const std::string& movement) {
            EXPECT_EQ(source, armature);
            // Indexed by the enum's value, so the order has to be that of MovementEventType.
            const char* names[] = {"start", "complete", "loop"};
            events.push_back(std::string(names[static_cast<int>(type)]) + " " + movement);
        });
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"start once"}));
    step(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start once", "complete once"}));
    EXPECT_FALSE(player->isPlaying());
    // The step of 1.0 went past the end at 0.5, and the bone stays at the last key: rest 10 plus
    // keyed 40.
    EXPECT_NEAR(armature->getBone("body")->getArmatureTransform().tx, 50, 0.01);  // held

    events.clear();
    player->playByName("again");
    step(0.8f);  // 3 loop ends at 0.25, 0.5, 0.75
    EXPECT_EQ(events,
              (std::vector<std::string>{"start again", "loop again", "loop again", "loop again"}));
    events.clear();
    scene_->removeChild(armature, false);  // off stage: time stands still
    step(1);
    EXPECT_TRUE(events.empty());
}

TEST_F(ArmatureTest, ACallbackMayStartTheNextMovementOrRemoveTheArmature) {
    Armature* armature =
        onStage(puppet(R"({"name": "a", "duration": 0.1}, {"name": "b", "duration": 0.1})"));
    std::vector<std::string> events;
    armature->getAnimation()->setMovementEventCallFunc(
        [&](Armature* source, MovementEventType type, const std::string& movement) {
            events.push_back(movement + std::to_string(static_cast<int>(type)));
            // Both branches change things while the player is still delivering the event: one
            // starts another movement, the other takes the armature off the scene. After a
            // callback the player therefore cannot rely on what it read before.
            if (type == MovementEventType::Complete && movement == "a")
                source->getAnimation()->play(1);
            else if (type == MovementEventType::Complete)
                source->removeFromParent();
        });
    armature->getAnimation()->play(0);
    step(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"a0", "a1", "b0", "b1"}));
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(ArmatureTest, MalformedFilesAreRefusedWholeWithOneLogLine) {
    const std::string good = puppet(R"({"name": "m", "duration": 1})");
    // Between them the texts break these rules: a complete JSON object, the right format and
    // version, a list of armatures, names present and unique, a parent listed before its child,
    // numbers of the right kind and range (1e999 overflows a double, z is whole), no negative
    // duration, and known bones and tweens. In the last text the first "x" is fine by itself, so
    // it shows that nothing of a refused file is kept.
    const char* broken[] = {
        "",
        "{",
        "[]",
        R"({"format": "engine-armature", "version": 2, "armatures": []})",
        R"({"format": "other", "version": 1, "armatures": []})",
        R"({"format": "engine-armature", "version": 1})",
        R"({"format": "engine-armature", "version": 1, "armatures": [{"bones": []}]})",
        R"({"format": "engine-armature", "version": 1, "armatures": [{"name": "x", "bones": [{"name": "a", "parent": "b"}, {"name": "b"}]}]})",
        R"({"format": "engine-armature", "version": 1, "armatures": [{"name": "x", "bones": [{"name": "a"}, {"name": "a"}]}]})",
        R"({"format": "engine-armature", "version": 1, "armatures": [{"name": "x", "bones": [{"name": "a", "x": "left"}]}]})",
        R"({"format": "engine-armature", "version": 1, "armatures": [{"name": "x", "bones": [{"name": "a", "z": 1.5}]}]})",
        R"({"format": "engine-armature", "version": 1, "armatures": [{"name": "x", "bones": [{"name": "a", "y": 1e999}]}]})",
        R"({"format": "engine-armature", "version": 1, "armatures": [{"name": "x", "movements": [{"name": "m", "duration": -1}]}]})",
        R"({"format": "engine-armature", "version": 1, "armatures": [{"name": "x", "movements": [{"name": "m", "tracks": {"ghost": []}}]}]})",
        R"({"format": "engine-armature", "version": 1, "armatures": [{"name": "x", "bones": [{"name": "a"}], "movements": [{"name": "m", "tracks": {"a": [{"time": 0, "tween": "bounce"}]}}]}]})",
        R"({"format": "engine-armature", "version": 1, "armatures": [{"name": "x"}, {"name": "x"}]})",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        testsupport::LogCapture logs;
        EXPECT_FALSE(ArmatureLibrary::getInstance()->addArmaturesFromString(text, "broken.json"));
        EXPECT_EQ(logs.lines().size(), 1u);
        EXPECT_EQ(logs.count("broken.json"), 1);
        EXPECT_EQ(ArmatureLibrary::getInstance()->getArmature("x"), nullptr);
    }
    testsupport::LogCapture logs;
    EXPECT_FALSE(ArmatureLibrary::getInstance()->addArmatureFileInfo("no/such.ExportJson"));
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(ArmatureLibrary::getInstance()->addArmaturesFromString(good, "good.json"));
}
