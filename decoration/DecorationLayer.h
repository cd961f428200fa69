#pragma once

#include "decoration/TypeSelViewDelegate.h"
#include "decoration/UnitSelViewDelegate.h"
#include "engine/base/RefPtr.h"
#include "ui/BaseLayer.h"

namespace engine {
class Scene;
}

class MakeLayer;
class TypeSelView;
class UnitSelView;

// The decoration step: the cupcake composition, the strip of type icons at
// the top and, while a type is chosen, the panel of its units in the middle.
// Choosing a unit puts it on the cupcake; reset clears the cupcake; next hands
// the cupcake to the share screen, which is pushed over this one and gives the
// cupcake back when it is closed. The undo button takes back the cupcake's
// last change (it is faint when there is none); an item dragged back onto the
// type strip or the unit panel is taken off.
// Ownership: the panel, the composition and the type strip are children (the
// composition is borrowed by the share screen while it is shown, and the
// screen holds a counted reference to it for its whole life). The
// composition and the strip are kept in file-level variables, one decoration
// screen being alive at a time; the panel pointer is null when no panel exists.
class ColourRow;

class DecorationLayer : public BaseLayer, public TypeSelViewDelegate, public UnitSelViewDelegate {
  public:
    static constexpr int kTypeStripZ = 101;
    static constexpr int kPanelZ = 100;
    static constexpr float kNextLockSeconds = 0.2f;
    static constexpr float kPanelRemoveSeconds = 0.1f;
    static constexpr int kUndoTag = 209;
    static constexpr int kPanelTag = 211;          // the open panel of units
    static constexpr int kTypeStripTag = 212;      // the strip of type icons
    static constexpr int kUndoBtnZ = kPanelZ + 2;  // above the open panel, as next and reset
    static constexpr int kFaintOpacity = 110;      // the undo button with nothing to undo
    static constexpr int kColourRowTag = 213;      // the colour dots beside a paintable frosting
    static constexpr int kColourRowZ = 50;

    // A new decoration screen; while the screens are built again for a new shape
    // (GameMaster::isRebuilding), it takes over the cupcake of the one it replaces.
    static engine::Scene* scene();
    static DecorationLayer* create();
    bool init() override;
    ~DecorationLayer() override;
    // Shows the banner and the buttons and takes the cupcake back into decorating.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Opens the panel of the catalogue's current type.
    void showUnitView() override;
    // Closes the panel (a moment later) and goes back to decorating.
    void removeUnitView() override;
    // Puts the tapped unit on the cupcake and closes the panel.
    void unitSelected(const char* imageName) override;
    // Hands the cupcake over and goes to the share screen after the overlay.
    void nextBtnClicked() override;
    // Clears the cupcake (the question was answered yes).
    void resetBtnClicked() override;

    // Takes back the cupcake's last change (not while the panel is open).
    void undoBtnClicked();
    // Idle help: before any change the screen's line is said again; after one,
    // next bounces and the line says to tap it when the cupcake is ready.
    void idleHelp() override;

    // The composition of the screen alive (null when none).
    static MakeLayer* getMakeLayer();

  private:
    void initUndo();
    // The colour dots, shown while a chosen frosting can be painted.
    void initColourRow();
    // Shows the row for the coat being painted, or hides it.
    void updateColourRow();
    // Whether world point `point` is over the type strip or the open panel.
    bool isOverSelectors(const engine::Vec2& point) const;

    UnitSelView* unitSelView_ = nullptr;
    bool greeted_ = false;  // the screen's line was said on arrival
    engine::Button* undoBtn_ = nullptr;
    ColourRow* colourRow_ = nullptr;
    // Keeps the composition alive while the screen lives, also when the share
    // screen dropped it, so that the file-level pointer never dangles.
    engine::RefPtr<MakeLayer> heldMakeLayer_;
};
