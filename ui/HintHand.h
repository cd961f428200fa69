#pragma once

#include "engine/scene/Sprite.h"

// The pointing hand that shows a child a gesture it may not guess: it does the
// gesture over and over until the child has done it once, and is then never
// shown for that gesture again in this run of the app.
// Ownership: a hand is a child of the node that shows it; the list of hands
// shown does not own them (a hand leaves it when it is freed).
class HintHand : public engine::Sprite {
  public:
    enum class Gesture {
        DragIngredient,
        Stir,
        SwipeUp,
        SwipeDown,
        Shake,
        DragSticker,
        SwipeGallery,
        kCount
    };

    // Shows the hand on `parent` (at z-order `z`) doing `gesture` from `from`
    // (towards `to` for a drag or a swipe; a shake stays at `from`), in place
    // of a hand shown for it elsewhere. Null when the gesture was done already.
    static HintHand* show(Gesture gesture, engine::Node* parent, engine::Vec2 from, engine::Vec2 to,
                          int z);
    // Shows the hand doing `gesture` twice, done before or not, and then lets it
    // go: the reminder of idle help. Same places as show(); in place of a hand
    // shown for it.
    static HintHand* remind(Gesture gesture, engine::Node* parent, engine::Vec2 from,
                            engine::Vec2 to, int z);
    // The child did `gesture`: its hand goes and does not come back (unless reminded).
    static void done(Gesture gesture);
    // The hand shown for `gesture`, or null.
    static HintHand* shown(Gesture gesture);
    // Lets every hand show again, as in a new run of the app (for tests).
    static void resetAll();

  protected:
    ~HintHand() override;

  private:
    static HintHand* put(Gesture gesture, engine::Node* parent, engine::Vec2 from, engine::Vec2 to,
                         int z, bool forGood);


    Gesture gesture_ = Gesture::kCount;
};
