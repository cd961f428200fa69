#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The game state shared by every screen (the chosen flavor and the finished
// cupcake handed from decoration to sharing) and the way screens move on.
// One per process, made on first use, never destroyed. Screens never call
// each other; they ask GameMaster to change the screen.
class GameMaster {
  public:
    static GameMaster* getInstance();

    virtual int getFlavor() const { return flavor_; }
    virtual void setFlavor(int flavor) { flavor_ = flavor; }
    // The node holding the decorated cupcake; not owned.
    virtual engine::Node* getMakeNode() const { return makeNode_; }
    virtual void setMakeNode(engine::Node* node) { makeNode_ = node; }

    // Replaces the running screen with `scene`, or runs it as the first one.
    void goToScene(engine::Scene* scene);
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
    // kept, but the decoration screen keeps its cupcake; the share screen goes back
    // to decorating it.
    void rebuildScreens();
    // Asks the system functions for their "more games" page.
    void goToMoreGame();

  protected:
    GameMaster() = default;
    virtual ~GameMaster() = default;

  private:
    int flavor_ = 0;
    engine::Node* makeNode_ = nullptr;
};
