#pragma once

#include <functional>
#include <map>
#include <string>

#include "decoration/CupcakeRecord.h"
#include "decoration/ItemGesture.h"
#include "decoration/ItemPose.h"
#include "decoration/UndoHistory.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {
class RenderTarget;
class Touch;
}  // namespace engine

class CandyScribbleView;
class ItemHandles;
class PenCanvas;
class EatScribbleView;

// The cupcake being decorated and the picture behind it. The cake, its
// frosting coating and the placed decorations sit in two eating views so that
// they can be bitten away on the share screen; the cake's paper skin, the
// kept items (specialties) and the background cannot be eaten. A chosen unit
// is applied as the catalogue's current type places it: a new background, a
// frosting to paint with a finger, or an item that the player drags into
// place, bitten or kept.
//
// Three modes: decorating (painting and dragging on, preview shown), selector
// open (unitShow: all off, preview hidden) and eating on the share screen
// (inShareLayer). The same object moves between the decoration screen and the
// share screen and back.
//
// Every change (an added, moved or removed item, a background, a frosting, a
// stroke of frosting, a reset) can be taken back, newest first, down to the
// plain cake: a reset keeps what it took off, so one undo brings the whole
// cupcake back, and the changes before it can be taken back after that. An item dropped onto the drop-off area (the selector
// panels, given by the screen) or at the bottom edge of the screen is taken off.
//
// Ownership: every node is a child (the frosting preview is a child of the
// cupcake layer's show layer). The decorations list retains the items as well;
// the drag listener template is retained and never registered itself, its
// copies are retained by the dispatcher. The current coating view is kept in a
// file-level variable (one composition alive at a time), a child of the
// cupcake layer's show layer.
class MakeLayer : public engine::Layer {
  public:
    static constexpr int kBackgroundZ = 1;
    static constexpr int kCupcakeZ = 4;
    static constexpr int kSkinZ = 5;
    static constexpr int kEatLayerZ = 6;
    static constexpr int kSpecialtyZ = 7;
    static constexpr int kParticleZ = 10;
    static constexpr int kHandlesZ = 20;
    static constexpr int kFirstPenColour = 5;  // of FrostingColours: blue
    static constexpr int kPenZ = 1;             // in the eat layer, under the items
    static constexpr engine::Vec2 kNewItemPosition{200, 300};
    static constexpr engine::Vec2 kCakePosition{320, 330};
    static constexpr engine::Vec2 kFrostingPosition{316, 512};
    static constexpr int kPreviewOpacity = 50;
    // An item whose centre is dropped this close to the bottom of the screen (or below) goes.
    static constexpr float kBottomDropMargin = 60;
    // A second finger this close to the centre of an item held by one pinches it.
    static constexpr float kSecondFingerReach = 260;
    static constexpr const char* kRemoveSound = "sound/delete.mp3";
    static constexpr const char* kPickUpSound = "sound/pop_up.mp3";
    static constexpr const char* kLandSound = "sound/pop_down.mp3";

    // A new composition with the default background and the chosen flavor's cake; null on failure.
    static MakeLayer* create();
    bool init() override;
    ~MakeLayer() override;

    // Adds the default background when there is none yet.
    void showDefaultBackground();
    // Builds the cake, the first coating view, the empty frosting preview and the skin.
    void showDefaultUnit();
    // Adds the (empty) layer that holds the decorations.
    void showDefaultDecorationUnit();
    // Applies unit picture `imageName` of the catalogue's current type.
    void updateUnit(const char* imageName);
    // Removes every decoration, the coat and the chosen background (one change:
    // undo brings them all back).
    void reset();
    // Covers the visible area again with the background (after the layout took a new shape).
    void fitVisibleArea();
    // The unit selector opened: no painting, no dragging, no preview.
    void unitShow();
    // Back to decorating: uneaten, draggable, paintable, preview shown.
    void backToDecLayer();
    // On the share screen: no painting, no dragging; eating starts.
    void inShareLayer();
    // Hides the preview and starts eating both eating views.
    void allowEat();
    // Fades what is left on both eating views away over `seconds`, and the items
    // bites leave alone hop down into the empty paper cup.
    void eatTheRest(float seconds);
    // Ends eating on both eating views, showing them uneaten.
    void resetEatNode();
    // Items stop being draggable (and their handles go).
    void forbidMove();
    // The bigger / smaller / turn handles a tap on an item shows.
    ItemHandles* getHandles() const { return handles_; }
    void hideHandles();
    // Items become draggable (one listener copy per item).
    void allowMove();

    // Strokes from now on are painted in colour `index` of FrostingColours (one
    // undo step); nothing while no frosting is chosen or when it is the colour already.
    void chooseColour(int index);
    // The colour the coat is painted in now (FrostingColours::kOwn without a frosting).
    int getColour() const;
    // Whether a chosen frosting can be painted now.
    bool hasPaintableCoat() const;
    // Whether the pen is the tool in hand (touches on the cupcake draw lines).
    bool isPenChosen() const { return penChosen_; }
    // The lines drawn with the pen (null before showDefaultDecorationUnit()).
    PenCanvas* getPen() const { return pen_; }
    // The chosen frosting's picture ("" while none is chosen).
    const std::string& getFrostingPicture() const { return previewPicture_; }

    // The cupcake as plain values (with the bites taken while eating), to be kept.
    CupcakeRecord record();
    // Makes this new composition (after showDefaultDecorationUnit) the cupcake
    // `cupcake`, where undoing starts from; pictures this game does not have are
    // left out. Bites are taken once eating starts (takeKeptBites).
    void rebuild(const CupcakeRecord& cupcake);
    // While eating: takes again the bites of `cupcake`, silently.
    void takeKeptBites(const CupcakeRecord& cupcake);

    // Takes back the newest change; false when there is none.
    bool undo();
    bool canUndo() const { return !history_.empty(); }
    const UndoHistory& getHistory() const { return history_; }
    // Where a dropped item is taken off (a world point), besides the bottom edge.
    void setDropOffArea(std::function<bool(const engine::Vec2&)> area) {
        dropOffArea_ = std::move(area);
    }

    virtual EatScribbleView* getCupcakeLayer() const { return cupcakeLayer_; }
    virtual void setCupcakeLayer(EatScribbleView* layer) { cupcakeLayer_ = layer; }
    virtual EatScribbleView* getEatLayer() const { return eatLayer_; }
    virtual void setEatLayer(EatScribbleView* layer) { eatLayer_ = layer; }
    virtual engine::Sprite* getBackground() const { return background_; }
    virtual void setBackground(engine::Sprite* sprite) { background_ = sprite; }
    virtual engine::Sprite* getFrosting() const { return frosting_; }
    virtual void setFrosting(engine::Sprite* sprite) { frosting_ = sprite; }

    // The items added since creation or the last reset, oldest first.
    const engine::Vector<engine::Sprite*>& getDecorations() const { return decorations_; }
    // The coating view the player paints (of the composition built last).
    static CandyScribbleView* getScribbleLayer();

  private:
    // A new coating view in the cupcake layer's show layer at `z`, made the current one.
    CandyScribbleView* addCoatingView(int z);
    // A new empty frosting preview in the cupcake layer's show layer.
    void addFrostingSprite();
    // Adds a draggable item from `path` to `parent` at `z`, with a particle effect.
    void addItem(const std::string& path, engine::Node* parent, int z);
    // Puts a draggable item from `path` on `parent` at `z` (named after its picture).
    engine::Sprite* placeItem(const std::string& path, engine::Node* parent, int z);
    // Lets `item` be dragged.
    void registerDrag(engine::Sprite* item);
    void setPreviewVisible(bool visible);
    // Shows background `picture`, in the version that covers the window.
    void setBackgroundPicture(const std::string& picture);
    // Shows `picture` faintly as the frosting preview ("" for none).
    void setPreviewPicture(const std::string& picture);
    // Replaces the current coating view with a new one painting `path`.
    void chooseFrosting(const std::string& path);
    // Takes the pen of unit picture `name` in hand (a width of PenCanvas).
    void choosePen(const std::string& name);
    // Colour `index` for the pen's next lines (one undo step).
    void choosePenColour(int index);
    // Touches go to the tool in hand: the pen or the coat.
    void openTool();
    // A finger down on `item` (or near it, as the second finger); whether it takes the touch.
    bool onItemTouched(engine::Sprite* item, engine::Touch* touch);
    // A finger up from `item`: with the last one, the drop, the pose's undo step, a tap's handles.
    void onItemDropped(engine::Sprite* item, engine::Touch* touch, bool cancelled);
    // Remembers, when `item` has changed, how to give it back pose `before`.
    void recordPose(engine::Node* item, const ItemPose& before);
    bool isDropOff(engine::Sprite* item, engine::Touch* touch) const;
    // Takes `item` off the cupcake; with `undoable`, a change that can be taken back.
    void removeItem(engine::Sprite* item, bool undoable);
    // Remembers the canvas of `view` as it is before a stroke.
    void recordStroke(CandyScribbleView* view);
    // Takes the coat, the frosting preview and every item off and puts a plain
    // coat and an empty preview in their place; returns how to put them back.
    std::function<void()> takeOffEverything();
    // Takes the pen's lines off and puts the pen down; returns how to put both back.
    std::function<void()> takeOffPen();
    // Shows the painted coat of `cupcake` in place of the plain one.
    void rebuildCoat(const CupcakeRecord& cupcake);
    // Takes off the coat and preview shown now and shows `coat` (at `z`) and `preview`.
    void showCoat(engine::RefPtr<CandyScribbleView> coat, int z, engine::RefPtr<engine::Sprite> preview,
                  const std::string& previewPicture);

    // Moves the items bites leave alone down into the paper cup, in one hop of `seconds`.
    void dropKeptItemsIntoTheCup(float seconds);

    EatScribbleView* cupcakeLayer_ = nullptr;
    EatScribbleView* eatLayer_ = nullptr;
    engine::Sprite* skin_ = nullptr;  // the paper cup, which bites leave alone
    engine::Sprite* background_ = nullptr;
    engine::Sprite* frosting_ = nullptr;
    engine::Vector<engine::Sprite*> decorations_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> dragListener_;
    UndoHistory history_;
    std::function<bool(const engine::Vec2&)> dropOffArea_;
    std::map<engine::Node*, ItemGesture> gestures_;  // the fingers on each held item
    ItemHandles* handles_ = nullptr;
    PenCanvas* pen_ = nullptr;
    bool penChosen_ = false;
    int penColour_ = kFirstPenColour;
    std::string backgroundPicture_;
    std::string previewPicture_;  // "" while no frosting is chosen
};
