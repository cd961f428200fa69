/*
 * Drives each frame and carries out scene changes in two stages. The scene calls edit only the
 * stack and record a pending scene; mainLoop then makes the switch through setNextScene, after
 * timers and actions have run, so code called from the running scene does not lose it midway. The
 * renderer and texture cache are made when first asked for, the other services in the constructor.
 * purge takes everything down in a fixed order and leaves the director ready for another run.
 */
#include "engine/app/Director.h"

#include <algorithm>
#include <chrono>

#include "engine/actions/ActionManager.h"
#include "engine/app/View.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes that die at process exit still reach it.
    static auto* director = [] {
        auto* made = new Director();
        Stage::install(made);
        return made;
    }();
    return director;
}

namespace {
// Nodes may be made before anyone asks for the director (tests of plain nodes,
// static objects): the stage they reach is installed when the program starts.
[[maybe_unused]] const bool stageInstalled = Director::getInstance() != nullptr;
}  // namespace

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      backgroundWork_(std::make_unique<BackgroundWork>()) {}

Director::~Director() = default;

NodeActions* Director::actions() const {
    return actionManager_.get();
}

NodeListeners* Director::listeners() const {
    return eventDispatcher_.get();
}

float Director::pixelsPerPoint() const {
    return view_ ? view_->getScale() : 1;
}

// Waiting comes first so that jobs which end during the wait are delivered too.
void Director::finishBackgroundWork() {
    backgroundWork_->waitUntilIdle();
    backgroundWork_->deliverFinished();
}

// The director is constructed during static initialisation, so the renderer waits for its first
// caller. ProgramState learns of it in the same step.
Renderer* Director::getRenderer() const {
    if (!renderer_) {
        renderer_ = std::make_unique<Renderer>();
        ProgramState::setRenderer(renderer_.get());
    }
    return renderer_.get();
}

TextureCache* Director::getTextureCache() const {
    if (!textureCache_)
        textureCache_ = std::make_unique<TextureCache>();
    return textureCache_.get();
}

void Director::setOpenGLView(View* view) {
    view_ = view;
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size();
}

// --- Scenes --------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene)
        return;
    if (!stack_.empty()) {
        replaceScene(scene);
        return;
    }
    stack_.emplace_back(scene);
    nextScene_ = scene;
    sendCleanupToScene_ = false;
}

void Director::replaceScene(Scene* scene) {
    if (!scene)
        return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    // Only the top entry changes; the outgoing scene stays alive through runningScene_ until
    // setNextScene has taken it off the stage.
    stack_.back() = scene;
    nextScene_ = scene;
    sendCleanupToScene_ = true;
}

void Director::replaceAllScenes(Scene* scene) {
    if (!scene)
        return;
    // With A, B, C on the stack and D coming in, A and B move to the dropped list and C stays on
    // top for replaceScene to swap for D. C then gets its cleanup as the running scene, A and B as
    // dropped ones.
    if (stack_.size() > 1)
        droppedScenes_.insert(droppedScenes_.end(), stack_.begin(), stack_.end() - 1);
    if (!stack_.empty())
        stack_.erase(stack_.begin(), stack_.end() - 1);
    replaceScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene)
        return;
    stack_.emplace_back(scene);
    nextScene_ = scene;
    // The covered scene comes back later, so it leaves the stage without cleanup.
    sendCleanupToScene_ = false;
}

void Director::popScene() {
    if (stack_.empty())
        return;
    stack_.pop_back();
    // Popping the last scene sets no next scene: it stays the running one until purge takes it off
    // the stage.
    if (stack_.empty()) {
        end();
        return;
    }
    nextScene_ = stack_.back();
    sendCleanupToScene_ = true;
}

void Director::setNextScene() {
    // The stack may have let go of the old scene already, so this reference keeps it alive until
    // the change is complete.
    RefPtr<Scene> old = runningScene_;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanupToScene_)
            old->cleanup();
    }
    // Covered scenes dropped from the stack were off stage already; they are
    // released when this change is done, like a replaced scene.
    std::vector<RefPtr<Scene>> dropped;
    dropped.swap(droppedScenes_);
    for (auto& scene : dropped) {
        // A scene that was covered and is also the one coming in must not be cleaned up just
        // before it enters.
        if (scene != nextScene_)
            scene->cleanup();
    }
    runningScene_ = nextScene_;
    // Cleared before onEnter, so a change requested by the entering scene is kept for the next
    // frame instead of being wiped.
    nextScene_.reset();
    eventDispatcher_->setRunningScene(runningScene_.get());
    runningScene_->onEnter();
    runningScene_->onEnterTransitionDidFinish();
    if (sceneObserver_)
        sceneObserver_(runningScene_.get());
}

// --- Frame loop ------------------------------------------------------------------------------

void Director::setRenderScale(float scale) {
    // A governor left in place would overwrite the fixed scale at the end of the next frame.
    governor_.reset();
    renderScale_ = std::clamp(scale, 0.1f, 1.f);
}

void Director::setAutomaticRenderScale(float minimum) {
    governor_ = std::make_unique<RenderScaleGovernor>(minimum);
    renderScale_ = governor_->scale();
}

void Director::mainLoop(float dt) {
    if (!animating_ || ending_)
        return;
    auto started = std::chrono::steady_clock::now();
    backgroundWork_->deliverFinished();
    std::vector<std::function<void()>> tasks;
    // Tasks that queue further tasks fill the emptied member list, so those run next frame and the
    // loop here is not disturbed.
    tasks.swap(nextFrameTasks_);
    for (auto& task : tasks)
        task();
    if (textureCache_)
        textureCache_->deliverDecodedImages();

    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    // The old scene still gets this frame's timers and actions; the new one is drawn in this same
    // frame.
    if (nextScene_)
        setNextScene();
    if (drawsEveryFrame_) {
        drawScene();
        if (view_)
            view_->swapBuffers();
    } else {
        drawCanvasesOnly();
    }
    // Drained after drawing, so objects autoreleased during the updates last until the frame is
    // finished.
    AutoreleasePool::current().drain();
    ++totalFrames_;
    totalTime_ += dt;
    if (governor_) {
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        // The measured time covers tasks, updates, drawing and the buffer swap; the resulting
        // scale applies from the next frame.
        renderScale_ = governor_->frameTook(took.count(), animationInterval_);
    }
}

void Director::drawScene(Resolution resolution) {
    Renderer* renderer = getRenderer();
    renderer->resetStats();
    bool scaled = false;
    if (view_) {
        Size frame = view_->getFrameSize();
        float scale = resolution == Resolution::FullResolution ? 1 : renderScale_;
        // The scaled path is tried only below scale 1. When begin returns false, the frame is
        // drawn at full size instead, and present is skipped.
        scaled = scale < 1 && scaledFrame_.begin(renderer, frame, view_->getViewport(),
                                                 view_->getDesignResolutionSize(), scale);
        if (!scaled)
            renderer->beginFrame(static_cast<int>(frame.width), static_cast<int>(frame.height),
                                 view_->getViewport(), view_->getDesignResolutionSize());
    }
    if (runningScene_)
        runningScene_->visit(renderer, AffineTransform::identity());
    if (scaled)
        scaledFrame_.present(renderer, scaleFilter_);
    // Flushed before the statistics are read, so they include the work submitted last.
    renderer->flush();
    frameStats_ = renderer->getStats();
}

void Director::drawCanvasesOnly() {
    getRenderer()->flush();  // what this frame's updates drew into canvases
    frameStats_ = FrameStats{};  // the window was not drawn
}

void Director::purge() {
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        runningScene_->cleanup();
    }
    RefPtr<Scene> keep = runningScene_;  // released after the stack, below
    runningScene_.reset();
    eventDispatcher_->setRunningScene(nullptr);
    nextScene_.reset();
    for (auto& scene : stack_) {
        // The running scene had its cleanup above and is usually on the stack as well, so it is
        // passed over here.
        if (scene != keep)
            scene->cleanup();
    }
    stack_.clear();
    droppedScenes_.clear();
    keep.reset();
    nextFrameTasks_.clear();
    // Also drops the governor, which ends automatic scaling.
    setRenderScale(1);
    backgroundWork_->discardPending();  // files finish; their reports would reach dead callers
    backgroundWork_->stopWorker();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    // Objects waiting in the pool are released while the renderer and texture cache are still
    // filled; the textures go last.
    AutoreleasePool::current().drain();
    getRenderer()->flush();
    getTextureCache()->removeAllTextures();
    // The loop flags and counters return to their starting values, so mainLoop runs again after an
    // end(). The view, the scene observer, the frame interval and the scale filter stay as they
    // were set.
    animating_ = true;
    drawsEveryFrame_ = true;
    paused_ = false;
    ending_ = false;
    totalFrames_ = 0;
    totalTime_ = 0;
}

}  // namespace engine
