/*
 * Checks when the director carries out scene changes and in which order the scenes involved enter,
 * exit, are cleaned up and die. Journal layers write these events into the fixture's log, and
 * take() empties it between steps, so an expectation covers only what happened since the last one.
 * The remaining tests cover a stopped frame loop, how layers are placed and scaled, and frames
 * that skip drawing the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

// A layer that records its stage events into a shared journal.
class Journal : public Layer {
  public:
    static Journal* create(std::vector<std::string>* log, std::string name) {
        auto* layer = new Journal();
        layer->init();
        layer->log_ = log;
        layer->name_ = std::move(name);
        layer->autorelease();
        return layer;
    }
    // Writes through log_ even here, so the vector must outlive the layer. The entry marks the
    // moment the last reference to the layer is gone.
    ~Journal() override { log_->push_back(name_ + " dies"); }
    void onEnter() override {
        Layer::onEnter();
        log_->push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        log_->push_back(name_ + " entered");
    }
    void onExit() override {
        Layer::onExit();
        log_->push_back(name_ + " exit");
    }
    void cleanup() override {
        Layer::cleanup();
        log_->push_back(name_ + " cleanup");
    }

  private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

Scene* sceneWith(std::vector<std::string>* log, const std::string& name) {
    Scene* scene = Scene::create();
    scene->addChild(Journal::create(log, name));
    return scene;
}

}  // namespace

class DirectorTest : public testsupport::HeadlessGame {
  protected:
    std::vector<std::string> log_;
    std::vector<std::string> take() { return std::exchange(log_, {}); }
};

TEST_F(DirectorTest, SceneChangesTakeEffectAtTheNextFrame) {
    Scene* first = sceneWith(&log_, "A");
    director()->runWithScene(first);
    // The call only queues the scene; it becomes the running one in the next frame.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frame();
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_EQ(take(), (std::vector<std::string>{"A enter", "A entered"}));

    director()->replaceScene(sceneWith(&log_, "B"));
    EXPECT_EQ(director()->getRunningScene(), first);
    frame();
    // The old scene exits and is cleaned up before the new one enters, but is destroyed only after
    // that.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"A exit", "A cleanup", "B enter", "B entered", "A dies"}));
}

TEST_F(DirectorTest, PushKeepsTheCoveredSceneAliveAndPopBringsItBack) {
    director()->runWithScene(sceneWith(&log_, "A"));
    frame();
    Scene* below = director()->getRunningScene();
    take();

    director()->pushScene(sceneWith(&log_, "B"));
    frame();
    // A exits without a cleanup, because it is covered and not discarded.
    EXPECT_EQ(take(), (std::vector<std::string>{"A exit", "B enter", "B entered"}));
    EXPECT_FALSE(below->isRunning());
    EXPECT_EQ(director()->getSceneCount(), 2u);

    director()->popScene();
    frame();
    EXPECT_EQ(take(),
              (std::vector<std::string>{"B exit", "B cleanup", "A enter", "A entered", "B dies"}));
    EXPECT_EQ(director()->getRunningScene(), below);
    EXPECT_TRUE(below->isRunning());
}

TEST_F(DirectorTest, ReplacingAllScenesReleasesTheCoveredOnesToo) {
    director()->runWithScene(sceneWith(&log_, "A"));
    frame();
    director()->pushScene(sceneWith(&log_, "B"));
    frame();
    take();
    director()->replaceAllScenes(sceneWith(&log_, "C"));
    frame();
    // A already exited when B was pushed, so it is cleaned up now without a second exit.
    EXPECT_EQ(take(), (std::vector<std::string>{"B exit", "B cleanup", "A cleanup", "C enter",
                                                "C entered", "A dies", "B dies"}));
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(DirectorTest, StoppedFrameLoopRunsNothing) {
    director()->runWithScene(sceneWith(&log_, "A"));
    // Stopped before the first frame, so the queued scene has to wait, and must still be there
    // after the restart.
    director()->stopAnimation();
    frame();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    director()->startAnimation();
    frame();
    EXPECT_NE(director()->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, LayerAndSceneArePlacedByTheirCornerButScaleAroundTheirCentre) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(640, 960));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    layer->setPosition(10, 20);
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(10, 20));
    layer->setScale(0.5f);
    // (320, 480) is the layer's centre, which scaling leaves in place: 10 + 320 and 20 + 480.
    EXPECT_EQ(layer->convertToWorldSpace({320, 480}), Vec2(330, 500));
    // The corner moves halfway to that centre: 330 - 320 * 0.5 = 170 and 500 - 480 * 0.5 = 260.
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(170, 260));
}

// A headless run that only looks at screenshots skips drawing the window: its
// frames still run actions and timers, and what they draw into canvases is
// drawn; the window shows the same picture once it is drawn to be read.
TEST_F(DirectorTest, FramesThatSkipTheWindowStillRunAndDrawIntoCanvases) {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create({0, 0, 255, 255}));
    ColorLayer* square = ColorLayer::create({255, 0, 0, 255}, 20, 20);
    scene->addChild(square);
    // The move takes 0.25 s, so it is over within the 0.5 s step below.
    square->runAction(MoveTo::create(0.25f, Vec2(300, 400)));
    RenderTarget* canvas = RenderTarget::create(64, 8);
    scene->addChild(canvas);
    ColorLayer* mark = ColorLayer::create({255, 255, 255, 255}, 1, 8);
    // The mark is never added to the scene, so this reference keeps it alive until the release at
    // the end.
    mark->retain();
    int next = 0;
    scene->schedule(
        [&](float) {
            // Each run draws the one-unit-wide mark one column further right, so the canvas
            // collects a white column per run.
            mark->setPosition(static_cast<float>(next++), 0);
            canvas->begin();
            mark->visit(director()->getRenderer());
            canvas->end();
        },
        0, "mark");
    director()->runWithScene(scene);

    director()->setDrawsEveryFrame(false);
    step(0.5f);
    EXPECT_EQ(director()->getFrameStats().drawCalls, 0u);  // nothing of the window
    EXPECT_EQ(square->getPosition(), Vec2(300, 400));
    // The first, an early and the latest column: all must still be white, so a skipped or erased
    // drawing shows up. Column 10 needs at least eleven runs.
    for (int x : {0, 10, next - 1})
        EXPECT_EQ(canvas->readPixel(x, 4), (Color4B{255, 255, 255, 255})) << x;
    // The middle of the 20 x 20 square at its new place; the next check finds the blue layer where
    // the square started.
    EXPECT_EQ(pixelAt(310, 410), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(10, 10), (Color4B{0, 0, 255, 255}));

    director()->setDrawsEveryFrame(true);
    frame();
    EXPECT_GE(director()->getFrameStats().quads, 3u);  // the two layers and the canvas
    // The timer's lambda holds references to this function's locals, so it is removed before they
    // go.
    scene->unschedule("mark");
    mark->release();
}
