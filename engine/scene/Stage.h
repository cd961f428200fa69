#pragma once

#include <cstddef>
#include <functional>

#include "engine/math/Size.h"

namespace engine {

class Action;
class BackgroundWork;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// What a node asks of the actions module; the action manager implements it.
class NodeActions {
  public:
    virtual ~NodeActions() = default;
    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void removeActionByTag(int tag, const Node* target) = 0;
    virtual void removeAllActionsFromTarget(const Node* target) = 0;
    virtual Action* getActionByTag(int tag, const Node* target) const = 0;
    virtual size_t getNumberOfRunningActionsInTarget(const Node* target) const = 0;
    virtual void pauseTarget(const Node* target) = 0;
    virtual void resumeTarget(const Node* target) = 0;
};

// What a dying node asks of the events module; the event dispatcher implements it.
class NodeListeners {
  public:
    virtual ~NodeListeners() = default;
    virtual void removeEventListenersForTarget(Node* target, bool recursive = false) = 0;
};

// The frame loop's services, as the modules below app see them. Modules use
// only the modules below them (base, math, storage, scheduler, render, audio,
// platform, scene, actions and events, ui, app), so nodes and widgets reach
// the services only through this interface, which the director implements and
// installs when the program starts.
class Stage {
  public:
    // The installed stage (the director); it lives for the whole process.
    static Stage& current();
    static void install(Stage* stage);

    virtual Renderer* renderer() const = 0;
    virtual TextureCache* textureCache() const = 0;
    virtual Scheduler* scheduler() const = 0;
    virtual NodeActions* actions() const = 0;
    virtual NodeListeners* listeners() const = 0;
    // Slow work (saving pictures) off the main thread; results come back at a frame start.
    virtual BackgroundWork* backgroundWork() const = 0;
    // Where widgets register their listeners (the events module's type).
    virtual EventDispatcher* eventDispatcher() const = 0;
    // The design resolution's size (what scenes and layers cover), in points.
    virtual Size visibleSize() const = 0;
    // Window pixels per design point.
    virtual float pixelsPerPoint() const = 0;
    // Seconds of game time since the start.
    virtual double totalTime() const = 0;
    // Runs `task` once at the start of the next frame, before timers.
    virtual void runNextFrame(std::function<void()> task) = 0;

  protected:
    ~Stage() = default;
};

}  // namespace engine
