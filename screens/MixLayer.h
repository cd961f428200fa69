#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Sprite.h"
#include "ui/BaseLayer.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine

// The mixing step: flour, two eggs, milk and two bottles of oil are dragged
// into the bowl in any order (each shows up inside it with its sound, and its
// box at the top pops once that ingredient is used up); the six make batter of
// the chosen flavor, a spoon slides in, and dragging the spoon inside the bowl
// stirs: the batter turns with the spoon around the bowl's middle, and two
// full turns of the spoon (counted by the angle it travels, whatever the rate
// of touch events) finish it. Then the spoon leaves and next (to pouring) is shown.
// Ownership: the sprites are children of the screen (the batter and the bowl
// contents of the bowl); bowlContents_ and boxes_ retain them as well. The
// listener template is retained here; its clones by the event dispatcher.
class MixLayer : public BaseLayer {
  public:
    static constexpr int kFlourTag = 100;
    static constexpr int kMilkTag = 101;
    static constexpr int kFirstOilTag = 102;
    static constexpr int kSecondOilTag = 103;
    static constexpr int kFirstEggTag = 104;
    static constexpr int kSecondEggTag = 105;
    static constexpr int kSpoonTag = 106;
    static constexpr int kBowlTag = 107;
    // A sprite that can no longer be picked up.
    static constexpr int kUsedTag = 123;
    // Degrees the spoon travels around the batter's middle to finish stirring.
    static constexpr int kStirDegrees = 720;
    // Closer than this to the middle the spoon's angle means nothing: moves there do not count.
    static constexpr float kStirDeadRadius = 24;
    // Where the ingredients start and the bowl stands (design coordinates).
    // The second oil bottle stands over the upper part of the first.
    static constexpr engine::Vec2 kFlourAt{114, 681};
    static constexpr engine::Vec2 kFirstEggAt{260, 681};
    static constexpr engine::Vec2 kSecondEggAt{312, 681};
    static constexpr engine::Vec2 kMilkAt{440, 681};
    static constexpr engine::Vec2 kFirstOilAt{567, 721};
    static constexpr engine::Vec2 kSecondOilAt{573, 674};
    static constexpr engine::Vec2 kBowlAt{314, 366};
    // The batter's place in the bowl, and so its middle on the screen, around
    // which the spoon stirs (design coordinates).
    static constexpr engine::Vec2 kBatterInBowl{273, 256};
    static constexpr engine::Vec2 kStirMiddle{317, 372};
    // The spoon waits kSpoonSlideIn to the right of kSpoonAt, outside the
    // design area, and slides in to kSpoonAt once the batter is made.
    static constexpr engine::Vec2 kSpoonAt{470, 262};
    static constexpr float kSpoonSlideIn = 600;
    // Boxes by ingredient: the index in boxes_. Box i has tag kFirstBoxTag + i.
    static constexpr int kFlourBox = 0, kEggBox = 1, kMilkBox = 2, kOilBox = 3;
    static constexpr int kFirstBoxTag = 110;
    // The pictures in the bowl (first egg, second egg, second oil bottle, first oil
    // bottle, flour, milk) have tags kFirstContentTag + 0 .. 5 until the batter,
    // tag kBatterTag, replaces them all.
    static constexpr int kFirstContentTag = 10;
    static constexpr int kContentCount = 6;
    static constexpr int kBatterTag = 20;

    static engine::Scene* scene();
    static MixLayer* create();
    bool init() override;
    // Goes on to pouring.
    void nextBtnClicked() override;
    // Idle help: the hand drags an ingredient still out, or stirs, and the instruction is said.
    void showStepHelp() override;

    // Builds the boxes, the six ingredients, the bowl and the spoon.
    void initUI();
    // Builds the six hidden pictures inside the bowl.
    void initIngredient();
    // Shows what `sprite` (an ingredient by its tag) puts into the bowl, with its sound.
    void showIngredient(engine::Sprite* sprite);
    // Puts an ingredient back at its start place at once.
    void ingredientPosRest(engine::Sprite* sprite);
    // Pops box `type` (0 flour, 1 eggs, 2 milk, 3 oil) once its ingredient is used up.
    void boxDismiss(int type);
    // Turns the contents into batter and brings the spoon in.
    void showMix();
    // Starts the looping stir sound.
    void playStir(float dt);

    // Ingredients put into the bowl so far (7 once they have made the batter).
    int getAddedCount() const { return addedCount_; }
    // The counters kept for the whole process (reset by each new mixing screen).
    static int getEggCount();
    static int getOilCount();
    // Degrees the spoon has travelled around the batter so far (whole degrees).
    static int getStirCount();

  private:
    bool onItemTouchBegan(engine::Touch* touch, engine::Event* event);
    void onItemTouchMoved(engine::Touch* touch, engine::Event* event);
    void onItemTouchEnded(engine::Touch* touch, engine::Event* event);
    void onItemTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Turns the batter with the spoon as it moves inside the bowl.
    void stir();
    // The spoon's angle around the batter's middle (degrees), none when too close to it.
    bool spoonAngle(float& degrees) const;
    void stopStirSound();
    engine::Sprite* addItem(const char* picture, engine::Vec2 at, int z, int tag, bool touchable);

    engine::RefPtr<engine::EventListenerTouchOneByOne> itemListener_;
    engine::Sprite* bowl_ = nullptr;
    engine::Sprite* spoon_ = nullptr;
    engine::Sprite* batter_ = nullptr;
    engine::Vector<engine::Sprite*> bowlContents_;
    engine::Vector<engine::Sprite*> boxes_;
    int addedCount_ = 0;
    bool hasSpoonAngle_ = false;  // the spoon's angle of the previous move is known
    float spoonAngle_ = 0;
};
