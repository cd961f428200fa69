#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/app/RenderScaleGovernor.h"
#include "engine/app/ScaledFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/render/FrameStats.h"
#include "engine/scene/Stage.h"

namespace engine {

class ActionManager;
class BackgroundWork;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class View;

// Runs the frame loop and the scene stack.
//
// Each frame (`mainLoop(dt)`, called by the host after it has delivered the
// frame's input): finished background work reports and next-frame tasks run,
// timers and actions advance by dt, a requested scene change takes effect, the
// running scene is drawn, and the autorelease pool is drained. Scene changes
// requested during a frame therefore show at the next frame.
//
// It is the nodes' Stage: made on first use, it installs itself, and the scene
// module reaches the services below only through that interface.
//
// Ownership: the director retains the scenes on its stack and the view; it owns
// the scheduler, action manager, event dispatcher, renderer, texture cache and
// background worker.
class Director : public Stage {
  public:
    static Director* getInstance();

    // --- View -----------------------------------------------------------------
    View* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(View* view);
    // The design resolution's size (the whole visible area), in points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {}; }
    Size getWinSize() const { return getVisibleSize(); }
    // The on-screen frame statistics display (not drawn by this engine; kept for callers).
    void setDisplayStats(bool shown) { displayStats_ = shown; }
    bool isDisplayStats() const { return displayStats_; }
    // Seconds between frames the host aims for (default 1/60).
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // --- Render scale -----------------------------------------------------------
    // Frames can be drawn at a share of the window's pixels in each direction
    // and scaled up to fill it (fewer pixels to fill on a slow machine). 1, the
    // default, draws every pixel. A fixed scale is clamped to [0.1, 1].
    void setRenderScale(float scale);
    // Lets the scale follow how long frames take (RenderScaleGovernor): down
    // when they run late for a while, back up when there is room, never below
    // `minimum`. A fixed setRenderScale ends it.
    void setAutomaticRenderScale(float minimum = RenderScaleGovernor::kDefaultMinimum);
    bool isRenderScaleAutomatic() const { return governor_ != nullptr; }
    // The scale the next frame draws at.
    float getRenderScale() const { return renderScale_; }
    // How the scaled frame is brought up to the window's size.
    void setRenderScaleFilter(ScaledFrame::Filter filter) { scaleFilter_ = filter; }

    // --- Scenes ---------------------------------------------------------------
    // All four take effect at the start of the next frame's scene change.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Like replaceScene, and the scenes covered by pushes are released too: the
    // stack then holds `scene` alone.
    void replaceAllScenes(Scene* scene);
    // Covers the running scene, which leaves the stage and stays alive.
    void pushScene(Scene* scene);
    // Leaves and releases the running scene and uncovers the one beneath;
    // with one scene on the stack, ends the game.
    void popScene();
    Scene* getRunningScene() const { return runningScene_.get(); }
    size_t getSceneCount() const { return stack_.size(); }
    // The scene at `index` of the stack (0 = the bottom one), or null.
    Scene* getSceneAt(size_t index) const {
        return index < stack_.size() ? stack_[index].get() : nullptr;
    }
    // Whether a scene change was asked for and takes effect at the next frame.
    bool isSceneChangePending() const { return nextScene_ != nullptr; }
    // Called with the new running scene after every scene change.
    void setSceneChangeObserver(std::function<void(Scene*)> observer) {
        sceneObserver_ = std::move(observer);
    }

    // --- Frame loop -------------------------------------------------------------
    // One frame of `dt` seconds. Does nothing while the loop is stopped.
    void mainLoop(float dt);
    // Stops / restarts the frame loop (background / foreground).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Pauses timers and actions; drawing goes on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Ends the game: the host leaves its loop and purges the director.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    // Leaves the running scene, empties the stack and the caches, draws every
    // pixel again; the director can then be used again (tests start every case
    // from here).
    void purge();
    // Total frames run and seconds of game time since the start.
    unsigned getTotalFrames() const { return totalFrames_; }
    double getTotalTime() const { return totalTime_; }
    // What drawing the window cost in the last frame (all zero when it skipped it).
    const FrameStats& getFrameStats() const { return frameStats_; }

    // Runs `task` once at the start of the next frame, before timers (used to
    // finish work that must wait for the frame's drawing, such as saving a canvas).
    void runNextFrame(std::function<void()> task) override {
        nextFrameTasks_.push_back(std::move(task));
    }

    // --- Services ---------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    Renderer* getRenderer() const;
    TextureCache* getTextureCache() const;
    // The worker that encodes and writes saved pictures.
    BackgroundWork* getBackgroundWork() const { return backgroundWork_.get(); }
    // Waits for the worker's jobs and delivers their results now (the host
    // before it ends; tests after each frame, so saves report deterministically).
    void finishBackgroundWork();

    // --- Stage (what nodes reach) --------------------------------------------------
    Renderer* renderer() const override { return getRenderer(); }
    TextureCache* textureCache() const override { return getTextureCache(); }
    Scheduler* scheduler() const override { return scheduler_.get(); }
    NodeActions* actions() const override;
    NodeListeners* listeners() const override;
    BackgroundWork* backgroundWork() const override { return backgroundWork_.get(); }
    EventDispatcher* eventDispatcher() const override { return eventDispatcher_.get(); }
    Size visibleSize() const override { return getVisibleSize(); }
    float pixelsPerPoint() const override;
    double totalTime() const override { return totalTime_; }

    // Draws the running scene into the window (used by mainLoop and by
    // screenshots), at the render scale or, with FullResolution, at every pixel.
    enum class Resolution { RenderScale, FullResolution };
    void drawScene(Resolution resolution = Resolution::RenderScale);
    // Whether each frame draws the window (default true). A headless run that
    // only looks at screenshots turns it off: its frames still run timers,
    // actions and scene changes and still draw into canvases, and whoever reads
    // the window calls drawScene() first.
    void setDrawsEveryFrame(bool every) { drawsEveryFrame_ = every; }
    bool drawsEveryFrame() const { return drawsEveryFrame_; }

  private:
    Director();
    ~Director();
    void applySceneChange();
    void setNextScene();
    // A frame that does not draw the window: only what was drawn into canvases.
    void drawCanvasesOnly();

    RefPtr<View> view_;
    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::vector<RefPtr<Scene>> droppedScenes_;  // covered scenes to clean up at the change
    bool sendCleanupToScene_ = false;
    std::function<void(Scene*)> sceneObserver_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    mutable std::unique_ptr<Renderer> renderer_;
    mutable std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<BackgroundWork> backgroundWork_;
    std::vector<std::function<void()>> nextFrameTasks_;
    FrameStats frameStats_;
    float renderScale_ = 1;
    std::unique_ptr<RenderScaleGovernor> governor_;  // none: the scale is fixed
    ScaledFrame scaledFrame_;
    ScaledFrame::Filter scaleFilter_ = ScaledFrame::Filter::Nearest;
    double animationInterval_ = 1.0 / 60;
    double totalTime_ = 0;
    unsigned totalFrames_ = 0;
    bool displayStats_ = false;
    bool animating_ = true;
    bool drawsEveryFrame_ = true;
    bool paused_ = false;
    bool ending_ = false;
};

}  // namespace engine
