#pragma once

#include "engine/app/Application.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

namespace host {

// A small scene that shows the engine at work until the game's own screens
// take over: drawn pictures, running actions and a sprite that answers a tap.
class DemoLayer : public engine::Layer {
  public:
    static engine::Scene* scene();
    static DemoLayer* create();
    bool init() override;
    // Taps on the cupcake so far.
    int getTaps() const { return taps_; }
    engine::Sprite* getCupcake() const { return cupcake_; }

  private:
    void addBunting();
    void addCupcake();
    engine::Sprite* cupcake_ = nullptr;
    int taps_ = 0;
};

// The application object of the demo: launches straight into the demo scene.
class DemoApplication : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace host
