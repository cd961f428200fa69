#pragma once

#include <string_view>

struct Round;

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The game state shared by every screen (the chosen flavor and the finished
// cupcake handed from decoration to sharing) and the way screens move on.
// One per process, made on first use, never destroyed. Screens never call
// each other; they ask GameMaster to change the screen, which it finds by name
// in the round the application gives it (flow/GameRound.h).
class GameMaster {
  public:
    static GameMaster* getInstance();

    virtual int getFlavor() const { return flavor_; }
    virtual void setFlavor(int flavor) { flavor_ = flavor; }
    // The node holding the decorated cupcake; not owned.
    virtual engine::Node* getMakeNode() const { return makeNode_; }
    virtual void setMakeNode(engine::Node* node) { makeNode_ = node; }

    // The game's screens; not owned, it outlives every screen. Until it is
    // set, the navigation below logs the screen it cannot find and stays put.
    void setRound(const Round* round) { round_ = round; }
    const Round* getRound() const { return round_; }

    // Replaces the running screen with `scene`, or runs it as the first one.
    void goToScene(engine::Scene* scene);
    // Shows the screen named `name` the way the round brings it on.
    void goToStep(std::string_view name);
    // The step of the round after the step `name` (a screen's next button).
    void goToStepAfter(std::string_view name);
    void goToLoadingPage();
    void goToHomeLayer();
    void goToFlavorPickLayer();
    void goToMixLayer();
    void goToPourLayer();
    void goToBakeLayer();
    void goToCookDoneLayer();
    void goToDecorationLayer();
    // Pushed over the running screen, which stays beneath.
    void goToShareLayer();
    void goToFavLayer();
    // The grown-ups' corner, pushed over the running screen.
    void goToGrownUpsLayer();
    // Builds the screens on the stack again, for a layout of a new shape (a phone
    // turned, kiosk mode filling the screen): each starts afresh with the flavor
    // kept; the decoration screen takes its cupcake over and the share screen over
    // it shows it again with its bites (isRebuilding).
    void rebuildScreens();
    // True while rebuildScreens makes the screens.
    bool isRebuilding() const { return rebuilding_; }
    // Opens the round's "more games" page (the system functions', behind the gate).
    void goToMoreGame();

  protected:
    GameMaster() = default;
    virtual ~GameMaster() = default;

  private:
    int flavor_ = 0;
    engine::Node* makeNode_ = nullptr;
    const Round* round_ = nullptr;
    bool rebuilding_ = false;
};
