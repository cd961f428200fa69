/*
 * Runs particle emitters from description file to window pixels: a test edits a map of plain
 * values, writes it out as a property list, makes an emitter of the file and lets time pass before
 * checking counts or colours. The base map gives still, opaque red dots on a black background, so
 * each test changes just the values it is about. The texture has to be on disk before an emitter
 * is made, which is why the fixture writes it first. Timings follow from one rule: the emission
 * rate is maxParticles divided by particleLifespan.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};

// Opaque red 20-point particles that never move, change or vary, unless a test says so.
// With one particle living 10 s the first one is emitted after 10 s (the rate is 1 / life).
std::map<std::string, std::string> redDots() {
    return {{"maxParticles", "1"},        {"duration", "-1"},
            {"particleLifespan", "10"},   {"startParticleSize", "20"},
            {"finishParticleSize", "-1"}, {"startColorRed", "1"},
            {"startColorAlpha", "1"},     {"finishColorRed", "1"},
            {"finishColorAlpha", "1"},    {"textureFileName", "dot.png"},
            {"blendFuncSource", "770"},   {"blendFuncDestination", "771"}};
}

// Values go into the text without escaping, so they must not contain XML characters such as < or
// &. Whole numbers are written as real too; the texture name alone becomes a string.
std::string plistText(const std::map<std::string, std::string>& values) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : values) {
        bool isText = key == "textureFileName";
        text += "  <key>" + key + "</key>\n  <" + (isText ? "string" : "real") + ">" + value +
                "</" + (isText ? "string" : "real") + ">\n";
    }
    return text + "</dict>\n</plist>\n";
}

}  // namespace

class ParticleEmitterTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        director()->setDrawsEveryFrame(true);  // what a frame of the window costs
        // The folder must exist before the picture and the descriptions are written, as opening a
        // file for writing does not create folders.
        std::filesystem::create_directories(dataDir() + "fx");
        ASSERT_TRUE(
            testsupport::writePicture(dataDir() + "fx/dot.png", 8, 8, {255, 255, 255, 255}));
        scene_ = Scene::create();
        scene_->addChild(ColorLayer::create(kBlack));
        director()->runWithScene(scene_);
        frame();
    }
    // Writes the description to fx/<name> and makes an emitter of it at (x, y) on the scene.
    ParticleEmitter* emitter(const std::map<std::string, std::string>& values, float x = 320,
                             float y = 480, const std::string& name = "test.plist") {
        // The stream is a temporary, closed at the end of this statement, so the text is fully on
        // disk when create() reads it. A second call with the same name replaces the file.
        std::ofstream(dataDir() + "fx/" + name) << plistText(values);
        ParticleEmitter* e = ParticleEmitter::create(dataDir() + "fx/" + name);
        // A refused description gives null, which is passed on to the caller without touching the
        // scene.
        if (e) {
            e->setPosition(x, y);
            scene_->addChild(e);
        }
        return e;
    }
    Scene* scene_ = nullptr;
};

TEST_F(ParticleEmitterTest, ReadsTheDescriptionAndFindsTheTextureBesideIt) {
    auto values = redDots();
    values["maxParticles"] = "50";
    values["particleLifespan"] = "2";
    values["duration"] = "1.5";
    values["blendFuncDestination"] = "1";
    ParticleEmitter* e = emitter(values);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getTotalParticles(), 50);
    // 50 particles / 2 s of life = 25 a second.
    EXPECT_FLOAT_EQ(e->getEmissionRate(), 25);
    EXPECT_FLOAT_EQ(e->getDuration(), 1.5f);
    EXPECT_EQ(e->getEmitterMode(), ParticleEmitter::Mode::Gravity);
    // Premultiplied textures: source alpha is already applied.
    EXPECT_EQ(e->getBlendFunc(), (BlendFunc{BlendFunc::ONE, BlendFunc::ONE}));
    ASSERT_NE(e->getTexture(), nullptr);
    EXPECT_EQ(e->getTexture()->getPath(), dataDir() + "fx/dot.png");
}

TEST_F(ParticleEmitterTest, EmitsAtItsRateForItsDurationThenRemovesItselfWhenAsked) {
    auto values = redDots();
    values["maxParticles"] = "40";
    values["particleLifespan"] = "1";  // 40 a second
    values["duration"] = "0.5";
    ParticleEmitter* e = emitter(values);
    e->setAutoRemoveOnFinish(true);
    // 0.25 s at 40 a second gives 10 particles. The tolerance of 1 allows for where the frame
    // boundaries fall.
    step(0.25f);
    EXPECT_NEAR(static_cast<int>(e->getParticleCount()), 10, 1);
    EXPECT_TRUE(e->isActive());
    // Now at 0.55 s, past the duration of 0.5 s: 0.5 x 40 = 20 particles were emitted, and none
    // has reached its 1 s of life yet.
    step(0.3f);
    EXPECT_FALSE(e->isActive());
    size_t emitted = e->getParticleCount();
    EXPECT_NEAR(static_cast<int>(emitted), 20, 1);
    step(0.3f);
    EXPECT_EQ(e->getParticleCount(), emitted);  // stopped: no more, the living play out
    // The emitter takes itself off the scene during the next step, so the test needs its own
    // reference to go on using it.
    RefPtr<ParticleEmitter> keep(e);
    // Ends at 1.85 s. The last particles were emitted at about 0.5 s and die at about 1.5 s, after
    // which the emitter may leave its parent.
    step(1.0f);
    EXPECT_EQ(e->getParticleCount(), 0u);
    EXPECT_EQ(e->getParent(), nullptr);

    e->resetSystem();  // starts again from the beginning
    EXPECT_TRUE(e->isActive());
    scene_->addChild(e);
    step(0.25f);
    EXPECT_NEAR(static_cast<int>(e->getParticleCount()), 10, 1);
}

TEST_F(ParticleEmitterTest, EndlessSystemsKeepAtMostMaxParticles) {
    auto values = redDots();
    // 30 particles / 5 s = 6 a second, so the system is full after about 5 s. The 360 frames below
    // are 6 s at 60 frames a second, long enough to see whether the count passes the limit.
    values["maxParticles"] = "30";
    values["particleLifespan"] = "5";
    ParticleEmitter* e = emitter(values);
    size_t most = 0;
    for (int i = 0; i < 6 * 60; ++i, frame())
        most = std::max(most, e->getParticleCount());
    EXPECT_TRUE(e->isActive());
    EXPECT_EQ(most, 30u);
    EXPECT_GE(e->getParticleCount(), 29u);  // one dies, the next is emitted a frame later
    e->stopSystem();
    // Longer than the 5 s life, so even a particle emitted just before the stop is gone.
    step(6);
    EXPECT_EQ(e->getParticleCount(), 0u);
    EXPECT_EQ(e->getParent(), scene_);  // auto-remove is off by default
}

TEST_F(ParticleEmitterTest, GravityPullsAndAllParticlesShareOneDrawCall) {
    auto values = redDots();
    values["gravityy"] = "-200";
    ParticleEmitter* e = emitter(values, 320, 800);
    // The single particle appears after 10 s, so a limit of 11 s leaves room for it.
    ASSERT_TRUE(runUntil([&] { return e->getParticleCount() == 1; }, 11));
    // 0.5 x 200 x 1² = 100, so the dot goes from y 800 to about 700. It is 20 points wide, which
    // absorbs the error of stepping by frames.
    step(1.0f);  // about 100 points down: y = 0.5 g t²
    EXPECT_EQ(pixelAt(320, 700), kRed);
    EXPECT_EQ(pixelAt(320, 800), kBlack);

    auto many = redDots();
    many["maxParticles"] = "25";
    many["particleLifespan"] = "1";
    many["speed"] = "100";
    many["angleVariance"] = "180";
    emitter(many, 100, 100, "many.plist");
    // The falling dot's emitter would add a draw call of its own, so it goes before the frame is
    // counted.
    scene_->removeChild(e);
    // 25 a second for 0.5 s gives about 12 particles, enough to pass the check for more than 10
    // quads.
    step(0.5f);
    frame();
    EXPECT_EQ(director()->getFrameStats().drawCalls, 2u);  // background + every particle
    EXPECT_GT(director()->getFrameStats().quads, 10u);
}

TEST_F(ParticleEmitterTest, FreeParticlesStayBehindRelativeOnesFollow) {
    for (auto type :
         {ParticleEmitter::PositionType::Free, ParticleEmitter::PositionType::Relative}) {
        bool free = type == ParticleEmitter::PositionType::Free;
        SCOPED_TRACE(free ? "free" : "relative");
        // The emitter hangs under a holder that is moved later, so its own position never changes
        // and only the parent's movement can carry the particle along.
        Node* holder = Node::create();
        holder->setPosition(100, 0);
        scene_->addChild(holder);
        std::ofstream(dataDir() + "fx/dots.plist") << plistText(redDots());
        ParticleEmitter* e = ParticleEmitter::create(dataDir() + "fx/dots.plist");
        e->setPositionType(type);
        e->setPosition(100, 200);  // world (200, 200)
        holder->addChild(e);
        ASSERT_TRUE(runUntil([&] { return e->getParticleCount() == 1; }, 11));
        holder->setPosition(300, 0);  // the emitter moves to world (400, 200)
        EXPECT_EQ(pixelAt(200, 200), free ? kRed : kBlack);
        EXPECT_EQ(pixelAt(400, 200), free ? kBlack : kRed);
        // Clears the window for the second type, whose dot is looked for at the same two places.
        scene_->removeChild(holder);
    }
}

TEST_F(ParticleEmitterTest, RadiusModeStartsOnTheCircleAndClosesIn) {
    auto values = redDots();
    values["emitterType"] = "1";
    values["maxRadius"] = "100";
    values["minRadius"] = "0";
    values["angle"] = "0";
    ParticleEmitter* e = emitter(values, 320, 480);
    EXPECT_EQ(e->getEmitterMode(), ParticleEmitter::Mode::Radius);
    ASSERT_TRUE(runUntil([&] { return e->getParticleCount() == 1; }, 11));
    // At angle 0 and radius 100 the dot is centred on x 420 and covers about 410..430. Looking at
    // 418 leaves room for a little shrinking.
    EXPECT_EQ(pixelAt(418, 480), kRed);
    EXPECT_EQ(pixelAt(320, 480), kBlack);
    // Stops just short of the 10 s life: the radius is then about 1, and a moment later the
    // particle would be dead.
    step(9.9f);  // radius 100 -> 0 over the 10 s life
    EXPECT_EQ(pixelAt(321, 480), kRed);
}

TEST_F(ParticleEmitterTest, BrokenOrMissingFilesGiveNullWithOneLogLine) {
    testsupport::LogCapture logs;
    EXPECT_EQ(ParticleEmitter::create("no/such.plist"), nullptr);
    EXPECT_EQ(logs.lines().size(), 1u);

    logs.clear();
    auto noMax = redDots();
    noMax.erase("maxParticles");
    EXPECT_EQ(emitter(noMax), nullptr);
    auto hugeMax = redDots();
    hugeMax["maxParticles"] = "1e12";
    EXPECT_EQ(emitter(hugeMax), nullptr);
    // One line from each of the two refusals above: no maximum at all, and one too large to
    // accept.
    EXPECT_EQ(logs.count("maxParticles"), 2);

    logs.clear();
    std::ofstream(dataDir() + "fx/bad.plist") << "<plist><dict><key>maxParticles</key>";
    EXPECT_EQ(ParticleEmitter::create(dataDir() + "fx/bad.plist"), nullptr);
    EXPECT_EQ(logs.lines().size(), 1u);

    logs.clear();
    // Unlike a bad maximum, an unusable texture does not fail the emitter: it gets the blank
    // texture and one log line.
    auto noTexture = redDots();
    noTexture["textureFileName"] = "../../../../etc/passwd";
    ParticleEmitter* e = emitter(noTexture);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getTexture(), Texture::blank());
    EXPECT_EQ(logs.count("ParticleEmitter: texture"), 1);
}

TEST_F(ParticleEmitterTest, FixedSeedsDrawTheSameSprayEachRun) {
    auto spray = redDots();
    spray["maxParticles"] = "40";
    spray["particleLifespan"] = "1";
    spray["speed"] = "150";
    spray["speedVariance"] = "100";
    spray["angleVariance"] = "180";
    // Two sprays from the same first seed, one after the other from the next seed.
    auto sprayPicture = [&](unsigned firstSeed, int emitters, const std::string& name) {
        // Starting the seeds again for each picture is what lets two runs match; without it the
        // second run would go on from later seeds.
        ParticleEmitter::useFixedSeeds(firstSeed);
        std::vector<ParticleEmitter*> made;
        for (int i = 0; i < emitters; ++i)
            made.push_back(emitter(spray));
        step(0.5f);
        std::string path = dataDir() + name;
        EXPECT_TRUE(screenshot(path));
        // Leaves the scene empty for the next picture, which would otherwise show the old sprays
        // too.
        for (ParticleEmitter* e : made)
            scene_->removeChild(e);
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    std::string first = sprayPicture(7, 1, "first.png");
    std::string again = sprayPicture(7, 1, "again.png");
    std::string twoSeeds = sprayPicture(7, 2, "two.png");
    // The seeding is shared by all emitters, so it is put back before the first ASSERT, which
    // could leave the test early.
    ParticleEmitter::useRandomSeeds();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    // The particles are opaque, so two sprays with equal seeds would cover each other exactly and
    // give the same picture as one.
    EXPECT_NE(first, twoSeeds) << "the second emitter took the same seed as the first";
}
